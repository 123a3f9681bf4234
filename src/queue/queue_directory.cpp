/*
 * Lists, renames and deletes the files of the flat queue folder by bare name. Lists hold only
 * regular files matched by extension and are sorted, and held and released forms differ only in
 * extension (HeldName, ReleasedName). Every rename goes through MoveIntoQueue, so it never
 * overwrites an existing file. Bulk hold and release run inside withQueueClosed, so queueOpen
 * reads false and the observer hears it while the lists are rewritten.
 */
#include "queue/queue_directory.h"

#include "common/files.h"
#include "common/language.h"
#include "common/user_dialogs.h"
#include "queue/queue_arrival.h"

#include <algorithm>
#include <filesystem>

namespace tyx {

namespace {

// The extension of a download in transit: the first letter of the TYX extension alone.
constexpr const char* kDownloadExtension = ".T";
constexpr const char* kCommandExtension = ".CMD";

} // namespace

QueueDirectory::QueueDirectory(std::string path, ListedTypes listed)
    : m_path(std::move(path)), m_listed(std::move(listed)) {}

std::string QueueDirectory::file(const std::string& name) const {
    return JoinPath(m_path, name);
}

// Entries whose type cannot be read are skipped, and a listing error returns the names read so
// far. The sort is by bytes, so "B.TYX" comes before "a.TYX".
std::vector<std::string> QueueDirectory::namesEndingWith(const std::vector<std::string>& extensions) const {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_path, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code typeError;
        if (!entry->is_regular_file(typeError))
            continue;
        std::string name = entry->path().filename().string();
        if (std::any_of(extensions.begin(), extensions.end(),
                        [&name](const std::string& extension) { return HasExtension(name, extension); }))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> QueueDirectory::heldReports() const {
    return namesEndingWith(m_listed.heldExtensions);
}

std::vector<std::string> QueueDirectory::releasedReports() const {
    return namesEndingWith(m_listed.releasedExtensions);
}

std::vector<std::string> QueueDirectory::commandFiles() const {
    return namesEndingWith({kCommandExtension});
}

std::vector<std::string> QueueDirectory::downloads() const {
    return namesEndingWith({kDownloadExtension});
}

// The observer is called on every call, even when open is unchanged.
void QueueDirectory::setQueueOpen(bool open) {
    m_queueOpen = open;
    if (m_observer)
        m_observer(open);
}

// False when the target's name is reserved or the move fails; a name taken meanwhile gives a
// numbered name and still true.
bool QueueDirectory::rename(const std::string& from, const std::string& to) const {
    return MoveIntoQueue(file(from), file(to)).has_value();
}

// std::filesystem::remove returns false for a file already gone, so that counts as failure too.
bool QueueDirectory::remove(const std::string& name) const {
    std::error_code error;
    return std::filesystem::remove(file(name), error) && !error;
}

// A name without a matching extension yields no new name and is skipped; rename's result is
// ignored, so one failure does not stop the rest.
void QueueDirectory::renameEach(const std::vector<std::string>& names, bool toHeld) {
    for (const std::string& name : names)
        if (const auto renamed = toHeld ? HeldName(name) : ReleasedName(name))
            rename(name, *renamed);
}

void QueueDirectory::removeEach(const std::vector<std::string>& names) const {
    for (const std::string& name : names)
        remove(name);
}

void QueueDirectory::holdSelected(const std::vector<std::string>& names) {
    renameEach(names, true);
}

void QueueDirectory::releaseSelected(const std::vector<std::string>& names) {
    renameEach(names, false);
}

void QueueDirectory::withQueueClosed(const std::function<void()>& work) {
    // Restoring wasOpen means holdAll on a closed queue leaves it closed; the observer hears
    // false, then the old value.
    const bool wasOpen = m_queueOpen;
    setQueueOpen(false);
    work();
    setQueueOpen(wasOpen);
}

void QueueDirectory::holdAll() {
    withQueueClosed([this] { renameEach(releasedReports(), true); });
}

void QueueDirectory::releaseAll() {
    withQueueClosed([this] { renameEach(heldReports(), false); });
}

// Each name that fails gets its own error dialog.
void QueueDirectory::deleteSelected(const std::vector<std::string>& names, UserDialogs& dialogs) {
    for (const std::string& name : names)
        if (!remove(name))
            dialogs.showMessage(MessageIcon::Error, Message(Msg::Error),
                                Message(Msg::FileCannotBeDeleted) + ": " + name);
}

void QueueDirectory::emptyHeld() {
    removeEach(heldReports());
}

void QueueDirectory::emptyReleased() {
    removeEach(releasedReports());
}

// Only the first row of QueueFileTypes (.TYX, held .TY) is used, whatever types are listed.
void QueueDirectory::emptyHeldByCommand() {
    removeEach(namesEndingWith({std::string(QueueFileTypes().front().held)}));
}

void QueueDirectory::emptyReleasedByCommand() {
    removeEach(namesEndingWith({std::string(QueueFileTypes().front().released)}));
}

} // namespace tyx

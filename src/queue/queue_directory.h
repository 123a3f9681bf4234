#pragma once

#include "queue/queue_naming.h"

#include <functional>
#include <string>
#include <vector>

namespace tyx {

class UserDialogs;

// The console's flat queue folder, in which a file's extension tells its type and whether it is held
// (kept) or released (printed by the next pass). The lists are read from the folder at every call,
// sorted by name, so they are always fresh and their order is stable. Renames and deletions that fail
// are skipped: the next entry is tried.
class QueueDirectory {
public:
    QueueDirectory(std::string path, ListedTypes listed);

    const std::string& path() const { return m_path; }
    // Another folder (chosen in the configuration), listed from the next call on.
    void setPath(std::string path) { m_path = std::move(path); }
    // The types listed from the next call on (PRINT_TYX, PRINT_TYD, PRINT_TXT changed).
    void setListedTypes(ListedTypes listed) { m_listed = std::move(listed); }
    // The full path of a bare name inside the folder.
    std::string file(const std::string& name) const;

    // Held and released reports of the listed types, command files (.CMD) and downloads in transit (the
    // extension ".T", which the FTP poller completes to ".TYX").
    std::vector<std::string> heldReports() const;
    std::vector<std::string> releasedReports() const;
    std::vector<std::string> commandFiles() const;
    std::vector<std::string> downloads() const;

    // queueOpen: whether the processing loop takes released reports. The observer hears every change.
    bool queueOpen() const { return m_queueOpen; }
    void setQueueOpen(bool open);
    void setQueueOpenObserver(std::function<void(bool open)> observer) { m_observer = std::move(observer); }

    // Renames released names to their held names, respectively held to released names.
    void holdSelected(const std::vector<std::string>& names);
    void releaseSelected(const std::vector<std::string>& names);
    // The same for the whole released, respectively held, list, with queueOpen off meanwhile.
    void holdAll();
    void releaseAll();
    // Deletes the names; one that cannot be deleted is told (Msg::FileCannotBeDeleted and the name) and
    // skipped.
    void deleteSelected(const std::vector<std::string>& names, UserDialogs& dialogs);
    // Deletes every held, respectively released, report of every listed type (the console's buttons).
    void emptyHeld();
    void emptyReleased();
    // Deletes the held, respectively released, reports of the TYX type only (the commands
    // EMPTY_HELD_QUEUE and EMPTY_RELEASED_QUEUE); other types stay.
    void emptyHeldByCommand();
    void emptyReleasedByCommand();

    // Renames a bare name inside the folder. A file that has the new name, or its held or released form,
    // is never replaced: the name then gets a number as an arriving file's does. False on failure.
    bool rename(const std::string& from, const std::string& to) const;
    // Deletes a bare name inside the folder; false when it cannot be deleted.
    bool remove(const std::string& name) const;

private:
    std::vector<std::string> namesEndingWith(const std::vector<std::string>& extensions) const;
    void renameEach(const std::vector<std::string>& names, bool toHeld);
    void removeEach(const std::vector<std::string>& names) const;
    // Runs work with queueOpen off, then gives it back the value it had.
    void withQueueClosed(const std::function<void()>& work);

    std::string m_path;
    ListedTypes m_listed;
    bool m_queueOpen = false;
    std::function<void(bool)> m_observer;
};

} // namespace tyx

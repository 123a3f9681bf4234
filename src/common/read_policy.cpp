/*
 * Decides which files may be read for a report and opens them. A path is resolved to its real
 * name, then tested in a fixed order: existence, allowed and limited folders, private extensions,
 * then type and size. open repeats the folder, extension, type and size tests on the descriptor
 * actually opened, using the kernel's name for it, so the name that was checked and the file that
 * is read cannot differ.
 */
#include "common/read_policy.h"

#include "common/text.h"

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace tyx {

namespace {

// The path with every link and "." or ".." resolved, or "" when it does not exist.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The path the open file descriptor stands for, as the kernel knows it.
std::string OpenedPath(int fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + ToText(static_cast<long long>(fd));
    // A length that fills the whole buffer may be cut short, so it is handled like a failed
    // readlink and gives "".
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 && static_cast<std::size_t>(length) < sizeof target
               ? std::string(target, static_cast<std::size_t>(length))
               : std::string();
}

ReadRefusal RefusalOfStatus(const struct stat& status) {
    if (!S_ISREG(status.st_mode))
        return ReadRefusal::NotRegular;
    // The limit is inclusive: exactly 1 << 30 bytes may be read, and one byte more is TooLarge.
    if (status.st_size > kMaxReportFileBytes)
        return ReadRefusal::TooLarge;
    return ReadRefusal::None;
}

} // namespace

ReadPolicy::ReadPolicy(const std::vector<std::string>& allowedFolders,
                       std::vector<std::string> privateExtensions)
    : m_restricted(true), m_privateExtensions(std::move(privateExtensions)) {
    for (const std::string& folder : allowedFolders) {
        std::string real = RealPath(folder);
        // A folder that does not resolve is dropped; with every folder dropped, the restricted
        // policy allows nothing.
        if (real.empty())
            continue;
        // The trailing "/" makes the prefix test match whole folder names: "/srv/q/" does not
        // match "/srv/queue/x".
        if (real.back() != '/')
            real += '/';
        m_folders.push_back(std::move(real));
    }
}

void ReadPolicy::limitFolder(const std::string& folder, std::vector<std::string> names) {
    m_limitedFolder = RealPath(folder);
    // A folder that does not resolve clears any earlier limit, and the names list is then not
    // consulted.
    if (m_limitedFolder.empty())
        return;
    if (m_limitedFolder.back() != '/')
        m_limitedFolder += '/';
    m_limitedNames = std::move(names);
}

bool ReadPolicy::inside(const std::string& realPath) const {
    // The limit is tested before m_restricted, so it also applies to an unrestricted policy. Only
    // direct children are limited: with "/q/" and names {"a.png"}, "/q/b.rep" is refused, while
    // "/q/a.png" and "/q/sub/c" go on to the folder test.
    if (!m_limitedFolder.empty() && realPath.compare(0, m_limitedFolder.size(), m_limitedFolder) == 0) {
        const std::string rest = realPath.substr(m_limitedFolder.size());
        if (rest.find('/') == std::string::npos &&
            std::find(m_limitedNames.begin(), m_limitedNames.end(), rest) == m_limitedNames.end())
            return false;
    }
    if (!m_restricted)
        return true;
    for (const std::string& folder : m_folders)
        if (realPath.compare(0, folder.size(), folder) == 0)
            return true;
    return false;
}

bool ReadPolicy::isPrivate(const std::string& realPath) const {
    for (const std::string& extension : m_privateExtensions)
        if (EndsWithNoCase(realPath, extension))
            return true;
    return false;
}

ReadPolicy::Checked ReadPolicy::check(const std::string& path) const {
    Checked checked{RealPath(path), ReadRefusal::None};
    struct stat status {};
    // The order decides which refusal is reported: a device outside the folders is Outside, not
    // NotRegular.
    if (checked.path.empty() || ::stat(checked.path.c_str(), &status) != 0)
        checked.refusal = ReadRefusal::Missing;
    else if (!inside(checked.path))
        checked.refusal = ReadRefusal::Outside;
    else if (isPrivate(checked.path))
        checked.refusal = ReadRefusal::Private;
    else
        checked.refusal = RefusalOfStatus(status);
    return checked;
}

ReadPolicy::Opened ReadPolicy::open(const std::string& path) const {
    // Checked first so that a device outside the allowed folders is never even opened.
    const Checked checked = check(path);
    if (checked.refusal != ReadRefusal::None)
        return {UniqueFd(), checked.refusal};
    Opened opened{OpenRegularFile(checked.path), ReadRefusal::None};
    struct stat status {};
    // OpenRegularFile yields no descriptor for anything but a regular file, so such a file is
    // reported as Missing here.
    if (!opened.fd || ::fstat(opened.fd.get(), &status) != 0)
        return {UniqueFd(), ReadRefusal::Missing};
    // When readlink fails, the name is "", which matches no allowed folder of a restricted policy.
    const std::string openedPath = OpenedPath(opened.fd.get());
    if (!inside(openedPath))
        return {UniqueFd(), ReadRefusal::Outside};
    if (isPrivate(openedPath))
        return {UniqueFd(), ReadRefusal::Private};
    if (const ReadRefusal refusal = RefusalOfStatus(status); refusal != ReadRefusal::None)
        return {UniqueFd(), refusal};
    return opened;
}

} // namespace tyx

/*
 * Small file helpers built on the regular-file opener and the line reader: whole-file reads and
 * writes, existence checks, a lookup in a folder without regard to case, and path joining. The
 * filesystem queries use the error_code overloads, so a missing or unreadable path gives false or
 * an empty result instead of an exception.
 */
#include "common/files.h"

#include "common/line_reader.h"
#include "common/text.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tyx {

long long LineCount(const std::string& path) {
    LineReader reader(path);
    // -1 tells a file that cannot be opened from an empty one, which counts 0.
    if (!reader.isOpen())
        return -1;
    long long count = 0;
    std::string line;
    while (reader.next(line))
        ++count;
    return count;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    const UniqueFd fd = OpenRegularFile(path);
    if (!fd)
        return std::nullopt;
    std::string bytes;
    // Reads in 64 KiB blocks until ReadUpTo returns 0; a negative result drops everything read so
    // far.
    char block[1 << 16];
    for (;;) {
        const long long got = ReadUpTo(fd.get(), block, sizeof block);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(block, static_cast<std::size_t>(got));
    }
}

bool WriteFileBytes(const std::string& path, const std::string& bytes, mode_t mode) {
    UniqueFd fd = CreateNewFile(path, mode);
    if (!fd)
        return false;
    // The close result is checked because a write can still fail when the file closes. release
    // hands the descriptor to close, so the UniqueFd no longer owns it.
    return WriteAll(fd.get(), bytes) && ::close(fd.release()) == 0;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool DirectoryExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<std::string> FindFileIgnoringCase(const std::string& folder, const std::string& name) {
    const std::string exact = JoinPath(folder, name);
    if (FileExists(exact))
        return exact;
    std::error_code error;
    // The walk stops at the first iteration error. A match that is not a regular file, such as a
    // folder, is passed over.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (EqualsNoCase(it->path().filename().string(), name) && it->is_regular_file(error))
            return it->path().string();
    }
    return std::nullopt;
}

std::string AbsoluteParentDirectory(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? std::string() : absolute.parent_path().string();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace tyx

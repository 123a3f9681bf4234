/*
 * Copies a file, turning each line feed into CR LF unless the source already holds a CR LF pair
 * somewhere. SameFile refuses one file under two names. The source and a newly created destination
 * are opened as streams that File closes. HoldsCrLf scans the source, the stream is rewound, and
 * Copy writes it out in blocks of kBlockSize. Only failures before the copy are told through
 * dialogs; later ones show only in the result.
 */
#include "report/xtod.h"

#include "common/safe_file.h"
#include "common/user_dialogs.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace tyx {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Equal strings match without touching the disk. The error_code form of equivalent gives false
    // instead of throwing when a path does not exist yet.
    return a == b || std::filesystem::equivalent(a, b, error);
}

bool HoldsCrLf(std::FILE* file) {
    std::vector<char> block(kBlockSize);
    // Kept across blocks, so a CR ending one block and an LF starting the next still count as a
    // pair.
    char previous = 0;
    while (const std::size_t count = std::fread(block.data(), 1, block.size(), file)) {
        for (std::size_t i = 0; i < count; ++i) {
            if (previous == '\r' && block[i] == '\n')
                return true;
            previous = block[i];
        }
    }
    return false;
}

bool Copy(std::FILE* in, std::FILE* out, bool addCarriageReturns) {
    std::vector<char> block(kBlockSize);
    std::vector<char> converted;
    while (const std::size_t count = std::fread(block.data(), 1, block.size(), in)) {
        converted.clear();
        for (std::size_t i = 0; i < count; ++i) {
            // With conversion on, "A\nB" (3 bytes) is written as "A\r\nB" (4 bytes).
            if (addCarriageReturns && block[i] == '\n')
                converted.push_back('\r');
            converted.push_back(block[i]);
        }
        if (std::fwrite(converted.data(), 1, converted.size(), out) != converted.size())
            return false;
    }
    // A read error also ends the loop, because fread then returns 0; ferror tells it apart from
    // the end of the file.
    return !std::ferror(in);
}

} // namespace

bool Xtod(const std::string& source, const std::string& destination, UserDialogs& dialogs) {
    // The same file by two names would be emptied before it is read.
    if (SameFile(source, destination)) {
        dialogs.showMessage(MessageIcon::Error, "Error XTOD",
                            "Can't continue. Source and destination must be different.");
        return false;
    }
    File in(OpenRegularFileStream(source));
    if (!in) {
        dialogs.showMessage(MessageIcon::Error, "XTOD",
                            "XTOD operation will not be completed because system couldn't open source file.");
        return false;
    }
    File out(CreateNewFileStream(destination));
    if (!out) {
        dialogs.showMessage(
            MessageIcon::Error, "XTOD",
            "XTOD operation will not be completed because system couldn't open destination file.");
        return false;
    }
    const bool alreadyCrLf = HoldsCrLf(in.get());
    // The scan left the position at the end of the file or just past the first pair.
    std::rewind(in.get());
    const bool copied = Copy(in.get(), out.get(), !alreadyCrLf);
    // release hands the stream to fclose so that File does not close it a second time. A failed
    // close can lose buffered data, so it fails the call even after a good copy.
    return std::fclose(out.release()) == 0 && copied;
}

} // namespace tyx

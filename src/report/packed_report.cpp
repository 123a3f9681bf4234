#include "report/packed_report.h"

#include "common/file_name.h"
#include "common/files.h"
#include "common/language.h"
#include "common/user_dialogs.h"
#include "report/zip.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace tyx {

namespace {

constexpr std::size_t kShortestPacked = 10;
// A local file header's signature "PK" 3 4, then the low byte of "version needed to extract" (20 = 2.0).
constexpr std::array<unsigned char, 5> kZipStart = {'P', 'K', 3, 4, 20};
constexpr std::array<unsigned char, 5> kPackedStart = {'2', '2', 3, 4, 20};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool StartsWith(std::FILE* file, const std::array<unsigned char, 5>& expected) {
    std::array<unsigned char, 5> start{};
    return std::fread(start.data(), 1, start.size(), file) == start.size() && start == expected;
}

// Overwrites the first two bytes of the file; with checkZip the file must begin as a zip archive
// packing expects.
bool OverwriteSignature(const std::string& path, const char* signature, bool checkZip) {
    File file(std::fopen(path.c_str(), "r+b"));
    if (!file || (checkZip && !StartsWith(file.get(), kZipStart)))
        return false;
    std::rewind(file.get());
    return std::fwrite(signature, 1, 2, file.get()) == 2 && std::fclose(file.release()) == 0;
}

} // namespace

bool IsPackedReport(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error || size < kShortestPacked)
        return false;
    File file(std::fopen(path.c_str(), "rb"));
    return file && StartsWith(file.get(), kPackedStart);
}

bool PackReport(const std::string& source, const std::string& archive, Zip& zip) {
    const std::string entryName = fs::path(source).filename().string();
    if (zip.writeArchive(archive, source, entryName, kPackedReportComment) &&
        OverwriteSignature(archive, "22", true))
        return true;
    std::remove(archive.c_str());
    return false;
}

std::optional<std::string> UnpackQuietly(const std::string& path, const std::string& tempDirectory,
                                         Zip& zip) {
    const std::string copyFolder = JoinPath(tempDirectory, "Temp");
    std::string copy = JoinPath(copyFolder, fs::path(path).filename().string());
    std::error_code error;
    fs::create_directories(copyFolder, error);
    // The packed file is never changed: a file that already lies where its copy goes is copied beside.
    if (fs::equivalent(path, copy, error))
        copy += "$";
    error.clear();
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
    if (error || !OverwriteSignature(copy, "PK", false))
        return std::nullopt;
    const auto entryName = zip.firstEntryName(copy);
    const auto bareName = entryName ? BareFileName(*entryName) : std::nullopt;
    if (!bareName)
        return std::nullopt;
    const std::string extracted = JoinPath(tempDirectory, *bareName);
    if (!zip.extractFirstEntry(copy, extracted))
        return std::nullopt;
    return extracted;
}

std::optional<std::string> UnpackReport(const std::string& path, const std::string& tempDirectory, Zip& zip,
                                        UserDialogs& dialogs) {
    auto extracted = UnpackQuietly(path, tempDirectory, zip);
    if (!extracted)
        dialogs.showMessage(MessageIcon::Error, Message(0), Message(289));
    return extracted;
}

} // namespace tyx

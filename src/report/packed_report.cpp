#include "report/packed_report.h"

#include "common/file_name.h"
#include "common/files.h"
#include "common/free_space.h"
#include "report/zip.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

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

// A copy of a packed report made as a new private file with "PK" back in place of "22", for the zip
// library to read; removed when it goes.
class ZipCopy {
public:
    ZipCopy(const std::string& source, const std::string& folder, long long maxBytes) {
        const UniqueFd in = OpenRegularFile(source);
        const std::optional<long long> size = in ? FileSize(in.get()) : std::nullopt;
        if (!size)
            return;
        if (*size > RoomIn(folder, maxBytes)) {
            m_outcome = UnpackOutcome::TooLarge;
            return;
        }
        std::string pattern = JoinPath(folder, ".packed-XXXXXX");
        const UniqueFd out = CreateTemporaryFile(pattern);
        if (!out)
            return;
        m_path = pattern;
        if (CopyBytes(in.get(), out.get(), *size) && WriteAt(out.get(), "PK", 0))
            m_outcome = UnpackOutcome::Unpacked;
    }
    ~ZipCopy() {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    ZipCopy(const ZipCopy&) = delete;
    ZipCopy& operator=(const ZipCopy&) = delete;

    UnpackOutcome outcome() const { return m_outcome; }
    const std::string& path() const { return m_path; }

private:
    // Copies exactly length bytes: a file that grows meanwhile is not followed further.
    static bool CopyBytes(int in, int out, long long length) {
        std::string block(1 << 16, '\0');
        while (length > 0) {
            const auto wanted = static_cast<std::size_t>(std::min<long long>(length, block.size()));
            const long long count = ReadSome(in, block.data(), wanted);
            if (count <= 0 || !WriteAll(out, std::string_view(block.data(), static_cast<std::size_t>(count))))
                return false;
            length -= count;
        }
        return true;
    }

    UnpackOutcome m_outcome = UnpackOutcome::Damaged;
    std::string m_path;
};

} // namespace

bool IsPackedReport(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error || size < kShortestPacked)
        return false;
    File file(OpenRegularFileStream(path));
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

UnpackedContainer UnpackQuietly(const std::string& path, const std::string& folder, Zip& zip,
                                long long maxBytes) {
    // The copy's random name is no name an entry can be counted on to meet; one that does replaces the
    // copy only after the zip library has opened it.
    const ZipCopy copy(path, folder, maxBytes);
    if (copy.outcome() != UnpackOutcome::Unpacked)
        return {copy.outcome(), {}};
    const auto entryName = zip.firstEntryName(copy.path());
    const auto bareName = entryName ? BareFileName(*entryName) : std::nullopt;
    if (!bareName)
        return {};
    const std::string extracted = JoinPath(folder, *bareName);
    switch (zip.extractFirstEntry(copy.path(), extracted, RoomIn(folder, maxBytes))) {
    case ExtractOutcome::Extracted:
        return {UnpackOutcome::Unpacked, extracted};
    case ExtractOutcome::TooLarge:
        return {UnpackOutcome::TooLarge, {}};
    case ExtractOutcome::Failed:
        break;
    }
    return {};
}

} // namespace tyx

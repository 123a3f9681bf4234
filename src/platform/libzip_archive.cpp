/*
 * Writes one-entry zip archives, and reads back the first entry, its name and the archive comment,
 * through libzip. Read paths hold the archive in a unique_ptr that discards it, so leaving a read
 * never writes the archive back. Extraction checks the size twice: from the header before reading,
 * and from the bytes as they arrive. It removes the output file on any failure.
 */
#include "platform/libzip_archive.h"

#include "common/safe_file.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <zip.h>

namespace tyx {

namespace {

// An archive opened for reading; discarded (never rewritten) when it goes.
struct ArchiveDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ReadArchive = std::unique_ptr<zip_t, ArchiveDiscarder>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

ReadArchive OpenForReading(const std::string& path) {
    int error = 0;
    return ReadArchive(zip_open(path.c_str(), ZIP_RDONLY, &error));
}

} // namespace

bool LibzipArchive::writeArchive(const std::string& archivePath, const std::string& sourcePath,
                                 const std::string& entryName, const std::string& comment) {
    // The zip format stores the comment length in 16 bits, so a longer comment is refused before
    // anything is created.
    if (comment.size() > std::numeric_limits<zip_uint16_t>::max())
        return false;
    int error = 0;
    // ZIP_TRUNCATE replaces whatever entries an existing archive had; nothing reaches the disk
    // until zip_close.
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    zip_source_t* source = zip_source_file(archive, sourcePath.c_str(), 0, -1);
    if (!source) {
        zip_discard(archive);
        return false;
    }
    const zip_int64_t index = zip_file_add(archive, entryName.c_str(), source, ZIP_FL_ENC_GUESS);
    // Until zip_file_add succeeds, the source belongs to the caller and must be freed here; after
    // that the archive owns it.
    if (index < 0) {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    // Compression flags of 0 select libzip's default level for deflate.
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0 ||
        zip_set_archive_comment(archive, comment.c_str(), static_cast<zip_uint16_t>(comment.size())) != 0) {
        zip_discard(archive);
        return false;
    }
    // zip_close frees the archive only when it succeeds.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

std::optional<std::string> LibzipArchive::firstEntryName(const std::string& archivePath) {
    const ReadArchive archive = OpenForReading(archivePath);
    if (!archive || zip_get_num_entries(archive.get(), 0) < 1)
        return std::nullopt;
    const char* name = zip_get_name(archive.get(), 0, ZIP_FL_ENC_RAW);
    if (!name)
        return std::nullopt;
    return std::string(name);
}

ExtractOutcome LibzipArchive::extractFirstEntry(const std::string& archivePath, const std::string& outputPath,
                                                long long maxBytes) {
    const ReadArchive archive = OpenForReading(archivePath);
    if (!archive || zip_get_num_entries(archive.get(), 0) < 1)
        return ExtractOutcome::Failed;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), 0, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return ExtractOutcome::Failed;
    // The header's size is checked first, so an entry declared too large is refused before any
    // output file is created.
    if (stat.size > static_cast<zip_uint64_t>(maxBytes))
        return ExtractOutcome::TooLarge;
    const Entry entry(zip_fopen_index(archive.get(), 0, 0));
    if (!entry)
        return ExtractOutcome::Failed;
    std::FILE* out = CreateNewFileStream(outputPath);
    if (!out)
        return ExtractOutcome::Failed;
    ExtractOutcome outcome = ExtractOutcome::Extracted;
    char block[1 << 16];
    long long written = 0;
    zip_int64_t count = 0;
    // The loop ends at end of data (count 0), at a read error (negative count), or once outcome
    // leaves Extracted. For example, with maxBytes 100000 and 64 KiB blocks, the second block
    // brings written to 131072; that block is not written, and the outcome is TooLarge.
    while (outcome == ExtractOutcome::Extracted &&
           (count = zip_fread(entry.get(), block, sizeof block)) > 0) {
        // The header may have understated the size: the bound holds for the data itself.
        written += count;
        const auto size = static_cast<std::size_t>(count);
        if (written > maxBytes)
            outcome = ExtractOutcome::TooLarge;
        else if (std::fwrite(block, 1, size, out) != size)
            outcome = ExtractOutcome::Failed;
    }
    // A negative count is a read error, such as a damaged entry or a checksum that does not match.
    const bool closed = std::fclose(out) == 0;
    // A failed close can lose buffered data. If the outcome is still Extracted, the loop ended on
    // a count of 0 or less, so a nonzero count here is a read error.
    if (outcome == ExtractOutcome::Extracted && (!closed || count != 0))
        outcome = ExtractOutcome::Failed;
    if (outcome != ExtractOutcome::Extracted)
        std::remove(outputPath.c_str());
    return outcome;
}

std::optional<std::string> LibzipArchive::archiveComment(const std::string& archivePath) {
    const ReadArchive archive = OpenForReading(archivePath);
    if (!archive)
        return std::nullopt;
    int length = 0;
    const char* comment = zip_get_archive_comment(archive.get(), &length, ZIP_FL_ENC_RAW);
    // The comment is copied by its length rather than up to a NUL; an archive without a comment
    // gives an empty string.
    return comment ? std::string(comment, static_cast<std::size_t>(length)) : std::string();
}

} // namespace tyx

#pragma once

#include "common/safe_file.h"

#include <string>
#include <vector>

namespace tyx {

// Why a file that a report names is not read.
enum class ReadRefusal {
    None,
    Missing,    // it does not exist or cannot be opened
    Outside,    // it lies outside the folders that may be read
    NotRegular, // a FIFO, device, socket or folder
    TooLarge,   // larger than kMaxReportFileBytes
    Private,    // a kind of file that holds secrets, never report content
};

// The first file a read policy refused while a report was read, and why; a missing file is no refusal.
struct FirstRefusal {
    std::string file;
    ReadRefusal refusal = ReadRefusal::None;

    // Notes path as refused for why, unless why is no refusal or one was noted before.
    void note(const std::string& path, ReadRefusal why) {
        if (refusal == ReadRefusal::None && why != ReadRefusal::None && why != ReadRefusal::Missing) {
            file = path;
            refusal = why;
        }
    }
    explicit operator bool() const { return refusal != ReadRefusal::None; }
};

// The files that may be read on behalf of a report. The viewer reads what its user opened and whatever
// that names; the print server, which prints reports from anyone who reaches its queue, reads only inside
// its allowed folders. Either way only regular files of a bounded size are read.
class ReadPolicy {
public:
    // Reads anywhere.
    ReadPolicy() = default;
    // Reads only inside these folders, each taken by its real path (a folder that does not exist allows
    // nothing), and no file whose real name ends in one of privateExtensions (compared without regard to
    // case).
    explicit ReadPolicy(const std::vector<std::string>& allowedFolders,
                        std::vector<std::string> privateExtensions = {});

    // The real path of the file to read (every link resolved), or why it may not be read.
    struct Checked {
        std::string path;
        ReadRefusal refusal = ReadRefusal::None;
    };
    Checked check(const std::string& path) const;
    // From now on, of the files directly inside folder only those named in names may be read (for a
    // report from the network: the pictures that came with it, never another report of the queue).
    void limitFolder(const std::string& folder, std::vector<std::string> names);

    struct Opened {
        UniqueFd fd;
        ReadRefusal refusal = ReadRefusal::None;
    };
    // Opens path for reading when check allows it. The file that was opened is checked again, so a
    // link swapped in between the check and the open is caught.
    Opened open(const std::string& path) const;

private:
    bool inside(const std::string& realPath) const;
    bool isPrivate(const std::string& realPath) const;

    bool m_restricted = false;
    std::vector<std::string> m_folders; // real paths, each ending in "/"
    std::vector<std::string> m_privateExtensions;
    std::string m_limitedFolder; // real path ending in "/", or "" for none
    std::vector<std::string> m_limitedNames;
};

} // namespace tyx

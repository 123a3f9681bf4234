#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tyx {

// Where the files of the queue folder came from ("TCP 10.0.0.5", "FTP ftp.example.com"), so the job log
// can say it; a file nobody noted was put into the folder directly. A file noted under its held name is
// found again under its released name, as the operator releases it.
class ArrivalOrigins {
public:
    // The oldest notes go first beyond this many: files that never reach the processing loop (deleted by
    // hand, or a flood from a peer) must not grow the table without end.
    static constexpr std::size_t kMaximumNotes = 10000;
    static constexpr const char* kFolderOrigin = "folder";

    // Notes where the file at path (or a bare name) came from.
    void note(const std::string& path, const std::string& origin);
    // Where the report name came from, forgetting it; kFolderOrigin when nobody noted it.
    std::string take(const std::string& name);
    // For a report that came from a peer or the FTP server: the other files (pictures) that came from
    // the same origin just before it, which it may read from the queue folder. Nothing for a report put
    // into the folder directly.
    std::optional<std::vector<std::string>> companions(const std::string& name) const;

private:
    static std::string keyOf(const std::string& path);

    std::map<std::string, std::string> m_origins;
    // Per origin, the files that are no reports noted since its last report; per report, those it came
    // with.
    std::map<std::string, std::vector<std::string>> m_pending;
    std::map<std::string, std::vector<std::string>> m_companions;
    std::deque<std::string> m_order; // keys, oldest first; may hold keys already taken
};

} // namespace tyx

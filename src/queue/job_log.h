#pragma once

#include "queue/job_record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tyx {

// The print server's log of the reports it handled: one line per report in tyx-jobs.log of the queue
// folder, the previous file kept as tyx-jobs.log.1. The files are opened only when they are regular files
// of this user with one name, never through a link planted under their names.
class JobLog {
public:
    static constexpr const char* kFileName = "tyx-jobs.log";
    static constexpr const char* kPreviousFileName = "tyx-jobs.log.1";

    explicit JobLog(std::string folder, std::uintmax_t rotateBytes = 1024 * 1024);

    // The queue folder changed: the log goes on in the new one.
    void setFolder(std::string folder);
    const std::string& folder() const { return m_folder; }

    // Appends the record's line. When the file would grow past rotateBytes it is first renamed to
    // tyx-jobs.log.1, replacing the one before. False, with the file and the system's reason in
    // failure, when the line could not be written.
    bool append(const JobRecord& record, std::string* failure = nullptr);

    // Which records a reader wants; an empty filter takes every one.
    using RecordFilter = std::function<bool(const JobRecord&)>;
    // The last count records of the log that keep takes, newest first; those of tyx-jobs.log.1 follow
    // when the current file holds fewer, and it is read only then. Lines that are no record are passed
    // over.
    std::vector<JobRecord> newest(std::size_t count, const RecordFilter& keep = {}) const;

private:
    std::string path(const char* name) const;

    std::string m_folder;
    std::uintmax_t m_rotateBytes;
};

} // namespace tyx

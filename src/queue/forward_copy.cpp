/*
 * Builds the copy of a released report that is sent to another console, along with the job that
 * describes it. ForwardLine rewrites a picture reference to its bare name and collects the path as
 * written. PrepareForward streams the working copy through ForwardLine into the copy folder,
 * writing a FORWARDED line first and dropping the old SEND_TO and FORWARDED lines. It then checks
 * each collected picture against the read policy before it fills in the job. A failed write or a
 * refused picture removes the copy and returns no job.
 */
#include "queue/forward_copy.h"

#include "common/file_name.h"
#include "common/files.h"
#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/read_key.h"
#include "common/text.h"
#include "queue/queue_naming.h"
#include "report/input_preparation.h"

#include <algorithm>
#include <cstdio>

namespace tyx {

std::string ForwardLine(const std::string& line, char open, std::vector<std::string>& pictures) {
    const std::string upper = ToUpper(line);
    // The search runs on an upper-case copy so that PIC matches in any case; the position it finds
    // is then used in the original line.
    const auto command = upper.find(std::string(1, open) + "PIC");
    if (command == std::string::npos)
        return line;
    // Only the first PIC command counts: its value begins after the first '=' that follows it.
    const auto start = line.find('=', command);
    if (start == std::string::npos)
        return line;
    // The value ends at a comma, semicolon or closing brace, or at the line end; with open '{',
    // "{PIC=/img/logo.png,W=3}" gives the path "/img/logo.png".
    const auto end = line.find_first_of(",;}", start + 1);
    const std::string path =
        line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    const auto bare = BareFileName(path);
    // An empty value, or one BareFileName yields nothing for, leaves the line as it was and
    // records no picture.
    if (path.empty() || !bare)
        return line;
    pictures.push_back(path);
    return line.substr(0, start + 1) + *bare + (end == std::string::npos ? "" : line.substr(end));
}

int TimesForwarded(const std::string& path) {
    // A missing or non-numeric key counts as 0, and a negative value is raised to 0.
    return std::max(WholeNumber(ReadKey(path, kForwardedKey)).value_or(0), 0);
}

PreparedForward PrepareForward(const ForwardRequest& request, const std::string& queueDirectory, char open,
                               const ReadPolicy& policy) {
    PreparedForward prepared;
    ForwardJob job;
    const std::string forwardCopy =
        JoinPath(request.copyFolder, request.queueName + std::string(kForwardCopySuffix));
    {
        LineReader reader(request.workingCopy);
        LineWriter out(forwardCopy);
        if (!reader.isOpen() || !out.isOpen())
            return prepared;
        // One above the working copy's count: a report holding FORWARDED=2 travels with
        // FORWARDED=3.
        out.write(std::string(kForwardedKey) + "=" + std::to_string(TimesForwarded(request.workingCopy) + 1));
        std::string value;
        for (std::string line; reader.next(line);) {
            // The lines the header reader would take for these keys, whatever blanks come before.
            if (MatchKeyLine(line, "SEND_TO", value) || MatchKeyLine(line, kForwardedKey, value))
                continue;
            out.write(ForwardLine(line, open, job.forwardList));
        }
        // A copy that could not be written whole is removed, and no job and no refusal are
        // returned.
        if (!out.close()) {
            std::remove(forwardCopy.c_str());
            return prepared;
        }
    }
    // The sender reads a relative picture path inside the queue folder.
    for (const std::string& picture : job.forwardList) {
        // Absolute paths are checked as written; relative ones are checked inside the queue
        // folder.
        const bool absolute = !picture.empty() && picture.front() == '/';
        prepared.refused.note(picture,
                              policy.check(absolute ? picture : JoinPath(queueDirectory, picture)).refusal);
        // The first refusal stops the forward, and later pictures are not checked.
        if (prepared.refused) {
            std::remove(forwardCopy.c_str());
            return prepared;
        }
    }
    // The report's own name comes last, after every picture.
    job.forwardList.push_back(request.queueName);
    job.reportCopy = forwardCopy;
    // A converted listing or merged data file is the released entry's name with ".TYX" appended.
    const std::string stem = WithoutReportExtension(request.queueName);
    const bool converted =
        EndsWithNoCase(request.queueName, ".TYX") && (!ListingTypeOf(stem).empty() || IsDataFileName(stem));
    job.releasedName = converted ? stem : request.queueName;
    job.host = request.host;
    job.readPolicy = policy;
    prepared.job = std::move(job);
    return prepared;
}

} // namespace tyx

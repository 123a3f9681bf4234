#pragma once

#include "common/read_policy.h"
#include "queue/report_processor.h"
#include "queue/tcp_sender.h"

#include <optional>
#include <string>

namespace tyx {

// The report line as it travels to another console: the first picture value after the open delimiter
// and "PIC" is cut to its bare file name (the picture travels beside the report); the path as written
// is appended to pictures. Other lines pass unchanged.
std::string ForwardLine(const std::string& line, char open, std::vector<std::string>& pictures);

// The preamble key that counts how often a report has been forwarded already; a report forwarded
// kMaxForwards times is held instead of being sent on, so that no two consoles send it back and forth.
inline constexpr const char* kForwardedKey = "FORWARDED";
inline constexpr int kMaxForwards = 8;

// How often the report at path has been forwarded already (its FORWARDED value; 0 without one).
int TimesForwarded(const std::string& path);

// A forward made ready, or why not: no job when the copy cannot be written or a picture is refused.
struct PreparedForward {
    std::optional<ForwardJob> job;
    FirstRefusal refused; // the first picture the read policy refused
};

// Writes the copy of a report that is forwarded: its working copy without SEND_TO lines (as the header
// reader knows them, so the other console prints it), with FORWARDED counting this forward, and with bare
// picture names, into the request's copy folder (never the queue folder, which others may write); the
// report stays as it is. The job lists the pictures as written, then the report's name. A picture that
// policy refuses (a missing one is left to the sender, which goes on without it) stops the forward and
// leaves no copy.
PreparedForward PrepareForward(const ForwardRequest& request, const std::string& queueDirectory, char open,
                               const ReadPolicy& policy = ReadPolicy());

} // namespace tyx

#pragma once

#include "console/report_processor.h"
#include "console/tcp_sender.h"

#include <optional>
#include <string>

namespace tyx {

// The report line as it travels to another console: the first picture value after the open delimiter
// and "PIC" is cut to its bare file name (the picture travels beside the report); the path as written
// is appended to pictures. Other lines pass unchanged.
std::string ForwardLine(const std::string& line, char open, std::vector<std::string>& pictures);

// Writes the copy of a report that is forwarded: its working copy without SEND_TO lines (so the other
// console prints it) and with bare picture names, under the report's own name in the queue folder.
// The job lists the pictures as written, then the report's name. Nothing when the copy cannot be
// written.
std::optional<ForwardJob> PrepareForward(const ForwardRequest& request, const std::string& queueDirectory,
                                         char open);

} // namespace tyx

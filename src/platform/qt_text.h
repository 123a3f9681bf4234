#pragma once

#include "common/message_id.h"
#include "common/utf8_text.h"

#include <QString>
#include <string>

namespace tyx {

// Report text is bytes: UTF-8 when valid, otherwise Windows-1252 (what report files from older hosts use).
QString FromReportText(const std::string& bytes);
// Report text read in the encoding decided for its whole file, so that every run of one report reads
// its bytes alike.
QString DecodeReportText(const std::string& bytes, TextEncoding encoding);
// Message number message of the language table, as windows show it.
QString MessageText(Msg message);
// A QString as UTF-8 bytes, for paths and texts handed to the core.
std::string ToCoreText(const QString& text);

} // namespace tyx

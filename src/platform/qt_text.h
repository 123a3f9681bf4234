#pragma once

#include <QString>
#include <string>

namespace tyx {

// Report text is bytes: UTF-8 when valid, otherwise Windows-1252 (what report files from older hosts use).
QString FromReportText(const std::string& bytes);
// Message number message of the language table, as windows show it.
QString MessageText(int message);
// A QString as UTF-8 bytes, for paths and texts handed to the core.
std::string ToCoreText(const QString& text);

} // namespace tyx

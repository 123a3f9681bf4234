#pragma once

#include <string>

namespace tyx {

// What the Save dialog writes, numbered as its filters (Msg::SaveTypesFilter) are.
enum class SaveFormat { ReportCopy = 1, PackedReport = 2, PagePicture = 3, Pdf = 4 };

// The format to write name in when the dialog's filter (from 1) was chosen: a typed ".pdf" is a PDF
// file, ".png" or ".bmp" the page picture and ".tyx" a report (packed when that filter was chosen), in
// any case and whatever the filter; any other name takes the filter's format.
SaveFormat SaveFormatFor(const std::string& name, int filter);

} // namespace tyx

#include "viewer/save_format.h"

#include "common/text.h"

namespace tyx {

SaveFormat SaveFormatFor(const std::string& name, int filter) {
    // The name the user typed is what they expect to open later: it wins over a filter left as it was.
    if (EndsWithNoCase(name, ".pdf"))
        return SaveFormat::Pdf;
    if (EndsWithNoCase(name, ".png") || EndsWithNoCase(name, ".bmp"))
        return SaveFormat::PagePicture;
    if (EndsWithNoCase(name, ".tyx"))
        return filter == static_cast<int>(SaveFormat::PackedReport) ? SaveFormat::PackedReport
                                                                    : SaveFormat::ReportCopy;
    if (filter >= 1 && filter <= 4)
        return static_cast<SaveFormat>(filter);
    return SaveFormat::ReportCopy;
}

} // namespace tyx

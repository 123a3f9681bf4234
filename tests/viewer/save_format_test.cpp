/*
 * Checks that SaveFormatFor picks the format from a known extension of the name's last part, in
 * any letter case, and otherwise from the chosen filter.
 */
#include "viewer/save_format.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(SaveFormat, ATypedKnownExtensionWinsOverTheChosenFilter) {
    const struct {
        const char* name;
        int filter;
        SaveFormat format;
    } cases[] = {
        {"typed.pdf", 1, SaveFormat::Pdf},           {"typed.PDF", 2, SaveFormat::Pdf},
        {"typed.pdf", 3, SaveFormat::Pdf},           {"page.png", 1, SaveFormat::PagePicture},
        {"page.bmp", 4, SaveFormat::PagePicture},    {"copy.tyx", 1, SaveFormat::ReportCopy},
        {"copy.tyx", 3, SaveFormat::ReportCopy},     {"copy.tyx", 4, SaveFormat::ReportCopy},
        {"packed.tyx", 2, SaveFormat::PackedReport}, {"notes.txt", 1, SaveFormat::ReportCopy},
        {"notes.txt", 2, SaveFormat::PackedReport},  {"notes.txt", 3, SaveFormat::PagePicture},
        {"notes.txt", 4, SaveFormat::Pdf},           {"dir.pdf/name.txt", 1, SaveFormat::ReportCopy},
        {"no-filter", 0, SaveFormat::ReportCopy},
    };
    // Filters 1 to 4 give report copy, packed report, page picture and PDF, and 0 gives a copy;
    // .tyx means a copy except under filter 2, which keeps packed.
    for (const auto& c : cases)
        EXPECT_EQ(SaveFormatFor(c.name, c.filter), c.format) << c.name << " " << c.filter;
}

} // namespace
} // namespace tyx

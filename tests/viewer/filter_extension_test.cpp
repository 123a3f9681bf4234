/*
 * Checks that WithFilterExtension adds the chosen filter's first extension to a file name only
 * when the name's last part has no extension.
 */
#include "viewer/filter_extension.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(FilterExtension, AddsTheChosenFiltersFirstExtensionOnlyToANameWithout) {
    // Filters count from 1: 1 is *.tyx, 2 starts with *.png, and 3 and 4 give no plain extension,
    // while 0 and 5 lie outside the list.
    const std::string pairs = "Report|*.tyx|Picture|*.png;*.bmp|Any|*|Odd|*.t?x";
    const struct {
        const char* name;
        int filter;
        const char* result;
    } cases[] = {
        {"dir/copy", 1, "dir/copy.tyx"},
        {"page", 2, "page.png"},
        {"page.BMP", 2, "page.BMP"},
        {"x.PDF", 1, "x.PDF"},
        {"any", 3, "any"},
        {"odd", 4, "odd"},
        {"no.filter", 0, "no.filter"},
        {"beyond", 5, "beyond"},
        {"dir.d/name", 1, "dir.d/name.tyx"},
        {"trailing.", 1, "trailing..tyx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithFilterExtension(c.name, pairs, c.filter), c.result) << c.name << " " << c.filter;
}

} // namespace
} // namespace tyx

/*
 * Looks a paper name up, ignoring case, in a fixed table of portrait sizes in twips, length first;
 * A4 reuses kA4Page, so the default page and a named A4 agree.
 */
#include "report/paper_size.h"

#include "common/text.h"

namespace tyx {

namespace {

struct NamedPaper {
    std::string_view name;
    PageSize size;
};

constexpr NamedPaper kPapers[] = {
    {"LETTER", {15840, 12240}},    {"A4", kA4Page},        {"LEGAL", {20160, 12240}},
    {"EXECUTIVE", {15120, 10440}}, {"B5", {14572, 10320}}, {"ENVELOPE10", {13680, 5933}},
    {"ENVELOPEDL", {12474, 6237}},
};

} // namespace

std::optional<PageSize> PaperSizeTwips(std::string_view name) {
    for (const auto& paper : kPapers)
        if (EqualsNoCase(name, paper.name))
            return paper.size;
    return std::nullopt;
}

} // namespace tyx

#include "report/listing_conversion.h"

#include "common/language.h"
#include "common/line_writer.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "common/utf8_text.h"
#include "report/buffered_line_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

namespace tyx {

namespace {

// The generated report's command delimiters: characters no listing is expected to hold, so "{" and
// "}" in listing text stay text.
constexpr char kOpen = '\x01';
constexpr char kClose = '\x02';

// A font size that is missing, not a number or not positive is taken as this many points.
constexpr double kDefaultFontSize = 10;
// A page length of 0 means A4 to the report reader; the same page is used here to place MAXY.
constexpr double kA4Length = 16840;
constexpr double kA4Width = 11907;
// A report line may hold 500 characters; the column and new-line commands around a text take 8.
constexpr std::size_t kMaxTextPerLine = 500 - 8;
// Tab stops of a listing, in characters: the report draws a tab character with no width.
constexpr std::size_t kTabWidth = 8;

// Listing lines that stand for a command, compared upper-cased and trimmed. "\033" is the escape
// character (an octal escape ends after three digits, so "\0334" is escape and "4").
constexpr std::pair<std::string_view, std::string_view> kLineCommands[] = {
    {".\\NP", "\\NP"}, {"\f", "\\NP"},   {".NP", "\\NP"}, {".B=Y", "B=Y"},  {"\033<", "B=Y"},
    {".B=N", "B=N"},   {"\033F", "B=N"}, {".I=Y", "I=Y"}, {"\0334", "I=Y"}, {".I=N", "I=N"},
    {"\0335", "I=N"},  {".U=Y", "U=Y"},  {".U=N", "U=N"},
};
constexpr std::size_t kLongestLineCommand = 4;

std::string Command(std::string_view command) {
    std::string wrapped(1, kOpen);
    wrapped.append(command);
    wrapped += kClose;
    return wrapped;
}

// Whole numbers without a decimal point, others in their shortest exact form.
std::string NumberText(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return ToText(static_cast<long long>(value));
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

// text with each tab replaced by the blanks up to the next tab stop. Columns count characters: in a
// UTF-8 listing the bytes that go on a character take no column.
std::string ExpandTabs(std::string_view text, bool utf8) {
    std::string expanded;
    expanded.reserve(text.size());
    std::size_t column = 0;
    for (const char c : text) {
        if (c == '\t') {
            const std::size_t blanks = kTabWidth - column % kTabWidth;
            expanded.append(blanks, ' ');
            column += blanks;
            continue;
        }
        expanded += c;
        if (!utf8 || !IsUtf8Continuation(c))
            ++column;
    }
    return expanded;
}

// True when every line of the listing is UTF-8, so that the whole file is read as UTF-8 (a character
// never spans a line end).
bool ListingIsUtf8(BufferedLineReader& in) {
    std::string_view line;
    while (in.next(line))
        if (!IsValidUtf8(line))
            return false;
    return true;
}

class ListingWriter {
public:
    ListingWriter(LineWriter& out, bool utf8) : m_out(out), m_utf8(utf8) {}

    // One listing line. A form feed inside the line breaks the page there: the text before it stays on
    // the current page and the text after it starts the next one.
    void writeListingLine(std::string_view line) {
        if (line.find('\f') == std::string_view::npos) {
            writePiece(line);
            return;
        }
        std::size_t start = 0;
        for (;;) {
            const auto formFeed = line.find('\f', start);
            const std::string_view piece =
                line.substr(start, formFeed == line.npos ? line.npos : formFeed - start);
            if (!Trim(piece).empty())
                writePiece(piece);
            if (formFeed == line.npos)
                break;
            m_out.write(m_newPage);
            start = formFeed + 1;
        }
    }

private:
    void writePiece(std::string_view piece) {
        const auto first = piece.find_first_not_of(' ');
        const std::string_view key = first == piece.npos
                                         ? std::string_view()
                                         : piece.substr(first, piece.find_last_not_of(' ') - first + 1);
        // Command lines are short; the upper-casing is done only for lines that could be one.
        if (key.size() <= kLongestLineCommand) {
            for (const auto& [listingText, command] : kLineCommands) {
                if (EqualsNoCase(key, listingText)) {
                    m_out.write(Command(command));
                    return;
                }
            }
        }
        writeText(piece);
    }

    // Text keeps its case and blanks; tabs become blanks. A text longer than a report line can carry
    // goes on in the following lines instead of making the report unreadable.
    void writeText(std::string_view piece) {
        const std::string expanded =
            piece.find('\t') == piece.npos ? std::string() : ExpandTabs(piece, m_utf8);
        const std::string_view text = expanded.empty() ? piece : std::string_view(expanded);
        std::size_t start = 0;
        do {
            const std::string_view rest = text.substr(start);
            const std::string_view part =
                rest.substr(0, m_utf8 ? Utf8CutLength(rest, kMaxTextPerLine) : kMaxTextPerLine);
            m_line.assign(m_column);
            const std::size_t textStart = m_line.size();
            m_line.append(part);
            if (part.find(kOpen) != part.npos || part.find(kClose) != part.npos)
                std::replace_if(
                    m_line.begin() + static_cast<std::ptrdiff_t>(textStart), m_line.end(),
                    [](char c) { return c == kOpen || c == kClose; }, ' ');
            m_line.append(m_newLine);
            m_out.write(m_line);
            start += part.size();
        } while (start < text.size());
    }

    LineWriter& m_out;
    const bool m_utf8;
    const std::string m_newPage = Command("\\NP");
    const std::string m_column = Command("50");
    const std::string m_newLine = Command("\\N");
    std::string m_line;
};

void WritePreamble(LineWriter& out, const std::string& source, const ListingSettings& settings) {
    const int orientation = ToUpper(Trim(settings.orientation)) == "LANDSCAPE" ? 2 : 1;
    double fontSize = NumberValue(settings.fontSize);
    if (!(fontSize > 0))
        fontSize = kDefaultFontSize;
    double length = NumberValue(settings.pageLength);
    double width = NumberValue(settings.pageWidth);
    if (length == 0) {
        length = kA4Length;
        width = kA4Width;
    }
    const double spacing = 25 * fontSize;
    const double margin = std::max(0.0, NumberValue(settings.margin));
    // The line during which the position passes MAXY is drawn in full, one spacing further down; the
    // position counts from the top margin. So the last line ends above a bottom margin as wide. Without
    // a margin, two spacings are left below MAXY.
    const double maxY =
        (orientation == 1 ? length : width) - (margin > 0 ? 2 * margin + spacing : 2 * spacing);

    const std::string conversion = Trim(settings.conversion);
    const std::string printer = Trim(settings.printer);
    if (!conversion.empty())
        out.write("CONVERSION=" + conversion);
    out.write("ORIENTATION=" + ToText(orientation));
    out.write("REPORT_TITLE=" + source);
    out.write("PAGELENGTH=" + NumberText(length));
    out.write("PAGEWIDTH=" + NumberText(width));
    out.write("SPACING=" + NumberText(spacing));
    out.write("MAXY=" + NumberText(maxY));
    if (margin > 0) {
        out.write("LM=" + NumberText(margin));
        out.write("TM=" + NumberText(margin));
    }
    if (!printer.empty())
        out.write("PRINTER=" + printer);
    out.write(std::string("OPEN=") + kOpen);
    out.write(std::string("CLOSE=") + kClose);
    out.write("[HEADER]");
    out.write(Command("Trim=N"));
    out.write(Command("F=" + Trim(settings.fontName) + ";S=" + NumberText(fontSize)));
    out.write(Command("\\N"));
    out.write("[DATA]");
}

} // namespace

ListingSettings ListingSettingsFor(const Settings& settings, std::string_view type) {
    return {settings.typeSetting(type, "PRINTER"),     settings.typeSetting(type, "CONVERSION"),
            settings.typeSetting(type, "ORIENTATION"), settings.typeSetting(type, "LENGTH"),
            settings.typeSetting(type, "WIDTH"),       settings.typeSetting(type, "FONTNAME"),
            settings.typeSetting(type, "FONTSIZE"),    settings.typeSetting(type, "MARGIN")};
}

bool ConvertListing(const std::string& source, const std::string& destination,
                    const ListingSettings& settings, UserDialogs& dialogs) {
    BufferedLineReader in(source);
    if (!in.isOpen())
        return false;
    LineWriter out(destination);
    if (!out.isOpen())
        return false;
    WritePreamble(out, source, settings);

    const bool utf8 = ListingIsUtf8(in);
    if (!in.seek(0))
        return false;
    std::string_view line;
    if (!in.next(line)) {
        dialogs.showMessage(MessageIcon::Error, Message(Msg::ErrorLoadingFile),
                            Message(Msg::TextListingEmptyNothingTo));
        return out.close();
    }
    ListingWriter writer(out, utf8);
    do {
        writer.writeListingLine(line);
    } while (in.next(line));
    return out.close();
}

} // namespace tyx

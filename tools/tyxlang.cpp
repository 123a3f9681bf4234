// tyxlang: turns the plain message table into the scrambled language file and back, so that a
// translator can edit the texts.
//   tyxlang encode messages.txt TYX.LNG
//   tyxlang decode TYX.LNG messages.txt

#include "common/language.h"
#include "common/line_reader.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    tyx::LineReader reader(path);
    if (!reader.isOpen()) {
        std::fprintf(stderr, "tyxlang: cannot read %s\n", path.c_str());
        std::exit(EXIT_FAILURE);
    }
    std::vector<std::string> lines;
    for (std::string line; reader.next(line);)
        lines.push_back(line);
    return lines;
}

int WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines)
        out << line << "\r\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "tyxlang: cannot write %s\n", path.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

// The scramble leaves blanks as they are, so a character it would shift onto a blank (one of !"#$%&'()
// where the key's digit reaches 32) comes back as a blank: such a text must be reworded, not stored.
bool ReadsBack(const std::vector<std::string>& lines, const std::vector<std::string>& readBack) {
    bool whole = true;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t column = 0; column < lines[i].size(); ++column)
            if (lines[i][column] != readBack[i][column]) {
                std::fprintf(
                    stderr,
                    "tyxlang: line %zu, column %zu: '%c' would read back as a blank; reword the text\n",
                    i + 1, column + 1, lines[i][column]);
                whole = false;
                break;
            }
    return whole;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tyxlang encode|decode INPUT OUTPUT\n");
        return EXIT_FAILURE;
    }
    const std::string mode = argv[1];
    const auto lines = ReadLines(argv[2]);
    if (mode == "encode") {
        const auto stored = tyx::ScrambleLanguageLines(lines, tyx::LanguageKey());
        if (!ReadsBack(lines, tyx::UnscrambleLanguageLines(stored, tyx::LanguageKey())))
            return EXIT_FAILURE;
        return WriteLines(argv[3], stored);
    }
    if (mode == "decode")
        return WriteLines(argv[3], tyx::UnscrambleLanguageLines(lines, tyx::LanguageKey()));
    std::fprintf(stderr, "tyxlang: unknown mode %s\n", mode.c_str());
    return EXIT_FAILURE;
}

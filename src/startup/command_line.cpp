/*
 * Turns tyx's arguments into a CommandLine. A first word beginning with "-" makes a console start,
 * read from switches among the first ten words; any other first word names the report the viewer
 * opens. In both modes the last word, when it is an option word, sets the viewer's letters and may
 * allow editing. DescribeCommandLine gives the result as one line.
 */
#include "startup/command_line.h"

#include "common/text.h"

namespace tyx {

namespace {

// Words 0 to 9 are read as switches; later ones are ignored, though the stray word search still
// sees them.
constexpr int kSwitchWords = 10;

bool IsOptionWord(const std::string& word, const std::function<bool(const std::string&)>& pathExists) {
    // "/PZ" with no such path is an option word; "/tmp/x" holds a second "/" and "/" alone is too
    // short, so both count as paths.
    return word.size() > 1 && word[0] == '/' && word.find('/', 1) == std::string::npos && !pathExists(word);
}

std::string WithDefaultExtension(std::string name, const char* extension) {
    // Any dot counts, even one in a directory: "report" becomes "report.tyx", but "./report" stays
    // as it is.
    if (name.find('.') == std::string::npos)
        name += extension;
    return name;
}

void ApplyOptionWord(const std::string& word, CommandLine& line) {
    const std::string upper = ToUpper(word);
    // Letters are sought anywhere in the word without regard to case, so "/zp" sets Z and P, in
    // any order.
    const auto has = [&upper](char letter) { return upper.find(letter) != std::string::npos; };
    line.editAllowed = line.editAllowed || has('E');
    // All eight flags are set at once, in the field order O S X P M D Z F.
    line.options = {has('O'), has('S'), has('X'), has('P'), has('M'), has('D'), has('Z'), has('F')};
}

void ApplyConsoleSwitch(const std::string& word, CommandLine& line) {
    const std::string upper = ToUpper(word);
    // -I, -S and -V must be the whole word ("-SX" does nothing); -P, -E and -F are prefixes, their
    // value following in the same word, as in "-P/var/q".
    if (upper == "-I") {
        line.trayIconOff = true;
    } else if (upper == "-S") {
        line.queueViewing = true;
    } else if (upper == "-V") {
        line.consoleStartHidden = false;
    } else if (upper.starts_with("-P")) {
        // Names are case-sensitive here, so the path keeps the case it was typed in.
        line.queuePath = Trim(word.substr(2));
        // After trimming, "-P /var/q/" gives "/var/q/", which ends with "/" and is refused.
        line.queuePathRefused = !line.queuePath.empty() && line.queuePath.back() == '/';
    } else if (upper.starts_with("-E")) {
        line.editAllowed = true;
    } else if (upper.starts_with("-F")) {
        // "-Fwork" gives "work.cnx".
        line.connectionFile = WithDefaultExtension(Trim(word.substr(2)), ".cnx");
    }
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::function<bool(const std::string&)>& pathExists) {
    CommandLine line;
    if (arguments.empty())
        return line;
    if (IsOptionWord(arguments.back(), pathExists))
        ApplyOptionWord(arguments.back(), line);

    const std::string& first = arguments.front();
    if (!first.empty() && first[0] == '-') {
        line.mode = StartMode::Console;
        for (std::size_t i = 0; i < arguments.size() && i < kSwitchWords; ++i)
            ApplyConsoleSwitch(arguments[i], line);
        // The first word not starting with "-" that is no option word is kept: "-E report" gives
        // strayWord "report".
        for (const std::string& word : arguments)
            if (line.strayWord.empty() && !word.empty() && word[0] != '-' && !IsOptionWord(word, pathExists))
                line.strayWord = word;
        return line;
    }
    // A lone option word such as "/PZ" leaves documentPath empty: the viewer starts with no
    // report.
    if (!first.empty() && !IsOptionWord(first, pathExists)) {
        line.documentPath = first;
        line.displayName = WithDefaultExtension(first, ".tyx");
    }
    return line;
}

std::string DescribeCommandLine(const CommandLine& line) {
    std::string text;
    if (line.mode == StartMode::Viewer) {
        text = "viewer: document=\"" + line.documentPath + "\" options=";
        const ViewerOptionFlags& o = line.options;
        const std::pair<bool, char> letters[] = {{o.O, 'O'}, {o.S, 'S'}, {o.X, 'X'}, {o.P, 'P'},
                                                 {o.M, 'M'}, {o.D, 'D'}, {o.Z, 'Z'}, {o.F, 'F'}};
        // Letters are listed in the fixed order O S X P M D Z F, whatever order they were typed
        // in.
        for (const auto& [set, letter] : letters)
            if (set)
                text += letter;
    } else {
        // For instance "-P/q -V" gives: console: queue="/q" visible.
        text = "console: queue=\"" + line.queuePath + "\"";
        text += line.consoleStartHidden ? " hidden" : " visible";
        if (line.queueViewing)
            text += " queue-viewing";
        if (line.trayIconOff)
            text += " no-tray";
        if (!line.connectionFile.empty())
            text += " connection=\"" + line.connectionFile + "\"";
    }
    if (line.editAllowed)
        text += " edit";
    return text;
}

} // namespace tyx

/*
 * Finds the first --help, -h, --version or unknown long option among the arguments, and answers it
 * with the usage text, the version line or an error and an exit status; the caller goes on only
 * when nothing comes back.
 */
#include "startup/information_options.h"

#include <algorithm>

namespace tyx {

InformationRequest InformationRequestOf(const std::vector<std::string>& arguments,
                                        const std::vector<std::string_view>& ownOptions) {
    // The first match in argument order wins: "--frob --help" reports "--frob" as unknown.
    // Single-dash words other than -h pass unnoticed.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            return {InformationOption::Help, {}};
        if (argument == "--version")
            return {InformationOption::Version, {}};
        // The whole word is compared, so "--page=3" is not "--page" and counts as unknown.
        const bool own = std::find(ownOptions.begin(), ownOptions.end(), argument) != ownOptions.end();
        if (argument.starts_with("--") && !own)
            return {InformationOption::Unknown, argument};
    }
    return {};
}

std::optional<int> AnswerInformationRequest(std::string_view program, const InformationRequest& request,
                                            std::string_view usage, std::ostream& out, std::ostream& err) {
    switch (request.option) {
    case InformationOption::Help:
        out << usage;
        return 0;
    case InformationOption::Version:
        out << program << ' ' << TYX_VERSION << '\n';
        return 0;
    case InformationOption::Unknown:
        err << program << ": unknown option " << request.word << "\nTry '" << program
            << " --help' for more information.\n";
        return kUsageExitStatus;
    // None gives nullopt, telling the caller to carry on.
    case InformationOption::None:
        break;
    }
    return std::nullopt;
}

} // namespace tyx

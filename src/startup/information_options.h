#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

// What a program is asked before it does anything else, as command-line programs on Linux are asked:
// --help (or -h), --version, or a long option it does not know.
enum class InformationOption { None, Help, Version, Unknown };

// The first such request among the arguments; ownOptions are the long options the program takes
// itself ("--page"), which are not unknown.
struct InformationRequest {
    InformationOption option = InformationOption::None;
    std::string word; // the unknown option as given
};
InformationRequest InformationRequestOf(const std::vector<std::string>& arguments,
                                        const std::vector<std::string_view>& ownOptions = {});

// Answers a request: the usage text or "program version" on out (status 0), an unknown option and a
// hint on err (status 2). Nothing when the program goes on with its work.
std::optional<int> AnswerInformationRequest(std::string_view program, const InformationRequest& request,
                                            std::string_view usage, std::ostream& out, std::ostream& err);

// The exit status of a command line the program cannot use, as for an unknown option.
inline constexpr int kUsageExitStatus = 2;

} // namespace tyx

#include "report/find_state.h"

#include "common/text.h"

namespace tyx {

bool ContainsFindText(std::string_view text, const FindState& find) {
    if (find.text.empty())
        return false;
    if (find.matchCase)
        return text.find(find.text) != std::string_view::npos;
    return ToUpper(text).find(ToUpper(find.text)) != std::string::npos;
}

} // namespace tyx

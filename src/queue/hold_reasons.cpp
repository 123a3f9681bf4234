/*
 * Joins a hold reason's cause text with an optional detail after a colon.
 */
#include "queue/hold_reasons.h"

#include "common/language.h"

namespace tyx {

std::string HeldCauseText(const HoldReason& reason, const std::string& detail) {
    return Message(reason.cause) + (detail.empty() ? "" : ": " + detail);
}

} // namespace tyx

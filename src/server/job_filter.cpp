/*
 * Checks a record against each filled field in turn, failing at the first mismatch; the name
 * matches as a case-blind substring.
 */
#include "server/job_filter.h"

#include "common/text.h"
#include "server/web_text.h"

namespace tyx {

bool JobFilter::matches(const JobRecord& record) const {
    if (!result.empty() && JobResultWord(record.result) != result)
        return false;
    if (const std::string part = ToUpper(Trim(name));
        !part.empty() && ToUpper(record.name).find(part) == std::string::npos)
        return false;
    const std::string time = IsoTimeText(record.time);
    if (!day.empty() && !time.starts_with(day))
        return false;
    // ISO times order correctly as text. A since holding only the date compares just the date
    // part, so every line of that whole day passes.
    return since.empty() || time.compare(0, since.size(), since) >= 0;
}

} // namespace tyx

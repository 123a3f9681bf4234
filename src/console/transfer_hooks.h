#pragma once

#include <functional>
#include <string>

namespace tyx {

// What a TCP transfer asks of the console around it. A hook left empty does nothing. The transfers
// call pauseProcessing and resumeProcessing in pairs; a receive and a forward may overlap, so the
// console keeps the processing timer off until every pause has been resumed.
struct TransferHooks {
    std::function<void()> pauseProcessing;  // the processing timer off while a file moves
    std::function<void()> resumeProcessing; // the processing timer on again
    std::function<void(const std::string&)> showStatus;
};

} // namespace tyx

#pragma once

#include <functional>
#include <string>

namespace tyx {

// What a TCP transfer asks of the console around it. A hook left empty does nothing. The console gives
// each transfer the pause and resume of its own holder of the processing gate (processing_gate.h), so a
// receive and a forward may overlap and a resume ends only its own pause.
struct TransferHooks {
    std::function<void()> pauseProcessing;  // the processing timer off while a file moves
    std::function<void()> resumeProcessing; // the processing timer on again
    std::function<void(const std::string&)> showStatus;
    // A file was stored in the queue folder (its full path), and where it came from ("TCP 10.0.0.5").
    std::function<void(const std::string& path, const std::string& origin)> arrived;
};

} // namespace tyx

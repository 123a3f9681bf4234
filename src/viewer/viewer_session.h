#pragma once

#include "report/find_state.h"

namespace tyx {

// What the viewer shows of the open report: the page on screen and the search. Each report opened
// starts a session of its own.
struct ViewerSession {
    int currentPage = 1;
    // The search the measuring walk counts matches for.
    FindState find;
    int markedPage = 0; // the page the last find showed with its matches marked; 0: none
};

} // namespace tyx

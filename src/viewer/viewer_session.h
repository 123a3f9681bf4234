#pragma once

#include "report/find_state.h"
#include "viewer/find_tally.h"

namespace tyx {

// What the viewer shows of the open report: the page on screen and the search. Each report opened
// starts a session of its own.
struct ViewerSession {
    int currentPage = 1;
    // The search the measuring walk counts matches for.
    FindState find;
    int markedPage = 0;          // the page the last find showed with its matches marked; 0: none
    long long markedMatch = 0;   // which matching line of markedPage (from 0) is the current match
    long long markedMatches = 0; // how many lines of markedPage match
    bool wentRound = false;      // the last find went round the end (or beginning) of the report
    // The matches of the search counted page by page.
    FindTally tally;
};

} // namespace tyx

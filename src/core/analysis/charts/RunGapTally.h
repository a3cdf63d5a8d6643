#pragma once
// The gaps of the run's history counted once for every job that reads them: the main window's
// charts and the drought page each ask for the same tally at the end of a run, and whichever asks
// first counts it while the other waits. It lives beside the run records, as long as they do;
// whoever clears the records clears it too, after every job that reads them has ended.

#include <stop_token>

#include "analysis/charts/GapTally.h"
#include "jobs/SharedResult.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

class RunGapTally {
  public:
    // The tally of `history`, the run's, counted by the first caller since the last clear().
    // Throws JobCancelled once `stop` is requested, or std::bad_alloc; either leaves the count to
    // the next caller.
    const GapTally& get(const WinHistory& history, const std::stop_token& stop) {
        return tally_.get(
            stop, [&history](const std::stop_token& own) { return GapTally(history, own); });
    }
    // The history is about to change: the next get() counts it anew. No get() may be running.
    void clear() { tally_.clear(); }

  private:
    SharedResult<GapTally> tally_;
};

}  // namespace ruvenka

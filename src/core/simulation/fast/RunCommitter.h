#pragma once
// The fast engine's stop protocol. Units are played ahead on any thread, but only the calling
// thread commits them, in trial order, and only it talks to the control: each trial's stop check
// and trials-begun report come where the literal engine makes them, once per trial and once per
// piece of a long trial, and whatever was played past a stop is thrown away. When the history
// cannot take a unit at once (near its entry cap, or out of memory), the unit goes in one entry
// at a time, so that the run ends at exactly the spin where the literal engine's would.

#include <cstdint>

#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"
#include "simulation/fast/RunPlan.h"
#include "simulation/fast/UnitOutput.h"

namespace ruvenka::fast {

// Writes played units into the records in trial order and keeps the statistics.
class RunCommitter {
  public:
    RunCommitter(std::int32_t spinsPerTrial, WinHistory& history, RunStatistics& statistics,
                 RunControlRef control)
        : spinsPerTrial_(spinsPerTrial),
          history_(history),
          statistics_(statistics),
          control_(control) {}

    RunEnd end() const { return end_; }
    std::int64_t spins() const { return spins_; }

    // False once the run has ended.
    bool commit(const UnitSpan& span, UnitOutput& output);

  private:
    // The trial whose pieces are being committed.
    struct OpenTrial {
        TrialSummary summary;
        std::int32_t lastWin = 0;
    };

    bool commitTrials(const UnitSpan& span, UnitOutput& output);
    bool replayTrials(const UnitSpan& span, UnitOutput& output);
    bool commitPiece(const UnitSpan& span, UnitOutput& output);
    bool beginTrial(std::int32_t trial);
    bool appendGaps(std::int32_t trial, const std::int32_t* gaps, std::int32_t count);
    void closeOpenTrial(std::int32_t trial, std::int32_t trailing);
    // The statistics of trial `trial` as its record stands in the history.
    void recordStoredTrial(std::int32_t trial);
    void recordTrial(std::int32_t trial, const TrialSummary& summary, std::int64_t spins);

    const std::int32_t spinsPerTrial_;
    WinHistory& history_;
    RunStatistics& statistics_;
    RunControlRef control_;
    RunEnd end_ = RunEnd::completed;
    std::int64_t spins_ = 0;
    OpenTrial open_;
};

}  // namespace ruvenka::fast

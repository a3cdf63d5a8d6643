#pragma once
// A unit played ahead, in scratch memory of its own: the kernels find the unit's wins, and its
// trials' records are written back to back, ready to be copied into the history at once. Helper
// threads play units here while the calling thread commits earlier ones (UnitPipeline), so
// nothing in a played unit depends on the history or the statistics.

#include <cstdint>

#include "simulation/PageBuffer.h"
#include "simulation/fast/RunPlan.h"
#include "simulation/fast/WinKernels.h"

namespace ruvenka::fast {

struct TrialGaps {
    std::int32_t smallestGap;  // INT32_MAX without a win
    std::int32_t largestEntry;
};

// Whole trials: their records back to back, with each record's end and gap range. A piece: the
// positions of its wins, the first one kept as a position (its gap depends on the pieces before)
// and the others turned into gaps.
class UnitOutput {
  public:
    // Scratch room for any unit of `plan`; false when memory cannot be had.
    bool allocate(const RunPlan& plan);

    std::int32_t* entries() { return reinterpret_cast<std::int32_t*>(entries_.data()); }
    std::int32_t* positions() { return reinterpret_cast<std::int32_t*>(positions_.data()); }
    std::int32_t* recordEnds() { return reinterpret_cast<std::int32_t*>(recordEnds_.data()); }
    TrialGaps* trialGaps() { return reinterpret_cast<TrialGaps*>(trialGaps_.data()); }

    // A piece's figures.
    std::int32_t wins = 0;
    std::int32_t firstWin = 0;
    std::int32_t lastWin = 0;
    GapRange laterGaps{INT32_MAX, INT32_MIN};

  private:
    PageBuffer entries_;
    PageBuffer positions_;
    PageBuffer recordEnds_;
    PageBuffer trialGaps_;
};

// Plays the unit `span` of `plan` into `output`.
void playUnit(const RunPlan& plan, const UnitSpan& span, UnitOutput& output);

}  // namespace ruvenka::fast

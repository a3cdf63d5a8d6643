#pragma once
// Every gap of a run counted by value: the one pass over the history that the class searches of
// Chart1 and Chart2 share. Each chart then classifies each distinct gap value once instead of
// each win. The pass is split between the cores, each counting into tables of its own.

#include <cstdint>
#include <stop_token>
#include <vector>

#include "simulation/RunRecords.h"

namespace ruvenka {

struct GapCount {
    std::int32_t gap = 0;
    std::int64_t count = 0;
};

class GapTally {
  public:
    // The gaps of every record: all entries but the trailing one. Empty records add nothing.
    // Throws JobCancelled once `stop` is requested.
    explicit GapTally(const WinHistory& history, std::stop_token stop = {});

    // Each gap value that occurs, once, in ascending order, with how often it occurs.
    const std::vector<GapCount>& counts() const { return counts_; }

  private:
    std::vector<GapCount> counts_;
};

}  // namespace ruvenka

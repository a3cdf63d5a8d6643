#pragma once
// Small hand-made histories for the analysis tests.

#include <cstdint>
#include <vector>

#include "simulation/RunRecords.h"
#include "support/HandMadeHistory.h"
#include "support/RunInvariants.h"

namespace ruvenka::testing {

// A trial with `wins` wins, each after one spin, and `trailing` spins after the last.
inline Entries trialWithWins(std::int32_t wins, std::int32_t trailing = 1) {
    Entries entries(wins, 1);
    entries.push_back(trailing);
    return entries;
}

// The records and the statistics that follow from them.
struct FixtureRun {
    WinHistory history;
    RunStatistics statistics;

    FixtureRun(const std::vector<Entries>& records, std::int32_t unplayed = 0)
        : history(historyOf(records, unplayed)), statistics(deriveStatistics(history)) {}
};

}  // namespace ruvenka::testing

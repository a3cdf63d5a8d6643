#pragma once
// Small hand-made histories for the analysis tests.

#include <cstdint>
#include <vector>

#include "simulation/RunRecords.h"
#include "support/RunInvariants.h"

namespace ruvenka::testing {

using Entries = std::vector<std::int32_t>;

// One record per entry list (the gaps, then the trailing entry), then `unplayed` empty records
// as a stopped run leaves them.
inline WinHistory historyOf(const std::vector<Entries>& records, std::int32_t unplayed = 0) {
    WinHistory history;
    history.reset(static_cast<std::int32_t>(records.size()) + unplayed);
    for (const Entries& entries : records) {
        history.beginRecord();
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            history.appendGap(entries[i]);
        }
        history.closeRecord(entries.back());
    }
    return history;
}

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

/*
 * Checks run from the cheapest to the dearest and the first mismatch returns, so each step may
 * rely on what the earlier ones established.
 */
#include "support/EngineComparison.h"

#include <algorithm>

namespace ruvenka::testing {

std::string runDifference(const RunOutcome& run, const RunOutcome& reference) {
    if (run.end != reference.end) {
        return "the runs end differently";
    }
    const WinHistory& mine = run.history;
    const WinHistory& theirs = reference.history;
    if (mine.size() != theirs.size() || mine.trialsBegun() != theirs.trialsBegun() ||
        mine.entryCount() != theirs.entryCount()) {
        return "the histories differ in size: " + std::to_string(mine.entryCount()) +
               " entries against " + std::to_string(theirs.entryCount());
    }
    // The counts matched above, so each index here is valid in both histories. Records past
    // trialsBegun are not read, as no trial was begun for them.
    for (std::int32_t trial = 0; trial < theirs.trialsBegun(); ++trial) {
        const TrialRecord a = mine.record(trial);
        const TrialRecord b = theirs.record(trial);
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) {
            return "record " + std::to_string(trial) + " differs";
        }
    }
    if (run.statistics != reference.statistics) {
        return "the statistics differ";
    }
    return {};
}

}  // namespace ruvenka::testing

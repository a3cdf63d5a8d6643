/*
 * Recomputes a run's statistics from its records in one pass, and checks the shape of the records
 * before comparing that result with the statistics handed in. The shape checks come first because
 * the derivation reads 0 in a shortest or fastest field as "not set yet", which works only while
 * gaps are at least 1.
 */
#include "support/RunInvariants.h"

#include <algorithm>
#include <climits>

namespace ruvenka::testing {

RunStatistics deriveStatistics(const WinHistory& history) {
    RunStatistics derived;
    std::int32_t fewest = INT32_MAX;
    for (std::int32_t trial = 0; trial < history.size(); ++trial) {
        const TrialRecord record = history.record(trial);
        if (record.empty()) {
            continue;
        }
        // The last entry is no win. Gaps 5 and 3 with a trailing 2 make three entries, two wins
        // and 10 spins.
        const auto wins = static_cast<std::int32_t>(record.size() - 1);
        derived.totalWins += wins;
        for (std::size_t i = 0; i < record.size(); ++i) {
            derived.totalSpins += record[i];
            // The trailing entry may be the longest gap but is kept out of the shortest, since no
            // win ended it.
            derived.longestGap = std::max(derived.longestGap, record[i]);
            if (i + 1 < record.size()) {
                derived.shortestGap =
                    derived.shortestGap == 0 ? record[i] : std::min(derived.shortestGap, record[i]);
            }
        }
        if (wins == 0) {
            ++derived.noHitTrials;
            continue;
        }
        derived.slowestFirstWin = std::max(derived.slowestFirstWin, record[0]);
        derived.fastestFirstWin =
            derived.fastestFirstWin == 0 ? record[0] : std::min(derived.fastestFirstWin, record[0]);
        // Strictly greater, so among trials that tie the earliest keeps mostWinsTrial.
        if (wins > derived.mostWins) {
            derived.mostWins = wins;
            derived.mostWinsTrial = trial;
        }
        fewest = std::min(fewest, wins);
    }
    // The fewest wins of a trial that won; 0 when none did.
    derived.fewestWins = fewest != INT32_MAX ? fewest : 0;
    return derived;
}

std::string runInvariantViolation(const RunSettings& settings, const WinHistory& history,
                                  const RunStatistics& statistics) {
    if (history.size() != std::max(settings.trialCount, 0)) {
        return "the history does not hold trialCount records";
    }
    bool emptySeen = false;
    for (std::int32_t trial = 0; trial < history.size(); ++trial) {
        const TrialRecord record = history.record(trial);
        if (record.empty()) {
            emptySeen = true;
            continue;
        }
        // Empty records are allowed only as a tail, which is how a stopped run leaves the trials
        // it did not reach.
        if (emptySeen) {
            return "record " + std::to_string(trial) + " follows an empty record";
        }
        for (std::size_t i = 0; i + 1 < record.size(); ++i) {
            if (record[i] < 1) {
                return "record " + std::to_string(trial) + " holds a gap below 1";
            }
        }
        if (record.back() < 0) {
            return "record " + std::to_string(trial) + " has a negative trailing entry";
        }
    }
    if (deriveStatistics(history) != statistics) {
        return "the statistics disagree with the history";
    }
    return {};
}

}  // namespace ruvenka::testing

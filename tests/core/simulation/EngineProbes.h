#pragma once
// What the engine tests steer runs with and compare them by.

#include <QString>
#include <cstdint>
#include <vector>

#include "simulation/ReferenceEngine.h"
#include "simulation/RunRecords.h"
#include "support/RunInvariants.h"

namespace ruvenka::testing {

using Entries = std::vector<std::int32_t>;

// Stops at the first check at or past spin `spin` of trial `trial` (spin 0 is the check before
// the trial begins), and notes where that was and which trials were reported as begun.
struct StopAt {
    std::int32_t trial = INT32_MAX;
    std::int32_t spin = 0;
    std::vector<std::int32_t> begun;
    std::int32_t stoppedTrial = -1;
    std::int32_t stoppedSpin = -1;

    bool stopRequested(std::int32_t t, std::int32_t s) {
        if (t > trial || (t == trial && s >= spin)) {
            stoppedTrial = t;
            stoppedSpin = s;
            return true;
        }
        return false;
    }
    void trialBegun(std::int32_t t) { begun.push_back(t); }
};

struct Run {
    RunSettings settings;
    WinHistory history;
    RunStatistics statistics;
    RunEnd end = RunEnd::completed;
    StopAt control;
};

inline Entries entriesOf(const WinHistory& history, std::int32_t trial) {
    const TrialRecord record = history.record(trial);
    return Entries(record.begin(), record.end());
}

inline QString invariantViolation(const Run& run) {
    return QString::fromStdString(runInvariantViolation(run.settings, run.history, run.statistics));
}

// Plays a run through `engine(settings, seed, history, statistics, control)`, with an entry cap
// when `entryLimit` is not negative.
template <class Engine>
Run play(Engine engine, const RunSettings& settings, std::uint32_t seed, StopAt control = {},
         std::int64_t entryLimit = -1) {
    Run run;
    run.settings = settings;
    run.control = std::move(control);
    run.history.setEntryLimit(entryLimit);
    run.end = engine(settings, seed, run.history, run.statistics, run.control);
    return run;
}

inline Run playReference(const RunSettings& settings, std::uint32_t seed, StopAt control = {},
                         std::int64_t entryLimit = -1) {
    return play([](auto&... arguments) { return playReferenceRun(arguments...); }, settings, seed,
                std::move(control), entryLimit);
}

}  // namespace ruvenka::testing

#pragma once
// Whether two runs of the same settings and seed came out the same: how the differential tests
// prove the fast engine plays the literal engine's runs, and how the benchmark checks the runs it
// times.

#include <string>

#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"

namespace ruvenka::testing {

// What a run left, seen in place.
struct RunOutcome {
    RunEnd end;
    const WinHistory& history;
    const RunStatistics& statistics;
};

// An empty string when both runs ended the same way with the same records and statistics, else
// the first difference found.
std::string runDifference(const RunOutcome& run, const RunOutcome& reference);

}  // namespace ruvenka::testing

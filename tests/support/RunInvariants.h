#pragma once
// Checks a finished run's records against each other: the shape of WinHistory and every figure
// of RunStatistics re-derived from the entries alone.

#include <string>

#include "simulation/RunRecords.h"

namespace ruvenka::testing {

// The statistics as they follow from the history alone.
RunStatistics deriveStatistics(const WinHistory& history);

// An empty string when the records agree, else what is wrong.
std::string runInvariantViolation(const RunSettings& settings, const WinHistory& history,
                                  const RunStatistics& statistics);

}  // namespace ruvenka::testing

#pragma once
// Wins per trial in theory: the binomial law (n, p) of each trial played, mixed over the trials
// (all of n spins but perhaps one cut short). Each law is held over the window of win counts
// around its mode outside which every chance is below 1e-30 of the mode's: at most about 22
// standard deviations wide, so even 2^31 spins at 1/2 take half a million numbers. The window is
// found by the ratio of neighbouring chances, (n - k) / (k + 1) * p / q, and scaled to a sum of 1,
// so no factorial is ever formed.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

#include "analysis/theory/Theory.h"

namespace ruvenka {

class WinCountLaw {
  public:
    // Throws JobCancelled once `stop` is requested.
    explicit WinCountLaw(const RunTheory& theory, std::stop_token stop = {});

    long double mean() const { return mean_; }
    long double standardDeviation() const { return standardDeviation_; }
    // The share of trials without a win.
    long double noWinShare() const;
    // The expected number of trials with first <= wins <= last.
    long double expectedTrials(std::int64_t first, std::int64_t last) const;
    // The smallest count k such that at least `level` of the trials have k wins or fewer;
    // nothing without trials.
    std::optional<std::int64_t> point(Permille level) const;

  private:
    struct Binomial {
        std::int64_t trials = 0;
        std::int64_t firstWins = 0;
        // cumulative[i]: the chance of at most firstWins + i wins; the last is 1.
        std::vector<long double> cumulative;

        long double atMost(std::int64_t wins) const;
    };

    // The expected number of trials with at most `wins` wins.
    long double expectedTrialsAtMost(std::int64_t wins) const;

    std::vector<Binomial> laws_;
    std::int64_t trialCount_ = 0;
    std::int64_t mostSpins_ = 0;
    long double noWinTrials_ = 0;
    long double mean_ = 0;
    long double standardDeviation_ = 0;
};

}  // namespace ruvenka

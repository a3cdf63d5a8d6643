/*
 * Builds one cumulative table of win chances for each group that has trials, then answers queries
 * from those tables, weighting each lookup by the group's trial count. The constructor does the
 * long work and is where the stop is polled; the queries only read the members it filled. The
 * mean, the deviation and the no-win share come from closed forms, not from the tables.
 */
#include "analysis/theory/TheoryWinCounts.h"

#include <algorithm>
#include <cmath>

#include "jobs/JobCancelled.h"

namespace ruvenka {

namespace {

// Chances below this share of the mode's are left out of the window.
constexpr long double negligibleChance = 1e-30L;

struct ChanceWindow {
    std::int64_t firstWins = 0;
    // The chances of firstWins, firstWins + 1, ... wins, relative to the mode's.
    std::vector<long double> chances;
};

// The mode counts as 1 and its neighbours follow by ratios, outwards on both sides. For 4 spins at
// 1/2 the mode is 2 and the window 1/6, 2/3, 1, 2/3, 1/6; its sum 8/3 later scales the first entry
// to 1/16.
ChanceWindow binomialWindow(const SpinOdds& odds, std::int64_t spins, StopCheck& check) {
    // Certain odds leave a single possible count, and one of the two ratios would have a zero
    // divisor.
    if (odds.neverWins()) {
        return {0, {1.0L}};
    }
    if (odds.alwaysWins()) {
        return {spins, {1.0L}};
    }
    // For odds close to 1 the product can round up to spins + 1, hence the clamp.
    const auto mode = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(std::floor(static_cast<long double>(spins + 1) * odds.win())), 0,
        spins);
    std::vector<long double> below;
    long double chance = 1.0L;
    for (std::int64_t k = mode; k > 0; --k) {
        check.tick();
        chance *= static_cast<long double>(k) / static_cast<long double>(spins - k + 1) *
                  odds.lossesPerWin();
        // The ratios shrink away from the mode, so all counts further out are negligible too.
        if (chance < negligibleChance) {
            break;
        }
        below.push_back(chance);
    }
    // The downward walk stored mode - 1 first, so it is reversed to make the window ascend from
    // firstWins.
    ChanceWindow window{mode - static_cast<std::int64_t>(below.size()), {}};
    window.chances.assign(below.rbegin(), below.rend());
    window.chances.push_back(1.0L);
    chance = 1.0L;
    for (std::int64_t k = mode; k < spins; ++k) {
        check.tick();
        chance *= static_cast<long double>(spins - k) / static_cast<long double>(k + 1) *
                  odds.winsPerLoss();
        if (chance < negligibleChance) {
            break;
        }
        window.chances.push_back(chance);
    }
    return window;
}

}  // namespace

WinCountLaw::WinCountLaw(const RunTheory& theory, std::stop_token stop)
    : trialCount_(theory.trials().count()),
      mostSpins_(theory.longestTrial()),
      noWinTrials_(theory.expectedNoHitTrials()) {
    const SpinOdds& odds = theory.odds();
    StopCheck check(std::move(stop));
    for (const TrialGroup& group : theory.trials().groups()) {
        if (group.trials == 0) {
            continue;
        }
        ChanceWindow window = binomialWindow(odds, group.spins, check);
        long double running = 0;
        for (long double& chance : window.chances) {
            running += chance;
            chance = running;
        }
        // Dividing by the full sum makes the last entry exactly 1, which joins up with the 1 that
        // atMost gives beyond the table.
        for (long double& cumulative : window.chances) {
            cumulative /= running;
        }
        laws_.push_back({group.trials, window.firstWins, std::move(window.chances)});
    }
    // Mean and deviation stay 0 here; both would divide by the trial count.
    if (trialCount_ == 0) {
        return;
    }
    const auto trials = static_cast<long double>(trialCount_);
    mean_ = theory.expectedWins() / trials;
    // The mixture's variance: each law's own, plus how far its mean lies from the mixture's.
    long double varianceTimesTrials = 0;
    // One trial of 10 spins and one of 20 at 1/2, mean 7.5, give (2.5 + 6.25) + (5 + 6.25) = 20,
    // so a variance of 10.
    for (const TrialGroup& group : theory.trials().groups()) {
        const long double groupMean = static_cast<long double>(group.spins) * odds.win();
        varianceTimesTrials +=
            static_cast<long double>(group.trials) *
            (groupMean * odds.loss() + (groupMean - mean_) * (groupMean - mean_));
    }
    standardDeviation_ = std::sqrt(varianceTimesTrials / trials);
}

long double WinCountLaw::Binomial::atMost(std::int64_t wins) const {
    if (wins < firstWins) {
        return 0.0L;
    }
    const std::int64_t index = wins - firstWins;
    return index < static_cast<std::int64_t>(cumulative.size()) ? cumulative[index] : 1.0L;
}

// Taken from the closed form because a window far from 0 wins leaves that chance out.
long double WinCountLaw::noWinShare() const {
    return trialCount_ == 0 ? 0.0L : noWinTrials_ / static_cast<long double>(trialCount_);
}

long double WinCountLaw::expectedTrialsAtMost(std::int64_t wins) const {
    long double trials = 0;
    for (const Binomial& law : laws_) {
        trials += static_cast<long double>(law.trials) * law.atMost(wins);
    }
    return trials;
}

long double WinCountLaw::expectedTrials(std::int64_t first, std::int64_t last) const {
    if (first > last) {
        return 0.0L;
    }
    long double trials = 0;
    for (const Binomial& law : laws_) {
        // Subtracting at first - 1 keeps `first` itself in the range.
        trials += static_cast<long double>(law.trials) * (law.atMost(last) - law.atMost(first - 1));
    }
    return trials;
}

std::optional<std::int64_t> WinCountLaw::point(Permille level) const {
    if (trialCount_ == 0) {
        return std::nullopt;
    }
    // The expected total never falls as wins grow and covers all trials at mostSpins_. Level 500
    // of 100 trials needs 50 of them.
    return firstReached(0, mostSpins_, [&](std::int64_t wins) {
        return 1000.0L * expectedTrialsAtMost(wins) >=
               static_cast<long double>(level) * static_cast<long double>(trialCount_);
    });
}

}  // namespace ruvenka

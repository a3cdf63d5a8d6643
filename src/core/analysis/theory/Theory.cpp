#include "analysis/theory/Theory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ruvenka {

namespace {

// The log of a chance of 0: exp() of it, or of any positive multiple, is 0.
constexpr long double logOfZero = -std::numeric_limits<long double>::infinity();

// Beyond this expected number of maximal loss runs the series is not summed (see Theory.h).
constexpr long double largestSummedRuns = 12.0L;

// u^j C(top, j), 0 when top < j. O(j): each factor of the power is taken with one of the
// binomial, so that neither overflows on its own.
long double powerTimesBinomial(long double u, std::int64_t top, std::int64_t j) {
    if (top < j) {
        return 0.0L;
    }
    long double product = 1.0L;
    for (std::int64_t i = 0; i < j; ++i) {
        product *= u * static_cast<long double>(top - i) / static_cast<long double>(i + 1);
    }
    return product;
}

// log P(no m losses in a row among k spins), m >= 1: log(1 - c) from the series for the
// complement c = q^m + sum_{j>=1} (-1)^(j+1) u^j [C(k - jm, j) - q^m C(k - m - jm, j)], which
// keeps its digits when c is tiny (a run of many trials raises 1 - c to a large power).
long double logNoLossRun(const SpinOdds& odds, std::int64_t k, std::int64_t m) {
    if (m > k) {
        return 0.0L;
    }
    const long double runOfM = odds.lossRun(m);
    const long double maximalRuns = runOfM * (1.0L + static_cast<long double>(k - m) * odds.win());
    if (maximalRuns > largestSummedRuns) {
        return -maximalRuns;
    }
    const long double u = odds.win() * runOfM;
    const long double scale = u * static_cast<long double>(k);
    long double complement = runOfM;
    // (u k)^j / j!, a bound on the j-th term.
    long double termBound = 1.0L;
    for (std::int64_t j = 1; k - j * m >= j; ++j) {
        const long double term =
            powerTimesBinomial(u, k - j * m, j) - runOfM * powerTimesBinomial(u, k - m - j * m, j);
        complement += j % 2 == 1 ? term : -term;
        termBound *= scale / static_cast<long double>(j);
        if (static_cast<long double>(j) > scale && termBound <= 1e-24L * complement) {
            break;
        }
    }
    return complement >= 1.0L ? logOfZero : std::log1p(-complement);
}

// log P(largest entry <= m) for one trial of n spins.
long double logLongestEntryAtMost(const SpinOdds& odds, std::int64_t n, std::int64_t m) {
    if (n == 0) {
        return 0.0L;
    }
    if (m == 0) {
        return logOfZero;
    }
    return logNoLossRun(odds, n - 1, m);
}

}  // namespace

SpinOdds::SpinOdds(std::int32_t numerator, std::int32_t denominator)
    : numerator_(numerator),
      denominator_(denominator),
      win_(static_cast<long double>(numerator) / static_cast<long double>(denominator)),
      loss_(static_cast<long double>(denominator - numerator) /
            static_cast<long double>(denominator)),
      // log1p keeps the digits of a small p, the direct log those of a small q.
      logLoss_(win_ <= 0.5L ? std::log1p(-win_) : std::log(loss_)) {}

std::optional<SpinOdds> SpinOdds::of(std::int32_t numerator, std::int32_t denominator) {
    if (denominator <= 0 || numerator < 0 || numerator > denominator) {
        return std::nullopt;
    }
    return SpinOdds(numerator, denominator);
}

long double SpinOdds::lossRun(std::int64_t n) const {
    if (n == 0) {
        return 1.0L;
    }
    return alwaysWins() ? 0.0L : std::exp(static_cast<long double>(n) * logLoss_);
}

long double SpinOdds::log10LossRun(std::int64_t n) const {
    if (n == 0) {
        return 0.0L;
    }
    return alwaysWins() ? -std::numeric_limits<long double>::infinity()
                        : static_cast<long double>(n) * logLoss_ / std::log(10.0L);
}

long double SpinOdds::winWithin(std::int64_t n) const {
    if (n == 0) {
        return 0.0L;
    }
    return alwaysWins() ? 1.0L : -std::expm1(static_cast<long double>(n) * logLoss_);
}

long double SpinOdds::winsPerLoss() const {
    return static_cast<long double>(numerator_) /
           static_cast<long double>(denominator_ - numerator_);
}

long double SpinOdds::lossesPerWin() const {
    return static_cast<long double>(denominator_ - numerator_) /
           static_cast<long double>(numerator_);
}

std::optional<std::int64_t> SpinOdds::expectedGapTimes(std::int32_t k) const {
    if (neverWins()) {
        return std::nullopt;
    }
    return std::int64_t{k} * denominator_ / numerator_;
}

PlayedTrials playedTrials(const RunRecords& records) {
    const std::int64_t spins = std::max(records.settings.spinsPerTrial, 0);
    const std::int64_t begun = records.history.trialsBegun();
    if (begun == 0) {
        return {{spins, 0}, {}};
    }
    const std::int64_t lastSpins =
        std::clamp<std::int64_t>(records.statistics.totalSpins - (begun - 1) * spins, 0, spins);
    if (lastSpins == spins) {
        return {{spins, begun}, {}};
    }
    return {{spins, begun - 1}, {lastSpins, 1}};
}

std::optional<RunTheory> RunTheory::of(const RunRecords& records) {
    const std::optional<SpinOdds> odds =
        SpinOdds::of(records.settings.numerator, records.settings.denominator);
    if (!odds) {
        return std::nullopt;
    }
    return RunTheory(*odds, playedTrials(records));
}

std::int64_t RunTheory::longestTrial() const {
    if (trials_.full.trials > 0) {
        return trials_.full.spins;
    }
    return trials_.cut.trials > 0 ? trials_.cut.spins : 0;
}

template <class PerTrial>
long double RunTheory::sumOverTrials(PerTrial perTrial) const {
    long double sum = 0;
    for (const TrialGroup& group : trials_.groups()) {
        // Skipped when empty: a trial's figure may be the log of a chance of 0.
        if (group.trials > 0) {
            sum += static_cast<long double>(group.trials) * perTrial(group.spins);
        }
    }
    return sum;
}

long double RunTheory::expectedWins() const {
    return sumOverTrials([&](std::int64_t n) { return static_cast<long double>(n) * odds_.win(); });
}

long double RunTheory::expectedNoHitTrials() const {
    return sumOverTrials([&](std::int64_t n) { return odds_.lossRun(n); });
}

long double RunTheory::expectedGaps(std::int64_t first, std::int64_t last) const {
    return sumOverTrials([&](std::int64_t n) {
        const std::int64_t a = std::max<std::int64_t>(first, 1);
        const std::int64_t b = std::min(last, n);
        if (a > b) {
            return 0.0L;
        }
        const std::int64_t width = b - a + 1;
        return odds_.win() * odds_.lossRun(a - 1) *
               (static_cast<long double>(width) +
                static_cast<long double>(n - b) * odds_.winWithin(width));
    });
}

std::optional<std::int64_t> RunTheory::gapPoint(Permille level) const {
    const long double all = expectedGaps(1, longestTrial());
    if (!(all > 0.0L)) {
        return std::nullopt;
    }
    // The gaps longer than g are at most (1000 - level) thousandths of all.
    return firstReached(1, longestTrial(), [&](std::int64_t g) {
        return 1000.0L * expectedGaps(g + 1, longestTrial()) <=
               static_cast<long double>(1000 - level) * all;
    });
}

long double RunTheory::longestEntryAtMost(std::int64_t m) const {
    return std::exp(
        sumOverTrials([&](std::int64_t n) { return logLongestEntryAtMost(odds_, n, m); }));
}

std::optional<std::int64_t> RunTheory::longestEntryPoint(Permille level) const {
    if (trials_.count() == 0) {
        return std::nullopt;
    }
    return firstReached(0, longestTrial(), [&](std::int64_t m) {
        return 1000.0L * longestEntryAtMost(m) >= static_cast<long double>(level);
    });
}

long double RunTheory::shareOfTrials(long double trials) const {
    return trials_.count() == 0 ? 0.0L : trials / static_cast<long double>(trials_.count());
}

long double RunTheory::firstWinWithin(std::int64_t x) const {
    return shareOfTrials(
        sumOverTrials([&](std::int64_t n) { return odds_.winWithin(std::min(x, n)); }));
}

long double RunTheory::firstEntryAbove(std::int64_t x) const {
    return shareOfTrials(
        sumOverTrials([&](std::int64_t n) { return x < n ? odds_.lossRun(x) : 0.0L; }));
}

std::optional<std::int64_t> RunTheory::firstWinPoint(Permille level) const {
    return firstReached(1, longestTrial(), [&](std::int64_t x) {
        return 1000.0L * firstWinWithin(x) >= static_cast<long double>(level);
    });
}

}  // namespace ruvenka

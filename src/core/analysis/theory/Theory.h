#pragma once
// Theory: what a run should look like, in closed form and in long double, never simulated. Each
// spin wins independently with p = numerator / denominator (q = 1 - p); a trial (a playing day)
// is n spins; the run played its trials in full but perhaps the last, which a stop cut short and
// which counts as far as it went. Every figure below is a sum (or, for the longest drought, a
// product) over those two groups of trials.
//
// Gaps. A gap of length g ends at a winning spin j whose g - 1 spins before lost, after a win at
// j - g or the trial's start (j = g). Summed over j, a trial of n spins holds on average
//     p q^(g-1) (1 + (n - g) p)          gaps of length g, 1 <= g <= n.
// Gaps of length g or more only need the g - 1 spins before their win to lose, so there are
//     G(g) = (n - g + 1) p q^(g-1)        of them (0 for g > n),
// and a class a..b of lengths holds G(a) - G(b + 1) = p q^(a-1) (w + (n - b)(1 - q^w)) gaps,
// w = b - a + 1: a geometric sum in O(1), written without the difference so that a narrow class
// keeps its digits. No gap: q^n of the trials.
//
// Longest drought. The largest entry of a trial (gap or trailing count) is at most m exactly when
// its first n - 1 spins hold no m losses in a row: such a run is followed by another spin, which
// makes a gap of m + 1 or more if it wins and a longer run if it loses; without one, every gap
// and the trailing count are at most m. With u = p q^m, the chance of no m losses in a row among
// k spins is the coefficient of s^k in (1 - (qs)^m) / (1 - s + u s^(m+1)) (a day is blocks of
// fewer than m losses and a win, then fewer than m losses), which expands into the series
//     a(k) = sum_j (-u)^j [C(k - jm, j) - q^m C(k - m - jm, j)].
// Its terms are bounded by (u k)^j / j!, with u k <= lambda + 1/e, where lambda = q^m (1 + (k - m)
// p) is the expected number of maximal runs of m losses; so the series is exact to about 1e-12
// wherever lambda <= 12, where it is summed. Beyond that, a(k) < 0.007 (cut the spins into
// windows whose lambda is about 1: Bonferroni gives each window at most 1 - l + l^2/2 < 0.53,
// and there are at least 8 of them since q^m p m <= 1/e), so every such m lies below the lowest
// level shown (2.5 %) and e^-lambda stands for it. The points of the longest drought are thus
// exact whatever the number of spins.
//
// Inside, in theory/: Theory (the odds, the trials played, the gaps and the longest drought),
// TheoryWinCounts (the law of the wins per trial) and TheoryOverlays (the expected values drawn
// over the result charts).

#include <array>
#include <cstdint>
#include <optional>

#include "simulation/RunRecords.h"

namespace ruvenka {

// p and q = 1 - p, each to full precision (q from denominator - numerator, not from 1 - p).
class SpinOdds {
  public:
    // Nothing unless 0 <= numerator <= denominator and denominator > 0.
    static std::optional<SpinOdds> of(std::int32_t numerator, std::int32_t denominator);

    long double win() const { return win_; }
    long double loss() const { return loss_; }
    bool neverWins() const { return numerator_ == 0; }
    bool alwaysWins() const { return numerator_ == denominator_; }
    // q^n: 1 for n = 0, also when q = 0.
    long double lossRun(std::int64_t n) const;
    // log10(q^n), which stays finite where q^n is too small for the extended type; -infinity
    // when q = 0 and n > 0.
    long double log10LossRun(std::int64_t n) const;
    // 1 - q^n, without cancellation for small p.
    long double winWithin(std::int64_t n) const;
    // p / q and q / p: the steps of the binomial law (q and p not 0).
    long double winsPerLoss() const;
    long double lossesPerWin() const;
    // k times the expected gap in whole spins, k * denominator div numerator (the rounding of
    // Chart2's E); nothing when no spin can win.
    std::optional<std::int64_t> expectedGapTimes(std::int32_t k) const;

  private:
    SpinOdds(std::int32_t numerator, std::int32_t denominator);

    std::int32_t numerator_;
    std::int32_t denominator_;
    long double win_;
    long double loss_;
    // log q; only read while q > 0.
    long double logLoss_;
};

// Trials of one length.
struct TrialGroup {
    std::int64_t spins = 0;
    std::int64_t trials = 0;

    std::int64_t groupSpins() const { return spins * trials; }
};

// The trials a run played: the ones that ran to their end, and the one a stop cut short (none,
// or one trial of fewer spins). Trials that never began are not played.
struct PlayedTrials {
    TrialGroup full;
    TrialGroup cut;

    std::int64_t count() const { return full.trials + cut.trials; }
    std::int64_t spins() const { return full.groupSpins() + cut.groupSpins(); }
    std::array<TrialGroup, 2> groups() const { return {full, cut}; }
};

// From the spins per trial, the trials begun and the run's spins (the last trial begun counts
// what the others leave of them).
PlayedTrials playedTrials(const RunRecords& records);

// The levels of the distribution points, in thousandths: 500 is the median, 999 the 99.9 % point.
using Permille = std::int32_t;

class RunTheory {
  public:
    RunTheory(SpinOdds odds, PlayedTrials trials) : odds_(odds), trials_(trials) {}
    // Nothing when the settings hold no probability (see SpinOdds::of).
    static std::optional<RunTheory> of(const RunRecords& records);

    const SpinOdds& odds() const { return odds_; }
    const PlayedTrials& trials() const { return trials_; }
    // The longest trial played.
    std::int64_t longestTrial() const;

    long double expectedWins() const;
    long double expectedNoHitTrials() const;
    // Expected gaps with first <= length <= last, over all trials.
    long double expectedGaps(std::int64_t first, std::int64_t last) const;
    // The smallest length g such that at least `level` of the expected gaps are g or shorter;
    // nothing when no gap is expected.
    std::optional<std::int64_t> gapPoint(Permille level) const;

    // The chance that the run's largest entry (最大ハマリ, trailing counts included) is at most m.
    long double longestEntryAtMost(std::int64_t m) const;
    std::optional<std::int64_t> longestEntryPoint(Permille level) const;

    // The share of the trials whose first win came at spin x or before.
    long double firstWinWithin(std::int64_t x) const;
    // The share of the trials whose first x spins did not win while they lasted longer than x.
    long double firstEntryAbove(std::int64_t x) const;
    // The smallest x with firstWinWithin(x) >= level; nothing when no x reaches it.
    std::optional<std::int64_t> firstWinPoint(Permille level) const;

  private:
    // The sum over all trials played of perTrial(spins of the trial).
    template <class PerTrial>
    long double sumOverTrials(PerTrial perTrial) const;
    // trials / trials played; 0 when none was played.
    long double shareOfTrials(long double trials) const;

    SpinOdds odds_;
    PlayedTrials trials_;
};

// The smallest x in first..last with reached(x), for a predicate that once true stays true;
// nothing when reached(last) is false.
template <class Predicate>
std::optional<std::int64_t> firstReached(std::int64_t first, std::int64_t last, Predicate reached) {
    if (first > last || !reached(last)) {
        return std::nullopt;
    }
    while (first < last) {
        const std::int64_t middle = first + (last - first) / 2;
        if (reached(middle)) {
            last = middle;
        } else {
            first = middle + 1;
        }
    }
    return first;
}

}  // namespace ruvenka

#pragma once
// The run's side of the drought analysis: what one pass over the history leaves to count from.
// Each tally answers "how many at most / above this value" by a binary search, so a look-up of
// any N costs O(log) however long the run was.

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <stop_token>
#include <vector>

#include "analysis/charts/GapTally.h"
#include "analysis/theory/Theory.h"
#include "simulation/PagedArray.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

// A multiset of values: small ones counted in place, the others kept one by one in order.
// Move-only, as its pages are.
class ValueCounts {
  public:
    ValueCounts() = default;
    // From a gap tally's counts (ascending, distinct). Throws JobCancelled once `stop` is
    // requested.
    explicit ValueCounts(const std::vector<GapCount>& counts, std::stop_token stop = {});

    std::int64_t total() const;
    std::int64_t countAtMost(std::int64_t value) const;
    std::int64_t countAbove(std::int64_t value) const { return total() - countAtMost(value); }
    // The smallest value v such that countAtMost(v) is at least `level` of `base` (of all the
    // values unless given); nothing when no value reaches it.
    std::optional<std::int64_t> point(Permille level) const { return point(level, total()); }
    std::optional<std::int64_t> point(Permille level, std::int64_t base) const;
    // Over all the values; 0 without values.
    long double mean() const;
    long double standardDeviation() const;

  private:
    friend class ValueCountsBuilder;

    // The value holding the n-th smallest place (from 1), if there are n values.
    std::optional<std::int64_t> nthSmallest(std::int64_t n) const;
    // visit(value, how often it occurs) over all the values.
    template <class Visit>
    void forEachValue(Visit visit) const;

    // denseAtMost_[v]: how many values counted in place are at most v.
    PagedArray<std::int64_t> denseAtMost_;
    // The values outside 0 .. denseAtMost_.size() - 1, each as often as it occurs, ascending.
    PagedArray<std::int32_t> kept_;
};

// Gathers values into a ValueCounts: counted in place when the largest value expected is small
// beside the number of values expected, else kept (room for the expected number taken at once)
// and sorted at the end; so is any value outside 0..largest. Kept values already in order (one
// long trial's win spins) cost no sort.
class ValueCountsBuilder {
  public:
    ValueCountsBuilder(std::int64_t largestValue, std::int64_t expectedValues);

    void add(std::int32_t value) {
        if (static_cast<std::uint32_t>(value) < dense_.size()) {
            ++dense_[value];
        } else {
            kept_.push_back(value);
        }
    }
    // Adds the values `other` gathered; both were made with the same arguments.
    void merge(const ValueCountsBuilder& other);
    // Throws JobCancelled once `stop` is requested.
    ValueCounts finish(const std::stop_token& stop = {});

  private:
    PagedArray<std::int64_t> dense_;
    PagedArray<std::int32_t> kept_;
};

// Per-trial figures of a run, from one pass over its history, split between the cores by trials.
struct TrialTally {
    // Of every trial played.
    ValueCounts winsPerTrial;
    ValueCounts trailingEntries;
    // The spins of the trials that never won.
    ValueCounts noWinTrialSpins;
    // The first gap of every trial that won.
    ValueCounts firstWins;
    // Where the wins fell in their trial (spins from its start, the winning spin included), for
    // the trials that ran to their end and for the one cut short.
    ValueCounts fullTrialWinSpins;
    ValueCounts cutTrialWinSpins;
};

// Throws JobCancelled once `stop` is requested.
TrialTally tallyTrials(const WinHistory& history, const PlayedTrials& trials,
                       std::stop_token stop = {});

}  // namespace ruvenka

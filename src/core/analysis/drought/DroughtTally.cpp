/*
 * Counts a run's history into six tallies of whole numbers and answers rank, threshold and average
 * questions about them. The trials are split into shares, each share fills builders of its own,
 * the builders are merged into the first set, and finishing turns them into read-only counts. A
 * tally holds its values in one of two forms: running totals indexed by value, or a sorted list of
 * single values. The queries combine both forms, and they rely on the list being in ascending
 * order and on the totals never falling.
 */
#include "analysis/drought/DroughtTally.h"

#include <algorithm>
#include <cmath>

#include "jobs/JobCancelled.h"
#include "jobs/ParallelShares.h"
#include "jobs/StoppableSort.h"

namespace ruvenka {

namespace {

// Counting in place takes 8 bytes a possible value: worth it up to this many values, or up to
// a quarter of the values expected, whichever is more.
constexpr std::int64_t smallValueRange = 1 << 16;
// Fewer entries than this are not worth a second thread.
constexpr std::int64_t splitFrom = std::int64_t{1} << 20;

// The tallies of tallyTrials, gathered by one share of the trials.
struct TrialBuilders {
    ValueCountsBuilder winsPerTrial;
    // The last entry of each trial: the spins played after its last win, or the whole trial when
    // it had none.
    ValueCountsBuilder trailingEntries;
    // Each trial goes into this tally or into firstWins, never into both, so the two totals add up
    // to the trials counted.
    ValueCountsBuilder noWinTrialSpins;
    ValueCountsBuilder firstWins;
    // Positions within the trial at which wins fell, not gaps; the drought look-up uses them to
    // tell how many spins were left after a win.
    ValueCountsBuilder fullTrialWinSpins;
    ValueCountsBuilder cutTrialWinSpins;

    // Both sides must have been made with the same bounds, as the builders' own merge works value
    // by value.
    void merge(const TrialBuilders& other) {
        winsPerTrial.merge(other.winsPerTrial);
        trailingEntries.merge(other.trailingEntries);
        noWinTrialSpins.merge(other.noWinTrialSpins);
        firstWins.merge(other.firstWins);
        fullTrialWinSpins.merge(other.fullTrialWinSpins);
        cutTrialWinSpins.merge(other.cutTrialWinSpins);
    }
};

// Adds the trials from `begin` up to `end` to `builders`.
void tallyShare(const WinHistory& history, const PlayedTrials& trials, std::int32_t begin,
                std::int32_t end, TrialBuilders& builders, const std::stop_token& stop) {
    const std::int32_t begun = history.trialsBegun();
    StopCheck check(stop);
    for (std::int32_t trial = begin; trial < end; ++trial) {
        const TrialRecord record = history.record(trial);
        // The last entry of a record is the trailing count, not a win.
        const auto wins = static_cast<std::int32_t>(record.size() - 1);
        // Ticks by the entries of the trial, so the distance between stop checks follows the work
        // done and not the number of trials.
        check.tick(std::int64_t{wins} + 1);
        builders.winsPerTrial.add(wins);
        builders.trailingEntries.add(record.back());
        (wins == 0 ? builders.noWinTrialSpins : builders.firstWins).add(record.front());
        // Only the last trial begun can be the cut one, and only when the played trials report
        // one.
        ValueCountsBuilder& winSpins = trials.cut.trials > 0 && trial == begun - 1
                                           ? builders.cutTrialWinSpins
                                           : builders.fullTrialWinSpins;
        // Running sum of the gaps, which gives each win's position: gaps of 30 and 50 put the wins
        // on spins 30 and 80.
        std::int32_t spin = 0;
        // A long trial is checked within: its wins may be most of the run.
        for (std::size_t first = 0; first < record.size() - 1; first += itemsBetweenStopChecks) {
            throwIfStopped(stop);
            const std::size_t last =
                std::min<std::size_t>(record.size() - 1, first + itemsBetweenStopChecks);
            // The blocks end before the trailing entry, which would otherwise be counted as a win.
            for (const std::int32_t gap : record.subspan(first, last - first)) {
                spin += gap;
                winSpins.add(spin);
            }
        }
    }
}

}  // namespace

// Expects the gaps in ascending order without repeats, since each small gap is placed by the
// current length of the totals. Gap 2 counted 3 times and gap 4 once become 0, 0, 3, 3, 4: index v
// holds how many values are at most v.
ValueCounts::ValueCounts(const std::vector<GapCount>& counts, std::stop_token stop) {
    StopCheck check(std::move(stop));
    for (const GapCount& count : counts) {
        check.tick();
        if (count.gap >= 0 && count.gap < smallValueRange) {
            const std::int64_t below = denseAtMost_.empty() ? 0 : denseAtMost_.back();
            // Values that did not occur repeat the total before them, so that the index stays
            // equal to the value.
            while (static_cast<std::int64_t>(denseAtMost_.size()) < count.gap) {
                denseAtMost_.push_back(below);
            }
            denseAtMost_.push_back(below + count.count);
        } else {
            // Values outside the small range are kept one by one, as often as they occurred;
            // ascending input leaves the list sorted, as the binary searches need.
            for (std::int64_t i = 0; i < count.count; ++i) {
                check.tick();
                kept_.push_back(count.gap);
            }
        }
    }
}

std::int64_t ValueCounts::total() const {
    return (denseAtMost_.empty() ? 0 : denseAtMost_.back()) +
           static_cast<std::int64_t>(kept_.size());
}

// A negative value would index before the totals, so it is answered from the kept list alone. A
// value beyond the last index is brought down to it, where the total covers every value counted in
// place.
std::int64_t ValueCounts::countAtMost(std::int64_t value) const {
    const auto keptAtMost = std::upper_bound(kept_.begin(), kept_.end(), value) - kept_.begin();
    if (value < 0 || denseAtMost_.empty()) {
        return keptAtMost;
    }
    const auto denseEnd = static_cast<std::int64_t>(denseAtMost_.size());
    return keptAtMost + denseAtMost_[std::min(value, denseEnd - 1)];
}

// n counts from 1; point() makes sure of that, and 0 would read before the list. Returns nothing
// when there are fewer than n values.
std::optional<std::int64_t> ValueCounts::nthSmallest(std::int64_t n) const {
    // Kept values below 0, the values counted in place, the kept values above them.
    const auto keptBelowZero = std::lower_bound(kept_.begin(), kept_.end(), 0) - kept_.begin();
    if (n <= keptBelowZero) {
        return kept_[n - 1];
    }
    n -= keptBelowZero;
    const std::int64_t dense = denseAtMost_.empty() ? 0 : denseAtMost_.back();
    if (n <= dense) {
        // The first index whose running total reaches n is the value itself. With totals 0, 0, 3,
        // 3, 4 the 3rd smallest is 2 and the 4th is 4; values that never occurred are passed over
        // because their total equals the one before.
        return std::lower_bound(denseAtMost_.begin(), denseAtMost_.end(), n) - denseAtMost_.begin();
    }
    n -= dense;
    if (keptBelowZero + n > static_cast<std::int64_t>(kept_.size())) {
        return std::nullopt;
    }
    return kept_[keptBelowZero + n - 1];
}

std::optional<std::int64_t> ValueCounts::point(Permille level, std::int64_t base) const {
    // The count that reaches level thousandths of the base, at least the first value.
    const std::int64_t needed = std::max<std::int64_t>((level * base + 999) / 1000, 1);
    return nthSmallest(needed);
}

// Hands each value to the visitor with its count, kept values first, so the order is not ascending
// overall. Counts are recovered as differences of neighbouring totals and may be 0.
template <class Visit>
void ValueCounts::forEachValue(Visit visit) const {
    for (const std::int32_t value : kept_) {
        visit(static_cast<long double>(value), 1.0L);
    }
    std::int64_t previous = 0;
    for (std::size_t value = 0; value < denseAtMost_.size(); ++value) {
        visit(static_cast<long double>(value),
              static_cast<long double>(denseAtMost_[value] - previous));
        previous = denseAtMost_[value];
    }
}

long double ValueCounts::mean() const {
    if (total() == 0) {
        return 0.0L;
    }
    long double sum = 0;
    forEachValue([&](long double value, long double count) { sum += value * count; });
    return sum / static_cast<long double>(total());
}

// Goes over the values twice, for the mean and then for the squared distances. The values 2, 2, 2
// and 4 have mean 2.5 and a squared sum of 3, so the result is the root of 3 / 4.
long double ValueCounts::standardDeviation() const {
    if (total() == 0) {
        return 0.0L;
    }
    const long double center = mean();
    long double sum = 0;
    forEachValue([&](long double value, long double count) {
        sum += (value - center) * (value - center) * count;
    });
    return std::sqrt(sum / static_cast<long double>(total()));
}

// Chooses the form once, from the largest possible value and the number expected. A largest value
// of 100000 is counted in place when 1000000 values are expected, as a quarter of them is 250000,
// but kept singly when 1000 are.
ValueCountsBuilder::ValueCountsBuilder(std::int64_t largestValue, std::int64_t expectedValues) {
    if (largestValue >= 0 && largestValue < std::max(smallValueRange, expectedValues / 4)) {
        dense_.assignZeros(largestValue + 1);
    } else {
        kept_.reserve(expectedValues);
    }
}

// Relies on both builders having the same form and size: the other's counts are read up to this
// one's size. The order of the kept values does not matter before finish() sorts them.
void ValueCountsBuilder::merge(const ValueCountsBuilder& other) {
    for (std::size_t value = 0; value < dense_.size(); ++value) {
        dense_[value] += other.dense_[value];
    }
    for (const std::int32_t value : other.kept_) {
        kept_.push_back(value);
    }
}

// Uses the builder up, since its storage is moved into the result. Counts 0, 0, 3, 0, 1 become
// totals 0, 0, 3, 3, 4 in place.
ValueCounts ValueCountsBuilder::finish(const std::stop_token& stop) {
    sortStoppably(std::span<std::int32_t>(kept_.data(), kept_.size()), stop);
    std::int64_t running = 0;
    for (std::int64_t& count : dense_) {
        running += count;
        count = running;
    }
    ValueCounts counts;
    counts.denseAtMost_ = std::move(dense_);
    counts.kept_ = std::move(kept_);
    return counts;
}

TrialTally tallyTrials(const WinHistory& history, const PlayedTrials& trials,
                       std::stop_token stop) {
    const std::int64_t longest = std::max(trials.full.spins, trials.cut.spins);
    const std::int64_t played = trials.count();
    const std::int32_t begun = history.trialsBegun();
    // Every trial begun holds its wins and one trailing entry.
    const std::int64_t wins = history.entryCount() - begun;
    // The wins of the cut trial are those of the last record begun; without a cut trial there are
    // none to set apart.
    const std::int64_t cutTrialWins =
        trials.cut.trials > 0 ? static_cast<std::int64_t>(history.record(begun - 1).size()) - 1 : 0;
    // Each share counts into tallies of its own, made alike so that they merge.
    const auto makeBuilders = [&] {
        // The pairs follow the order of the fields: the largest value, then the number of values
        // expected. The length of the longest trial bounds all of the first four, the number of
        // wins included.
        return TrialBuilders{{longest, played},
                             {longest, played},
                             {longest, played},
                             {longest, played},
                             {trials.full.spins, wins - cutTrialWins},
                             {trials.cut.spins, cutTrialWins}};
    };
    const int shares = history.entryCount() < splitFrom ? 1 : analysisThreads();
    // Shares of about as many entries each, cut between trials.
    std::vector<std::int32_t> firstTrials(static_cast<std::size_t>(shares) + 1, begun);
    // Share k takes the trials from entry k up to entry k + 1; the last entry was preset to the
    // number of trials begun. Equal neighbours simply make an empty share.
    firstTrials[0] = 0;
    for (int k = 1; k < shares; ++k) {
        firstTrials[static_cast<std::size_t>(k)] =
            history.firstRecordFrom(shareBegin(history.entryCount(), shares, k));
    }
    std::vector<TrialBuilders> builders;
    builders.reserve(static_cast<std::size_t>(shares));
    for (int k = 0; k < shares; ++k) {
        builders.push_back(makeBuilders());
    }
    // Each share writes only to its own builders, so the counting needs no lock; merging starts
    // once the shares have been run.
    forEachShare(shares, [&](int k) {
        tallyShare(history, trials, firstTrials[static_cast<std::size_t>(k)],
                   firstTrials[static_cast<std::size_t>(k) + 1],
                   builders[static_cast<std::size_t>(k)], stop);
    });
    TrialBuilders& all = builders.front();
    for (std::size_t k = 1; k < builders.size(); ++k) {
        throwIfStopped(stop);
        all.merge(builders[k]);
    }
    return {all.winsPerTrial.finish(stop),      all.trailingEntries.finish(stop),
            all.noWinTrialSpins.finish(stop),   all.firstWins.finish(stop),
            all.fullTrialWinSpins.finish(stop), all.cutTrialWinSpins.finish(stop)};
}

}  // namespace ruvenka

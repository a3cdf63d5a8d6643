#include "analysis/charts/GapTally.h"

#include <algorithm>

#include "jobs/JobCancelled.h"
#include "jobs/ParallelShares.h"
#include "jobs/StoppableSort.h"

namespace ruvenka {

namespace {

// Gaps below this are counted in place; the rare longer ones are collected and sorted.
constexpr std::int32_t denseGapLimit = 1 << 16;
// Neighbouring gaps are counted in different lanes, so that a stretch of equal gaps (at 1/2 most
// are 1 or 2) does not wait on the store of its own count.
constexpr int lanes = 4;
// The lanes count in 32 bits and are folded into the totals before any count could overflow.
constexpr std::int64_t foldEvery = std::int64_t{1} << 31;
// Histories smaller than this are not worth a second thread.
constexpr std::int64_t splitFrom = std::int64_t{1} << 20;

// One thread's share of the count.
class ShareCounter {
  public:
    ShareCounter() : laneCounts_(std::size_t{lanes} * denseGapLimit, 0) {}

    void count(std::span<const std::int32_t> gaps) {
        const std::int32_t* gap = gaps.data();
        const std::size_t size = gaps.size();
        std::uint32_t* counts = laneCounts_.data();
        std::size_t i = 0;
        for (; i + lanes <= size; i += lanes) {
            const auto g0 = static_cast<std::uint32_t>(gap[i]);
            const auto g1 = static_cast<std::uint32_t>(gap[i + 1]);
            const auto g2 = static_cast<std::uint32_t>(gap[i + 2]);
            const auto g3 = static_cast<std::uint32_t>(gap[i + 3]);
            // The range is a power of two: one test finds all four inside it.
            if ((g0 | g1 | g2 | g3) < static_cast<std::uint32_t>(denseGapLimit)) {
                ++counts[g0 * lanes];
                ++counts[g1 * lanes + 1];
                ++counts[g2 * lanes + 2];
                ++counts[g3 * lanes + 3];
            } else {
                addOneByOne(gaps.subspan(i, lanes));
            }
        }
        addOneByOne(gaps.subspan(i));
        sinceFold_ += static_cast<std::int64_t>(size);
        if (sinceFold_ >= foldEvery) {
            fold();
        }
    }

    // The lanes' counts into the totals, the lanes cleared.
    void fold() {
        totals_.resize(denseGapLimit, 0);
        for (std::size_t value = 0; value < denseGapLimit; ++value) {
            std::uint32_t* lane = &laneCounts_[value * lanes];
            totals_[value] += std::int64_t{lane[0]} + lane[1] + lane[2] + lane[3];
            std::fill(lane, lane + lanes, 0u);
        }
        sinceFold_ = 0;
    }

    const std::vector<std::int64_t>& totals() const { return totals_; }
    const std::vector<std::int32_t>& sparse() const { return sparse_; }

  private:
    // Out of line: the rare stretch with a long gap.
    [[gnu::noinline]] void addOneByOne(std::span<const std::int32_t> gaps) {
        for (const std::int32_t gap : gaps) {
            if (static_cast<std::uint32_t>(gap) < static_cast<std::uint32_t>(denseGapLimit)) {
                ++laneCounts_[static_cast<std::size_t>(gap) * lanes];
            } else {
                sparse_.push_back(gap);
            }
        }
    }

    std::vector<std::uint32_t> laneCounts_;
    std::vector<std::int64_t> totals_;
    std::vector<std::int32_t> sparse_;
    std::int64_t sinceFold_ = 0;
};

}  // namespace

GapTally::GapTally(const WinHistory& history, std::stop_token stop) {
    const std::int64_t entries = history.entryCount();
    const int shares = entries < splitFrom ? 1 : analysisThreads();
    std::vector<ShareCounter> counters(static_cast<std::size_t>(shares));
    forEachShare(shares, [&](int k) {
        ShareCounter& counter = counters[static_cast<std::size_t>(k)];
        const std::int64_t end = shareBegin(entries, shares, k + 1);
        for (std::int64_t block = shareBegin(entries, shares, k); block < end;
             block += itemsBetweenStopChecks) {
            throwIfStopped(stop);
            history.forEachGapRun(
                block, std::min(end, block + itemsBetweenStopChecks),
                [&counter](std::span<const std::int32_t> gaps) { counter.count(gaps); });
        }
        counter.fold();
    });

    std::vector<std::int64_t> dense(denseGapLimit, 0);
    std::vector<std::int32_t> sparse;
    for (const ShareCounter& counter : counters) {
        for (std::size_t value = 0; value < denseGapLimit; ++value) {
            dense[value] += counter.totals()[value];
        }
        sparse.insert(sparse.end(), counter.sparse().begin(), counter.sparse().end());
    }
    sortStoppably(sparse, stop);

    const auto add = [this](std::int32_t gap, std::int64_t count) {
        if (!counts_.empty() && counts_.back().gap == gap) {
            counts_.back().count += count;
        } else {
            counts_.push_back({gap, count});
        }
    };
    // Ascending order: the sparse gaps below the dense range (never valid, but never lost), the
    // dense range, then the long gaps.
    const auto firstLong = std::lower_bound(sparse.begin(), sparse.end(), denseGapLimit);
    for (auto it = sparse.begin(); it != sparse.end() && *it < 0; ++it) {
        add(*it, 1);
    }
    for (std::int32_t gap = 0; gap < denseGapLimit; ++gap) {
        if (dense[gap] > 0) {
            add(gap, dense[gap]);
        }
    }
    StopCheck check(stop);
    for (auto it = firstLong; it != sparse.end(); ++it) {
        add(*it, 1);
        check.tick();
    }
}

}  // namespace ruvenka

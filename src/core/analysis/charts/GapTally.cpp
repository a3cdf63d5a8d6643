#include "analysis/charts/GapTally.h"

#include <algorithm>

namespace ruvenka {

namespace {

// Gaps below this are counted in place; the rare longer ones are collected and sorted.
constexpr std::int32_t denseGapLimit = 1 << 16;

}  // namespace

GapTally::GapTally(const WinHistory& history) {
    std::vector<std::int64_t> dense(denseGapLimit, 0);
    std::vector<std::int32_t> sparse;
    for (std::int32_t trial = 0; trial < history.trialsBegun(); ++trial) {
        const TrialRecord record = history.record(trial);
        if (record.size() < 2) {
            continue;
        }
        for (const std::int32_t gap : record.first(record.size() - 1)) {
            if (static_cast<std::uint32_t>(gap) < static_cast<std::uint32_t>(denseGapLimit)) {
                ++dense[gap];
            } else {
                sparse.push_back(gap);
            }
        }
    }

    std::sort(sparse.begin(), sparse.end());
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
    for (auto it = firstLong; it != sparse.end(); ++it) {
        add(*it, 1);
    }
}

}  // namespace ruvenka

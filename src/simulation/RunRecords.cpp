/*
 * Keeps a run's trials in one flat list of entries, with ends_ marking where each trial's part
 * stops, so record() needs only a pointer and a length. A writer calls reset(), then for each
 * trial beginRecord(), appendGap() as often as needed and closeRecord(). Room is reserved ahead,
 * and running out of it comes back as false.
 */
#include "simulation/RunRecords.h"

#include <algorithm>
#include <new>

namespace ruvenka {

void WinHistory::clear() {
    trialCount_ = 0;
    entries_ = {};
    ends_ = {};
}

bool WinHistory::reset(std::int32_t trialCount) {
    clear();
    try {
        ends_.reserve(static_cast<std::size_t>(std::max(trialCount, 0)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    trialCount_ = std::max(trialCount, 0);
    return true;
}

TrialRecord WinHistory::record(std::int32_t trial) const {
    if (trial < 0 || trial >= trialsBegun()) {
        return {};
    }
    const std::int64_t begin = trial == 0 ? 0 : ends_[trial - 1];
    return TrialRecord(entries_.data() + begin, static_cast<std::size_t>(ends_[trial] - begin));
}

// A negative entryLimit_ means no limit. Growth doubles the capacity, at least to 1024: at 1024, a
// need of 1025 asks for 2048, or for 1500 under a limit of 1500. If that allocation fails, the
// exact need is tried before giving up.
bool WinHistory::reserveEntries(std::int64_t needed) {
    if (needed <= static_cast<std::int64_t>(entries_.capacity())) {
        return true;
    }
    if (entryLimit_ >= 0 && needed > entryLimit_) {
        return false;
    }
    const std::int64_t doubled = std::max<std::int64_t>(2 * entries_.capacity(), 1024);
    const std::int64_t wanted = entryLimit_ >= 0 ? std::min(doubled, entryLimit_) : doubled;
    try {
        entries_.reserve(static_cast<std::size_t>(std::max(wanted, needed)));
        return true;
    } catch (const std::bad_alloc&) {
    }
    try {
        entries_.reserve(static_cast<std::size_t>(needed));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WinHistory::beginRecord() {
    // The trailing entry's room is taken now, so that closing a record can never fail.
    if (trialsBegun() >= trialCount_ || !reserveEntries(entryCount() + 1)) {
        return false;
    }
    // Until closeRecord() moves this end, the open record reads as empty.
    ends_.push_back(entryCount());
    return true;
}

bool WinHistory::appendGap(std::int32_t gap) {
    // One place for this gap and one kept for the trailing entry.
    if (!reserveEntries(entryCount() + 2)) {
        return false;
    }
    entries_.push_back(gap);
    return true;
}

void WinHistory::closeRecord(std::int32_t trailingEntry) {
    entries_.push_back(trailingEntry);
    ends_.back() = entryCount();
}

void RunStatistics::clearExceptFewestWins() {
    const std::int32_t keptFewestWins = fewestWins;
    *this = RunStatistics{};
    fewestWins = keptFewestWins;
}

}  // namespace ruvenka

/*
 * Stores a run's gap records in two buffers, one of entries and one of 64-bit record ends, and
 * finishes the run's totals. The counters tell how much of each buffer is valid. A run calls
 * reset(), then for each trial beginRecord(), appendGap() for each win and closeRecord(); an
 * engine that plays ahead calls makeRoom() and then appends in bulk. Growth and the entry cap are
 * both handled in reserveEntries(), which the closing and bulk writes rely on having been asked
 * beforehand.
 */
#include "simulation/RunRecords.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace ruvenka {

WinHistory::WinHistory(const WinHistory& other) {
    *this = other;
}

WinHistory& WinHistory::operator=(const WinHistory& other) {
    if (this == &other) {
        return *this;
    }
    const auto entryBytes = static_cast<std::size_t>(other.entryCount_) * sizeof(std::int32_t);
    const auto endBytes = static_cast<std::size_t>(other.trialCount_) * sizeof(std::int64_t);
    // Filled apart from the members, so that a failed allocation throws with this history
    // unchanged.
    PageBuffer entries;
    PageBuffer ends;
    if (!entries.reserve(entryBytes) || !ends.reserve(endBytes)) {
        throw std::bad_alloc();
    }
    if (entryBytes > 0) {
        std::memcpy(entries.data(), other.entries_.data(), entryBytes);
    }
    // The index has room for every trial, but only the ends of trials that began have been
    // written.
    if (other.trialsBegun_ > 0) {
        std::memcpy(ends.data(), other.ends_.data(),
                    static_cast<std::size_t>(other.trialsBegun_) * sizeof(std::int64_t));
    }
    entries_ = std::move(entries);
    ends_ = std::move(ends);
    trialCount_ = other.trialCount_;
    trialsBegun_ = other.trialsBegun_;
    entryCount_ = other.entryCount_;
    entryLimit_ = other.entryLimit_;
    return *this;
}

WinHistory::WinHistory(WinHistory&& other) noexcept {
    *this = std::move(other);
}

WinHistory& WinHistory::operator=(WinHistory&& other) noexcept {
    if (this != &other) {
        entries_ = std::move(other.entries_);
        ends_ = std::move(other.ends_);
        // The source's counters go to zero with its buffers, so it reads as a history without
        // records. Its entry cap stays.
        trialCount_ = std::exchange(other.trialCount_, 0);
        trialsBegun_ = std::exchange(other.trialsBegun_, 0);
        entryCount_ = std::exchange(other.entryCount_, 0);
        entryLimit_ = other.entryLimit_;
    }
    return *this;
}

// The entry cap is kept, so one set before reset() still holds for the run.
void WinHistory::clear() {
    trialCount_ = 0;
    trialsBegun_ = 0;
    entryCount_ = 0;
    entries_.release();
    ends_.release();
}

bool WinHistory::reset(std::int32_t trialCount) {
    clear();
    const std::int32_t records = std::max(trialCount, 0);
    if (!ends_.reserve(static_cast<std::size_t>(records) * sizeof(std::int64_t))) {
        return false;
    }
    // Set only once the index has its room; after a failure size() stays 0 and beginRecord()
    // refuses.
    trialCount_ = records;
    return true;
}

// With ends 3, 5 and 9, entry 4 finds the end 5 at index 1 and gives record 2, which starts at 5.
// Entry 7 lies in the last record, so the result is 3, trialsBegun().
std::int32_t WinHistory::firstRecordFrom(std::int64_t entry) const {
    if (entry <= 0) {
        return 0;
    }
    // Record t starts where record t - 1 ends.
    const std::int64_t* previousEnd = std::lower_bound(ends(), ends() + trialsBegun_, entry);
    return std::min(static_cast<std::int32_t>(previousEnd - ends()) + 1, trialsBegun_);
}

TrialRecord WinHistory::record(std::int32_t trial) const {
    if (trial < 0 || trial >= trialsBegun_) {
        return {};
    }
    // A record still open has its own start as its end, so it reads as empty until closeRecord().
    const std::int64_t begin = trial == 0 ? 0 : ends()[trial - 1];
    return TrialRecord(entries() + begin, static_cast<std::size_t>(ends()[trial] - begin));
}

bool WinHistory::reserveEntries(std::int64_t needed) {
    // The cap comes first: the pages may hold more entries than it allows.
    if (entryLimit_ >= 0 && needed > entryLimit_) {
        return false;
    }
    const auto capacity = static_cast<std::int64_t>(entries_.capacity() / sizeof(std::int32_t));
    if (needed <= capacity) {
        return true;
    }
    // Doubling keeps growth rare, and the cap trims it: from 1,024 entries under a cap of 1,500 it
    // asks for 1,500. If that much cannot be had, the bare need is tried before giving up.
    const std::int64_t doubled = std::max<std::int64_t>(2 * capacity, 1024);
    const std::int64_t wanted = entryLimit_ >= 0 ? std::min(doubled, entryLimit_) : doubled;
    const auto bytes = [](std::int64_t count) {
        return static_cast<std::size_t>(count) * sizeof(std::int32_t);
    };
    return entries_.reserve(bytes(std::max(wanted, needed))) || entries_.reserve(bytes(needed));
}

bool WinHistory::beginRecord() {
    // The trailing entry's room is taken now, so that closing a record can never fail.
    if (trialsBegun_ >= trialCount_ || !reserveEntries(entryCount_ + 1)) {
        return false;
    }
    // A provisional end equal to the record's start, which closeRecord() moves past the trailing
    // entry.
    ends()[trialsBegun_++] = entryCount_;
    return true;
}

bool WinHistory::appendGap(std::int32_t gap) {
    // Room for this gap and for the trailing entry. Under a cap of 10 with 9 entries held the gap
    // is refused, and the tenth place still closes the record.
    if (!reserveEntries(entryCount_ + 2)) {
        return false;
    }
    entries()[entryCount_++] = gap;
    return true;
}

// Needs an open record. It checks no room, since beginRecord() and appendGap() left one entry
// free.
void WinHistory::closeRecord(std::int32_t trailingEntry) {
    entries()[entryCount_++] = trailingEntry;
    ends()[trialsBegun_ - 1] = entryCount_;
}

// The caller must have made room for the entries and must not pass the trial count given to
// reset(); neither is checked here.
void WinHistory::appendRecords(const std::int32_t* recordEntries, const std::int32_t* recordEnds,
                               std::int32_t records) {
    if (records <= 0) {
        return;
    }
    const std::int32_t count = recordEnds[records - 1];
    std::memcpy(entries() + entryCount_, recordEntries,
                static_cast<std::size_t>(count) * sizeof(std::int32_t));
    std::int64_t* end = ends() + trialsBegun_;
    for (std::int32_t r = 0; r < records; ++r) {
        // The given ends count from the start of the block: 3 and 5 after 100 entries become 103
        // and 105.
        end[r] = entryCount_ + recordEnds[r];
    }
    trialsBegun_ += records;
    entryCount_ += count;
}

// The gaps belong to the open record, whose end stays put until closeRecord(). The room made
// beforehand must include its trailing entry.
void WinHistory::appendGaps(const std::int32_t* gaps, std::int64_t count) {
    if (count <= 0) {
        return;
    }
    std::memcpy(entries() + entryCount_, gaps, static_cast<std::size_t>(count) * sizeof(gaps[0]));
    entryCount_ += count;
}

std::span<std::byte> WinHistory::spareStorage() {
    const auto used = static_cast<std::size_t>(entryCount_) * sizeof(std::int32_t);
    return {entries_.data() + used, entries_.capacity() - used};
}

void RunStatistics::clearExceptFewestWins() {
    const std::int32_t keptFewestWins = fewestWins;
    *this = RunStatistics{};
    fewestWins = keptFewestWins;
}

// Call it after the last recordTrial(): once the starting INT32_MAX has become 0, no later trial
// could lower fewestWins.
void RunStatistics::settleRun(std::int64_t runSpins) {
    if (fewestWins == INT32_MAX) {
        fewestWins = 0;
    }
    totalSpins = runSpins;
}

}  // namespace ruvenka

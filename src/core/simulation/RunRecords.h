#pragma once
// The three records of a run, one instance each for the whole process: the inputs
// (RunSettings), every trial's gaps between wins (WinHistory of TrialRecords) and the running
// totals (RunStatistics). The engine fills them; the result views only read them after it ends.
//
// A trial with W wins has a record of W + 1 entries: the gap of each win (spins since the
// previous win of the trial, the winning spin included) and a trailing entry, the spins after the
// last win. Trials that never began (a stopped run) have empty records, always after the ones that
// began.

#include <algorithm>
#include <cstdint>
#include <span>

#include "simulation/PageBuffer.h"

namespace ruvenka {

struct RunSettings {
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    std::int32_t spinsPerTrial = 0;
    std::int32_t trialCount = 0;
};

// A view of one trial's entries inside WinHistory.
using TrialRecord = std::span<const std::int32_t>;

// All entries of all records in one flat array (4 bytes an entry) with the end of each record
// that began (8 bytes a trial). Records are appended to in trial order, never rewritten. The
// arrays live in PageBuffers, so that they grow without copying and big ones get huge pages.
class WinHistory {
  public:
    WinHistory() = default;
    WinHistory(const WinHistory& other);
    WinHistory& operator=(const WinHistory& other);
    WinHistory(WinHistory&& other) noexcept;
    WinHistory& operator=(WinHistory&& other) noexcept;

    // No records at all.
    void clear();
    // trialCount empty records. False when memory for the record index cannot be had; the
    // history then has no records.
    bool reset(std::int32_t trialCount);

    std::int32_t size() const { return trialCount_; }
    std::int32_t trialsBegun() const { return trialsBegun_; }
    TrialRecord record(std::int32_t trial) const;
    std::int64_t entryCount() const { return entryCount_; }
    // The first record begun that starts at entry position `entry` (in the flat array) or after
    // it; trialsBegun() when none does. For passes split between threads at whole records.
    std::int32_t firstRecordFrom(std::int64_t entry) const;

    // Visits the gaps (every entry but the records' trailing ones) among the entries from `begin`
    // up to `end` (entry positions in the flat array), in order, as runs of consecutive gaps: so
    // that a pass over the gaps can be cut anywhere, within a record too, and split between
    // threads.
    template <class Visit>
    void forEachGapRun(std::int64_t begin, std::int64_t end, Visit visit) const;

    // Caps the number of entries the history may hold, so that a run ends cleanly instead of
    // exhausting the machine's memory. Negative means no cap.
    void setEntryLimit(std::int64_t limit) { entryLimit_ = limit; }

    // Writing, for the run engines only. Each returns false when memory cannot be had; the
    // records stay a valid prefix and the room for the open record's trailing entry is kept.
    bool beginRecord();
    bool appendGap(std::int32_t gap);
    void closeRecord(std::int32_t trailingEntry);

    // Bulk writing for an engine that plays ahead. makeRoom(n) is true when n more entries fit
    // under the cap and in memory; appending a record's whole entries (its trailing entry
    // included), or gaps plus the open record's trailing entry, is then the same as appending
    // them one by one.
    bool makeRoom(std::int64_t count) { return reserveEntries(entryCount_ + count); }
    // `records` whole records held back to back in `entries`; record r ends at recordEnds[r].
    void appendRecords(const std::int32_t* entries, const std::int32_t* recordEnds,
                       std::int32_t records);
    void appendGaps(const std::int32_t* gaps, std::int64_t count);
    // The room reserved past the last entry. An engine may have another thread fault its pages
    // in ahead of the writes; the span goes stale when the history grows.
    std::span<std::byte> spareStorage();

  private:
    bool reserveEntries(std::int64_t needed);
    std::int32_t* entries() { return reinterpret_cast<std::int32_t*>(entries_.data()); }
    const std::int32_t* entries() const {
        return reinterpret_cast<const std::int32_t*>(entries_.data());
    }
    std::int64_t* ends() { return reinterpret_cast<std::int64_t*>(ends_.data()); }
    const std::int64_t* ends() const { return reinterpret_cast<const std::int64_t*>(ends_.data()); }

    std::int32_t trialCount_ = 0;
    std::int32_t trialsBegun_ = 0;
    std::int64_t entryCount_ = 0;
    std::int64_t entryLimit_ = -1;
    PageBuffer entries_;
    PageBuffer ends_;
};

template <class Visit>
void WinHistory::forEachGapRun(std::int64_t begin, std::int64_t end, Visit visit) const {
    end = std::min(end, entryCount_);
    if (begin >= end || trialsBegun_ == 0) {
        return;
    }
    // The first record that ends after `begin`.
    const std::int64_t* recordEnd = std::upper_bound(ends(), ends() + trialsBegun_, begin);
    for (; recordEnd != ends() + trialsBegun_ && begin < end; ++recordEnd) {
        const std::int64_t gapsEnd = std::min(*recordEnd - 1, end);
        if (begin < gapsEnd) {
            visit(std::span<const std::int32_t>(entries() + begin,
                                                static_cast<std::size_t>(gapsEnd - begin)));
        }
        begin = *recordEnd;
    }
}

// What a trial adds to the statistics, taken once its record is closed (a stopped trial's too).
struct TrialSummary {
    std::int32_t wins = 0;
    // The first win's gap; read only when there are wins.
    std::int32_t firstGap = 0;
    // The smallest gap of a win (INT32_MAX without one); the largest entry, trailing one included.
    std::int32_t smallestGap = INT32_MAX;
    std::int32_t largestEntry = 0;
};

// The run's totals. Every engine fills them the same way: beginRun(), then recordTrial() for each
// trial that began, in trial order, then settleRun(). All figures but fewestWins are expected
// cleared before the run (clearExceptFewestWins).
struct RunStatistics {
    // 64-bit so that runs past 2^31 spins or wins in all are counted exactly.
    std::int64_t totalSpins = 0;
    std::int64_t totalWins = 0;
    std::int32_t shortestGap = 0;
    std::int32_t longestGap = 0;
    std::int32_t slowestFirstWin = 0;
    std::int32_t fastestFirstWin = 0;
    std::int32_t mostWins = 0;
    std::int32_t mostWinsTrial = 0;
    std::int32_t noHitTrials = 0;
    std::int32_t fewestWins = 0;

    // Zeroes every figure but fewestWins, which each run sets when it begins.
    void clearExceptFewestWins();

    // No trial has won yet: fewestWins starts above any count.
    void beginRun() { fewestWins = INT32_MAX; }
    // Adds trial `trial` (from 0). Inline: the fast engine records thousands of trials for each
    // unit it commits.
    void recordTrial(std::int32_t trial, const TrialSummary& summary) {
        totalWins += summary.wins;
        longestGap = std::max(longestGap, summary.largestEntry);
        if (summary.wins > 0) {
            shortestGap =
                shortestGap <= 0 ? summary.smallestGap : std::min(shortestGap, summary.smallestGap);
            slowestFirstWin = std::max(slowestFirstWin, summary.firstGap);
            fastestFirstWin = fastestFirstWin <= 0 ? summary.firstGap
                                                   : std::min(fastestFirstWin, summary.firstGap);
        }
        if (summary.wins > mostWins) {
            mostWins = summary.wins;
            mostWinsTrial = trial;
        }
        if (summary.wins > 0 && summary.wins < fewestWins) {
            fewestWins = summary.wins;
        }
        if (summary.wins == 0) {
            ++noHitTrials;
        }
    }
    // The run's end: its spins, and the fewest-wins rule: the fewest wins of the trials that won
    // at least once (1 and 2 included), 0 when no trial won.
    void settleRun(std::int64_t runSpins);

    bool operator==(const RunStatistics&) const = default;
};

// The process's records, owned by main() and handed to the main window.
struct RunRecords {
    RunSettings settings;
    WinHistory history;
    RunStatistics statistics;
    // The generator state the run was played from: with the settings, it plays the run again.
    std::uint32_t seed = 0;
};

}  // namespace ruvenka

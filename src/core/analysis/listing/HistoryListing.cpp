#include "analysis/listing/HistoryListing.h"

#include <algorithm>
#include <numeric>

#include "jobs/JobCancelled.h"
#include "jobs/ParallelShares.h"
#include "numbers/NumberFormat.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

namespace {

// Lines of one listing: whole trial blocks until the list holds more than `limit` lines, and
// never more than twice the limit plus the line that says a block was cut.
class BlockListing {
  public:
    BlockListing(const WinHistory& history, std::int64_t limit, std::stop_token stop)
        : limit_(limit), hardCap_(2 * limit), check_(std::move(stop)) {
        const std::int64_t wholeHistory =
            history.entryCount() + 2 * std::int64_t{history.trialsBegun()};
        // Room for the line of a cut block and the line of the days left out.
        lines_.reserve(static_cast<std::size_t>(std::min(wholeHistory, hardCap_ + 2)));
    }

    // Returns the number of the record's entries listed: fewer than all when the block was cut.
    std::size_t addBlock(std::int32_t trial, TrialRecord record) {
        lines_.push_back("<試行　" + std::to_string(std::int64_t{trial} + 1) + "回目>[" +
                         std::to_string(record.size() - 1) + "]");
        for (std::size_t i = 0; i < record.size(); ++i) {
            // A line costs some tens of nanoseconds.
            check_.tick(16);
            if (static_cast<std::int64_t>(lines_.size()) >= hardCap_) {
                lines_.push_back("（以下" + std::to_string(record.size() - i) +
                                 "行を省略しました）");
                return i;
            }
            const std::string entry = plainWholeNumber(record[i]);
            lines_.push_back(i + 1 < record.size() ? entry : "(" + entry + ")");
        }
        return record.size();
    }

    bool full() const { return static_cast<std::int64_t>(lines_.size()) > limit_; }
    std::size_t lineCount() const { return lines_.size(); }
    void addLine(std::string line) { lines_.push_back(std::move(line)); }
    std::vector<std::string> take() { return std::move(lines_); }
    // For a walk over entries that are not listed.
    void tick() { check_.tick(); }

  private:
    std::int64_t limit_;
    std::int64_t hardCap_;
    StopCheck check_;
    std::vector<std::string> lines_;
};

// Both bounds inclusive; a lower bound above the upper one matches nothing.
struct FilterBounds {
    std::int64_t lower = 0;
    std::int64_t upper = 0;

    bool contain(std::int64_t value) const { return lower <= value && value <= upper; }
    // The entries of `entries` within the bounds, in a loop the compiler vectorises.
    std::int64_t countWithin(TrialRecord entries) const {
        return std::count_if(entries.begin(), entries.end(),
                             [this](std::int32_t entry) { return contain(entry); });
    }
};

// The matches of trials [first, history.trialsBegun()), the trials split between the cores.
std::int64_t matchesFrom(const WinHistory& history, HistoryFilterMode mode, FilterBounds bounds,
                         std::int32_t first, const std::stop_token& stop) {
    const std::int64_t trials = history.trialsBegun() - first;
    if (trials <= 0 || bounds.lower > bounds.upper) {
        return 0;
    }
    const int shares = static_cast<int>(std::min<std::int64_t>(analysisThreads(), trials));
    std::vector<std::int64_t> counts(static_cast<std::size_t>(shares));
    forEachShare(shares, [&](int k) {
        StopCheck check(stop);
        std::int64_t count = 0;
        const auto end = static_cast<std::int32_t>(first + shareBegin(trials, shares, k + 1));
        for (auto trial = static_cast<std::int32_t>(first + shareBegin(trials, shares, k));
             trial < end; ++trial) {
            const TrialRecord record = history.record(trial);
            if (mode == HistoryFilterMode::winCount) {
                check.tick();
                count += bounds.contain(static_cast<std::int64_t>(record.size()) - 1) ? 1 : 0;
                continue;
            }
            // In slices, so that one day of many wins still checks the token in time.
            for (std::size_t at = 0; at < record.size();
                 at += static_cast<std::size_t>(itemsBetweenStopChecks)) {
                const TrialRecord slice = record.subspan(
                    at,
                    std::min(record.size() - at, static_cast<std::size_t>(itemsBetweenStopChecks)));
                check.tick(static_cast<std::int64_t>(slice.size()));
                count += bounds.countWithin(slice);
            }
        }
        counts[static_cast<std::size_t>(k)] = count;
    });
    return std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
}

}  // namespace

std::vector<std::string> fullHistoryListing(const WinHistory& history,
                                            std::string_view groupSeparator, std::stop_token stop) {
    BlockListing listing(history, fullListLineLimit, std::move(stop));
    // Only trials that began have entries; the rest of a stopped run is not listed.
    std::int32_t trial = 0;
    for (; trial < history.trialsBegun() && !listing.full(); ++trial) {
        listing.addBlock(trial, history.record(trial));
    }
    if (const std::int32_t leftOut = history.trialsBegun() - trial; leftOut > 0) {
        listing.addLine("（以下 " + groupedWholeNumber(leftOut, groupSeparator) +
                        "日分は表示していません。絞込みで表示できます）");
    }
    return listing.take();
}

FilteredHistory filteredHistoryListing(const WinHistory& history, HistoryFilterMode mode,
                                       std::string_view lowerText, std::string_view upperText,
                                       std::string_view groupSeparator, std::stop_token stop) {
    const FilterBounds bounds{textToInteger(lowerText, 0), textToInteger(upperText, 2147483646)};
    BlockListing listing(history, filterLineLimit, stop);
    FilteredHistory filtered;
    std::int64_t listed = 0;
    // Matches of the trial the list filled up in, after the last one listed.
    std::int64_t unlistedInTrial = 0;
    std::int32_t trial = 0;
    for (; trial < history.trialsBegun() && !listing.full(); ++trial) {
        listing.tick();
        const TrialRecord record = history.record(trial);
        if (mode == HistoryFilterMode::winCount) {
            if (bounds.contain(static_cast<std::int64_t>(record.size()) - 1)) {
                filtered.matchedLines.push_back(listing.lineCount());
                listing.addBlock(trial, record);
                ++listed;
            }
            continue;
        }
        // Gap mode: the block once for every entry within the bounds, the trailing one included.
        for (std::size_t i = 0; i < record.size(); ++i) {
            listing.tick();
            if (!bounds.contain(record[i])) {
                continue;
            }
            if (listing.full()) {
                unlistedInTrial = bounds.countWithin(record.subspan(i));
                break;
            }
            const std::size_t header = listing.lineCount();
            if (i < listing.addBlock(trial, record)) {
                filtered.matchedLines.push_back(header + 1 + i);
            }
            ++listed;
        }
    }
    const std::int64_t unlisted = unlistedInTrial + matchesFrom(history, mode, bounds, trial, stop);
    if (unlisted > 0) {
        listing.addLine(std::string(unlistedMatchesBefore) +
                        groupedWholeNumber(unlisted, groupSeparator) +
                        std::string(unlistedMatchesAfter));
    }
    filtered.lines = listing.take();
    filtered.matchCount = listed + unlisted;
    filtered.matchCountText = plainWholeNumber(filtered.matchCount);
    return filtered;
}

}  // namespace ruvenka

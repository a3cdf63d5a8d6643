#include "analysis/listing/HistoryListing.h"

#include <algorithm>

#include "jobs/JobCancelled.h"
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

    void addBlock(std::int32_t trial, TrialRecord record) {
        lines_.push_back("<試行　" + std::to_string(std::int64_t{trial} + 1) + "回目>[" +
                         std::to_string(record.size() - 1) + "]");
        for (std::size_t i = 0; i < record.size(); ++i) {
            // A line costs some tens of nanoseconds.
            check_.tick(16);
            if (static_cast<std::int64_t>(lines_.size()) >= hardCap_) {
                lines_.push_back("（以下" + std::to_string(record.size() - i) +
                                 "行を省略しました）");
                return;
            }
            const std::string entry = plainWholeNumber(record[i]);
            lines_.push_back(i + 1 < record.size() ? entry : "(" + entry + ")");
        }
    }

    bool full() const { return static_cast<std::int64_t>(lines_.size()) > limit_; }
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
                                       std::stop_token stop) {
    const std::int32_t lower = textToInteger(lowerText, 0);
    const std::int32_t upper = textToInteger(upperText, 2147483646);
    BlockListing listing(history, filterLineLimit, std::move(stop));
    std::int64_t matches = 0;
    for (std::int32_t trial = 0; trial < history.trialsBegun() && !listing.full(); ++trial) {
        listing.tick();
        const TrialRecord record = history.record(trial);
        if (mode == HistoryFilterMode::winCount) {
            const auto wins = static_cast<std::int64_t>(record.size()) - 1;
            if (lower <= wins && wins <= upper) {
                listing.addBlock(trial, record);
                ++matches;
            }
            continue;
        }
        // Gap mode: the block once for every entry within the bounds, the trailing one included.
        for (std::size_t i = 0; i < record.size() && !listing.full(); ++i) {
            listing.tick();
            if (lower <= record[i] && record[i] <= upper) {
                listing.addBlock(trial, record);
                ++matches;
            }
        }
    }
    return {listing.take(), matches, plainWholeNumber(matches)};
}

}  // namespace ruvenka

// The history filter (and the full list) against a brute-force count over a small history: the
// blocks listed are exactly the matches in order, each complete, until the first that takes the
// list past its limit, and a last line says how many matches are left out; the count is that of
// every match and its caption agrees; a block so long that it would pass twice
// the limit is cut with a line saying how many lines were left out; a full list that stops before
// the last trial ends with a line saying how many days it leaves out.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "analysis/listing/HistoryListing.h"
#include "support/HandMadeHistory.h"

using namespace ruvenka;
using namespace ruvenka::fuzz;

namespace {

using testing::Entries;

// Up to 40 trials; most with a few wins of any gap, some with thousands of equal gaps, so that
// both limits and the cut of a long block in the filter are within reach of small inputs. Equal
// gaps stop at 50000 in all, enough to pass the full list's limit. The trials left over are the
// empty records of a stopped run.
struct FuzzedHistory {
    std::vector<Entries> records;
    std::int32_t unplayed = 0;
    WinHistory history;

    explicit FuzzedHistory(ByteReader& input) {
        const auto trials = input.inRange(0, 40);
        unplayed = static_cast<std::int32_t>(input.inRange(0, 3));
        std::int64_t gaps = 0;
        for (std::int64_t t = 0; t < trials; ++t) {
            Entries entries;
            const std::uint8_t kind = input.byte();
            const std::int32_t largest = (kind & 2) != 0 ? INT32_MAX : 1000;
            if ((kind & 1) == 0) {
                const auto wins = input.inRange(0, 200);
                for (std::int64_t w = 0; w < wins; ++w) {
                    entries.push_back(static_cast<std::int32_t>(input.inRange(1, largest)));
                }
            } else {
                // Long blocks only when asked for, since they cost the most time.
                const std::int64_t length =
                    (kind & 4) != 0 ? input.inRange(0, 13000) : input.inRange(0, 255);
                // Short trials may already have taken the history past the cap.
                entries.assign(std::clamp<std::int64_t>(50000 - gaps, 0, length),
                               static_cast<std::int32_t>(input.inRange(1, largest)));
            }
            gaps += static_cast<std::int64_t>(entries.size());
            entries.push_back(static_cast<std::int32_t>(input.inRange(0, largest)));
            records.push_back(std::move(entries));
        }
        history = testing::historyOf(records, unplayed);
    }
};

// The lines the listing of the given trials must hold, worked out line by line.
std::vector<std::string> expectedLines(const std::vector<Entries>& records,
                                       const std::vector<std::size_t>& listed, std::int64_t limit) {
    std::vector<std::string> lines;
    for (const std::size_t trial : listed) {
        const Entries& entries = records[trial];
        lines.push_back("<試行　" + std::to_string(trial + 1) + "回目>[" +
                        std::to_string(entries.size() - 1) + "]");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (static_cast<std::int64_t>(lines.size()) == 2 * limit) {
                lines.push_back("（以下" + std::to_string(entries.size() - i) +
                                "行を省略しました）");
                break;
            }
            const std::string entry = std::to_string(entries[i]);
            lines.push_back(i + 1 < entries.size() ? entry : "(" + entry + ")");
        }
    }
    return lines;
}

// The blocks listed: each match in order, counting each whole block, until the list holds more
// than `limit` lines (every match, for a limit no list reaches).
std::vector<std::size_t> bruteForceMatches(const std::vector<Entries>& records,
                                           HistoryFilterMode mode, std::int64_t lower,
                                           std::int64_t upper, std::int64_t limit) {
    std::vector<std::size_t> listed;
    std::int64_t lines = 0;
    const auto matches = [&](std::int64_t x) { return lower <= x && x <= upper; };
    for (std::size_t trial = 0; trial < records.size(); ++trial) {
        const Entries& entries = records[trial];
        const auto blockLines = static_cast<std::int64_t>(entries.size()) + 1;
        std::int64_t times = 0;
        if (mode == HistoryFilterMode::winCount) {
            times = matches(static_cast<std::int64_t>(entries.size()) - 1) ? 1 : 0;
        } else {
            for (const std::int32_t entry : entries) {
                times += matches(entry) ? 1 : 0;
            }
        }
        for (std::int64_t k = 0; k < times; ++k) {
            if (lines > limit) {
                return listed;
            }
            listed.push_back(trial);
            lines = std::min(lines + blockLines, 2 * limit + 1);
        }
    }
    return listed;
}

// `value` grouped by ",".
std::string grouped(std::int64_t value) {
    std::string digits = std::to_string(value);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

// The last line of a full list that leaves `leftOut` trials out.
std::string leftOutLine(std::size_t leftOut) {
    return "（以下 " + grouped(static_cast<std::int64_t>(leftOut)) +
           "日分は表示していません。絞込みで表示できます）";
}

// closingLines: the lines a listing may add after twice its limit (the line of a cut block, and
// for the full list the line of the trials left out).
void checkListing(const std::vector<std::string>& actual, const std::vector<std::string>& expected,
                  std::int64_t limit, std::int64_t closingLines, const std::string& where) {
    if (actual != expected) {
        std::string details = where + ": expected " + std::to_string(expected.size()) +
                              " lines, got " + std::to_string(actual.size());
        for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
            if (actual[i] != expected[i]) {
                details += "; first difference at line " + std::to_string(i) + ": expected " +
                           quoted(expected[i]) + ", got " + quoted(actual[i]);
                break;
            }
        }
        fail("the listing holds exactly the blocks of the matches", details);
    }
    if (static_cast<std::int64_t>(actual.size()) > 2 * limit + closingLines) {
        fail("a listing stays within twice its limit and its closing lines", where);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    const std::uint8_t choices = input.byte();
    const auto mode = choices % 2 == 0 ? HistoryFilterMode::winCount : HistoryFilterMode::gap;
    // The full list costs the most lines; checking it on half the inputs keeps the pace up.
    const bool checkFullList = (choices & 2) != 0;
    const std::string lowerText = input.text(16);
    const std::string upperText = input.text(16);
    const FuzzedHistory fuzzed(input);
    const std::string where = std::string(mode == HistoryFilterMode::winCount ? "wins" : "gaps") +
                              " from " + quoted(lowerText) + " to " + quoted(upperText) + ", " +
                              std::to_string(fuzzed.records.size()) + " trials";

    const std::int64_t lower = referenceWholeNumber(lowerText).value_or(0);
    const std::int64_t upper = referenceWholeNumber(upperText).value_or(2147483646);
    const std::vector<std::size_t> listed =
        bruteForceMatches(fuzzed.records, mode, lower, upper, filterLineLimit);
    const auto count = static_cast<std::int64_t>(
        bruteForceMatches(fuzzed.records, mode, lower, upper, INT64_MAX / 4).size());
    const FilteredHistory filtered =
        filteredHistoryListing(fuzzed.history, mode, lowerText, upperText, ",");
    if (filtered.matchCount != count || filtered.matchCountText != std::to_string(count)) {
        fail("the count equals the brute-force count",
             where + ": expected " + std::to_string(count) + ", got " +
                 std::to_string(filtered.matchCount) + " shown as " +
                 quoted(filtered.matchCountText));
    }
    std::vector<std::string> expectedFilterList =
        expectedLines(fuzzed.records, listed, filterLineLimit);
    if (const auto unlisted = count - static_cast<std::int64_t>(listed.size()); unlisted > 0) {
        expectedFilterList.push_back("（以下 " + grouped(unlisted) +
                                     "件の該当は表示していません。範囲を狭めると表示できます）");
    }
    checkListing(filtered.lines, expectedFilterList, filterLineLimit, 2, "filter, " + where);

    if (!checkFullList) {
        return 0;
    }
    const std::vector<std::size_t> all = bruteForceMatches(
        fuzzed.records, HistoryFilterMode::winCount, 0, INT32_MAX, fullListLineLimit);
    std::vector<std::string> expectedFullList =
        expectedLines(fuzzed.records, all, fullListLineLimit);
    if (all.size() < fuzzed.records.size()) {
        expectedFullList.push_back(leftOutLine(fuzzed.records.size() - all.size()));
    }
    checkListing(fullHistoryListing(fuzzed.history, ","), expectedFullList, fullListLineLimit, 2,
                 "full list, " + where);
    return 0;
}

#pragma once
// The win history list (ListBox1) and its filter. A trial's block is its header
// "<試行　N回目>[W]", one line per gap and the trailing line "(T)". Listings stop after the first
// whole block that takes them past their limit; a block so large that it would take the list past
// twice its limit is cut there and a last line says how many lines were left out, so that no
// listing ever builds more than about twice its limit. Trials that never began (empty records
// after a stop) are not listed.

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/RunRecords.h"

namespace ruvenka {

inline constexpr std::int64_t fullListLineLimit = 40000;
inline constexpr std::int64_t filterLineLimit = 12000;

// Label42's caption before any filter and after Button6.
inline constexpr std::string_view matchCountCaption = "該当件数";

// The last line of a filtered list that stops before its last match, around the count of the
// matches it leaves out: "（以下 80件の該当は表示していません。範囲を狭めると表示できます）".
inline constexpr std::string_view unlistedMatchesBefore = "（以下 ";
inline constexpr std::string_view unlistedMatchesAfter =
    "件の該当は表示していません。範囲を狭めると表示できます）";

// FillHistoryList: every trial's block in trial order, up to the full-list limit. When that stops
// it before the last played trial, a last line says how many days are left out and that the
// filter shows them: "（以下 99,611日分は表示していません。絞込みで表示できます）", the count
// grouped with `groupSeparator`. Throws JobCancelled once `stop` is requested.
std::vector<std::string> fullHistoryListing(const WinHistory& history,
                                            std::string_view groupSeparator,
                                            std::stop_token stop = {});

enum class HistoryFilterMode {
    // RadioButton1 "当選回数": trials whose number of wins lies within the bounds.
    winCount,
    // RadioButton2 "当選間回転数": one block per entry (gaps and trailing entry) within them.
    gap,
};

struct FilteredHistory {
    std::vector<std::string> lines;
    // Every match of the whole history, listed or not.
    std::int64_t matchCount = 0;
    // Label42's caption: the match count as a plain number.
    std::string matchCountText;
    // The lines (indices into `lines`) that matched, one in each listed block: in gap mode the
    // block's matching entry (unless a cut left it out), in win-count mode the block's header,
    // whose [W] matched. A window marks them without changing their text.
    std::vector<std::size_t> matchedLines;
};

// Button5Click. The bounds are the raw texts of Edit5 and Edit6, both inclusive; a text that is
// not a 32-bit integer gives 0 and 2147483646 respectively. Counting goes on over the whole
// history once the list is full (split between the cores); when matches are left out of the list,
// its last line says how many, grouped with `groupSeparator`. Throws JobCancelled once `stop` is
// requested.
FilteredHistory filteredHistoryListing(const WinHistory& history, HistoryFilterMode mode,
                                       std::string_view lowerText, std::string_view upperText,
                                       std::string_view groupSeparator, std::stop_token stop = {});

}  // namespace ruvenka

#pragma once
// Chart2 "当選確率に対して○倍で当選した割合": every win classed by its gap against the expected
// gap E = denominator div numerator (from "～1/10" to "７倍超"), then the no-hit trials
// "ノーヒット"; each bar marked with its share of all twelve.

#include <array>
#include <cstdint>
#include <stop_token>
#include <string_view>

#include "analysis/charts/ChartBar.h"
#include "analysis/charts/GapTally.h"
#include "numbers/NumberFormat.h"

namespace ruvenka {

// b0 .. b10: bar k (1..10) holds the gaps g with b(k-1) < g <= b(k), bar 11 those above b10.
// 64-bit, so that 7 * E never wraps and no division can fault whatever the texts hold.
using ExpectationBounds = std::array<std::int64_t, 11>;

// E and the bounds from the texts of Edit1 and Edit2 (each read between blanks as Start reads
// it, grouped digits included, with default 1 for a text that is no 32-bit number). A numerator of
// 0 means no win is expected at all: every bound from b1 on is then the largest value, so every gap
// lies far below the expectation ("～1/10"); with a denominator that is not positive as well, every
// bound is 0 and every gap counts as "７倍超".
ExpectationBounds expectationBounds(std::string_view numeratorText,
                                    std::string_view denominatorText,
                                    std::string_view groupSeparator);

struct GapAgainstExpectationChart {
    // Series4: always twelve bars; marks "##0.## %" of the sum of all twelve values ("0 %" for
    // every bar when that sum is 0).
    std::array<ChartBar, 12> bars;
};

GapAgainstExpectationChart gapAgainstExpectationChart(
    const GapTally& gaps, std::int32_t noHitTrials, std::string_view numeratorText,
    std::string_view denominatorText, std::string_view groupSeparator,
    const LocaleSeparators& separators, std::stop_token stop = {});

}  // namespace ruvenka

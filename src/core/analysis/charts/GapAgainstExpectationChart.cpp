/*
 * Sorts the distinct gaps of a finished tally into bars whose limits are fractions and multiples
 * of the expected gap, then adds the no-hit trials as the last bar. The limits come from the two
 * probability texts, and the shares are formed only after every bar has its count, since each
 * share needs the sum of all of them.
 */
#include "analysis/charts/GapAgainstExpectationChart.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "analysis/charts/MarkFormat.h"
#include "jobs/JobCancelled.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

namespace {

constexpr std::string_view barLabels[12] = {
    "～1/10", "～1/4",  "～1/2",  "～1/1",  "～２倍", "～３倍",
    "～４倍", "～５倍", "～６倍", "～７倍", "７倍超", "ノーヒット",
};

}  // namespace

ExpectationBounds expectationBounds(std::string_view numeratorText,
                                    std::string_view denominatorText,
                                    std::string_view groupSeparator) {
    // Read as Start reads them, so that the chart's probability is the run's.
    const auto read = [&](std::string_view text) -> std::int64_t {
        const std::optional<std::int64_t> value = readGroupedInteger(text, groupSeparator);
        // A number outside the 32-bit range becomes 1 as well; it is not clamped to the nearest
        // limit.
        return value && *value >= INT32_MIN && *value <= INT32_MAX ? *value : 1;
    };
    const std::int64_t numerator = read(numeratorText);
    const std::int64_t denominator = read(denominatorText);
    ExpectationBounds bounds{};
    if (numerator == 0) {
        if (denominator > 0) {
            // With b0 at 0 and b1 at the largest value, the first bar takes every positive gap.
            bounds.fill(std::numeric_limits<std::int64_t>::max());
            bounds[0] = 0;
        }
        return bounds;
    }
    // Whole division throughout: 319 / 1 gives limits 31, 79, 159, 319, 638 and so on up to 2233.
    // An expected gap below 10 makes b1 zero, which leaves the first bar empty.
    const std::int64_t expected = denominator / numerator;
    bounds[1] = expected / 10;
    bounds[2] = expected / 4;
    bounds[3] = expected / 2;
    for (int k = 4; k <= 10; ++k) {
        bounds[k] = (k - 3) * expected;
    }
    return bounds;
}

GapAgainstExpectationChart gapAgainstExpectationChart(
    const GapTally& gaps, std::int32_t noHitTrials, std::string_view numeratorText,
    std::string_view denominatorText, std::string_view groupSeparator,
    const LocaleSeparators& separators, std::stop_token stop) {
    const ExpectationBounds bounds =
        expectationBounds(numeratorText, denominatorText, groupSeparator);
    std::array<std::int64_t, 12> values{};
    StopCheck check(std::move(stop));
    for (const GapCount& gap : gaps.counts()) {
        check.tick();
        int bar = 1;
        // The first fitting bar wins. With the limits above, a gap of 100 fails 31 and 79, fits 79
        // < 100 <= 159 and lands in values[2].
        while (bar <= 10 && !(bounds[bar - 1] < gap.gap && gap.gap <= bounds[bar])) {
            ++bar;
        }
        if (bar <= 10) {
            // A gap that fits no bar and is not above b10, such as 0 with ascending limits, is
            // left out of the sum too.
            values[bar - 1] += gap.count;
        } else if (gap.gap > bounds[10]) {
            values[10] += gap.count;
        }
    }
    values[11] = noHitTrials;

    std::int64_t sum = 0;
    for (const std::int64_t value : values) {
        sum += value;
    }
    GapAgainstExpectationChart chart;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // No bar has a share of an empty whole: every mark then reads 0 %.
        const long double share =
            sum == 0 ? 0.0L
                     : static_cast<long double>(values[i]) * 100.0L / static_cast<long double>(sum);
        // 250 of a sum of 2000 reads "12.5 %"; marks are rounded one by one, so they need not add
        // up to exactly 100.
        chart.bars[i] = {values[i], std::string(barLabels[i]),
                         spacedPercentMark(share, separators)};
    }
    return chart;
}

}  // namespace ruvenka

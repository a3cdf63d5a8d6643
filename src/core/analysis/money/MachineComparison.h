#pragma once
// Machines side by side on the same paid spins: each played at its own odds and priced with the
// same play conditions. Theory comes from each machine's report (the borders, 期待値 and 時給 it
// shows), the run's figures from its day balances: their mean and standard deviation, the share
// of losing days, the worst day, the deepest drawdown, the share of 30-day months that ended in
// the minus and 遊タイム reached. For the comparison page and the command line alike.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/money/MachineFigures.h"
#include "export/RunIdentity.h"

namespace ruvenka {

// A month as the comparison counts it: 30 consecutive days from the first; a last, shorter
// stretch is no month.
inline constexpr std::int64_t comparisonMonthDays = 30;

// What a priced run's days came to.
struct ComparisonRunFigures {
    std::int64_t days = 0;
    long double meanDay = 0;
    // Population standard deviation of the day balances.
    long double dayDeviation = 0;
    long double losingDayShare = 0;
    long double worstDay = 0;
    long double deepestDrawdown = 0;
    // Nothing with fewer than comparisonMonthDays days.
    std::optional<long double> losingMonthShare;
    std::int64_t ceilingReached = 0;
};

ComparisonRunFigures comparisonRunFigures(const MachineRunPrice& price);

// One machine of the comparison: its spec, the run it was played as (its odds and seed), its
// priced run and the report made of them.
struct ComparedMachine {
    const MachineSpec* spec = nullptr;
    RunIdentity run;
    const MachineRunPrice* price = nullptr;
    const MachineReport* report = nullptr;
};

// A row of the table: the caption and one text per machine, in the machines' order.
struct ComparisonRow {
    std::string caption;
    std::vector<std::string> values;
    // What the row shows: the key of its help and the objectName of its labels on the page.
    std::string_view name = {};

    bool operator==(const ComparisonRow&) const = default;
};

// The rows of the table, in order: each row's name and caption (the machines' names stand in the
// first, whose caption is "機種").
struct ComparisonRowCaption {
    std::string_view name;
    std::string caption;
};
const std::vector<ComparisonRowCaption>& comparisonRowCaptions();

// The machines' names as the header, each run's odds and seed, then the theory rows and the run
// rows; the header's caption is empty.
std::vector<ComparisonRow> comparisonTable(std::span<const ComparedMachine> machines,
                                           const LocaleSeparators& separators);

// The table as tab-separated lines, for the clipboard.
std::string comparisonTableText(const std::vector<ComparisonRow>& rows);

// The conditions the machines were compared on, in a line: "1日2,000回転 × 365日　回転率
// 18.00回/千円　4円　交換率 25玉/100円　持ち玉遊技　1時間200回転".
std::string comparisonConditionsText(std::int32_t spinsPerDay, std::int32_t days,
                                     const PlayConditions& conditions,
                                     const LocaleSeparators& separators);

}  // namespace ruvenka

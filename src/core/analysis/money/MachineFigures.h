#pragma once
// What the money page and the command line show of a machine: one row per figure with the run's
// value beside the theory's, the day balances as the page shows them (BalanceFigures, the spread
// and the slump graph's points), and the distributions the chain page charts. 単純モデル gives the
// same rows from BalanceAnalysis, so that its figures stay those the page always had.

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/FigureRow.h"
#include "analysis/money/BalanceAnalysis.h"
#include "analysis/money/MachinePricing.h"
#include "analysis/money/MachineTheory.h"

namespace ruvenka {

// The theory of a run's days: its full days and the one a stop cut short.
struct MachineRunTheory {
    std::optional<MachineTheory> full;
    std::optional<MachineTheory> cut;
    PlayedTrials trials;

    // A per-day figure summed over the run's days.
    long double total(long double (*perDay)(const MachineTheory&)) const;
};

// Chain lengths shown one bar per length up to this, the last bar holding every longer chain;
// balls per first hit in classes of this many balls, up to this many classes.
inline constexpr std::int64_t chainLengthBars = 20;
inline constexpr std::int64_t chainBallsBarWidth = 1000;
inline constexpr std::int64_t chainBallsBars = 20;

MachineRunTheory machineRunTheory(const MachineSpec& spec, const SpinOdds& odds,
                                  const PlayedTrials& trials);

struct MachineReport {
    // Empty when the figures stand; else the message shown in their place.
    std::string error;
    std::vector<FigureRow> rows;
    // The day balances: totals, best and worst day, drawdown; expectedPerDay and the borders as
    // the rows have them.
    BalanceFigures balance;
    std::vector<ChartBar> spread;
    std::vector<double> cumulative;
    // The expected cumulative balance: straight from (0, 0), bending before a cut last day; empty
    // without theory.
    std::vector<SlumpPoint> expected;
    // Chains by length ("1連" … "20連以上") and by net balls per first hit ("0～999玉" …), with
    // the counts theory expects for the same first hits (none for the balls, which have no
    // closed form here).
    std::vector<ChartBar> chainLengths;
    std::vector<double> expectedChainLengths;
    std::vector<ChartBar> chainBalls;
};

MachineReport machineReport(const MachineRunPrice& run, const MachineRunTheory& theory,
                            const MachineSpec& spec, const PlayConditions& conditions,
                            const LocaleSeparators& separators);

// A run priced with a machine, and its report: the days' balances stay for whoever compares
// machines by them.
struct PricedMachineRun {
    MachineRunPrice price;
    MachineReport report;
};

// The run priced with the machine and set beside its theory at the run's odds, as the money
// page shows it: priceMachineRun(), machineRunTheory() and machineReport() in one call. Throws
// JobCancelled once `stop` is requested.
PricedMachineRun pricedMachineRun(const RunRecords& records, const MachineSpec& spec,
                                  const PlayConditions& conditions,
                                  const LocaleSeparators& separators, std::stop_token stop);
// The same, the report alone.
MachineReport machineRunReport(const RunRecords& records, const MachineSpec& spec,
                               const PlayConditions& conditions, const LocaleSeparators& separators,
                               std::stop_token stop);

// Empty when the machine's normal odds are the run's (as fractions: 2/638 is 1/319); else the
// note that says both, the machine's exact fraction too ("1/319.69（205/65,536）").
std::string oddsMismatchText(const MachineSpec& spec, const RunSettings& settings,
                             const LocaleSeparators& separators);

// 単純モデル as the money page shows it, from the page's own analysis: the days priced, and the
// same rows as a machine's (every win a first hit entering a streak at the inputs' continuation,
// no held balls and no 遊タイム). Throws JobCancelled once `stop` is requested.
struct SimpleModelReport {
    BalanceReport balance;
    // None when the balance has an error.
    std::vector<FigureRow> rows;
};
SimpleModelReport simpleModelReport(BalanceAnalysis& analysis, const BalanceInputs& inputs,
                                    std::int32_t spinsPerHour, const LocaleSeparators& separators,
                                    std::stop_token stop = {});

}  // namespace ruvenka

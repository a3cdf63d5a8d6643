#pragma once
// What the command prints and writes for a run: the fourteen figures and the money rows as
// aligned text or as one JSON object, the days as CSV. Everything comes from the core's figures;
// only the layout is the command's own.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/money/MachineFigures.h"
#include "analysis/money/MachinePresets.h"
#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"

namespace ruvenka::cli {

// The separators of every figure the command prints: fixed, whatever the locale.
inline const LocaleSeparators commandSeparators{",", "."};

// Plays the records' settings from their seed as the main window's worker does.
RunEnd playRun(RunRecords& records);

// A run priced with a machine, with the theory of the same days.
struct PricedRun {
    std::string machineId;
    MachineSpec spec;
    PlayConditions conditions;
    MachineRunPrice price;
    MachineReport report;
};
PricedRun priceRun(const RunRecords& records, const std::string& machineId, const MachineSpec& spec,
                   const PlayConditions& conditions);

// The JSON key of each of the fourteen figures, in the order of summaryFigureCaptions.
extern const char* const summaryFigureKeys[14];

std::string runText(const RunRecords& records, const PricedRun* money);
nlohmann::json runJson(const RunRecords& records, const PricedRun* money);

// One row per day that began: 日, 抽選回数, 当選回数, and 収支（円） with a machine. UTF-8 with a
// byte-order mark and CRLF rows, like the history CSV.
std::string daysCsv(const RunRecords& records, const PricedRun* money);

// The spec's closed-form figures for one day of `spinsPerDay` paid spins at its own odds.
std::string theoryText(const std::string& machineId, const MachineSpec& spec,
                       const PlayConditions& conditions, std::int32_t spinsPerDay);

// Machines side by side, each run priced with the same conditions: the seeds, then the
// comparison table of the core.
std::string comparisonText(const std::vector<PricedRun>& runs,
                           const std::vector<RunRecords>& records);

std::string presetsText();

// Columns padded to their widest cell, a wide (non-ASCII) character counted as two.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows);

}  // namespace ruvenka::cli

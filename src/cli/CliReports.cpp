/*
 * Plays a run, prices it with a machine and lays the results out as text, JSON or CSV. The path is
 * playRun, which fills the records in place, then priceRun, which derives price, theory and report
 * from them, then one of the layout functions, which only read. Run, JSON and comparison layouts
 * take their figures from the core already formatted with commandSeparators. The text tables all
 * end in alignedTable.
 */
#include "CliReports.h"

#include <cstdio>

#include "analysis/money/MachineComparison.h"
#include "analysis/results/SummaryFigures.h"
#include "analysis/theory/Theory.h"
#include "simulation/ReplaySeed.h"
#include "simulation/fast/FastEngine.h"

namespace ruvenka::cli {

namespace {

// Nothing stops a command's run but the end of its trials.
struct Unstopped {
    bool stopRequested(std::int32_t, std::int32_t) { return false; }
    void trialBegun(std::int32_t) {}
};

// Columns are counted from UTF-8 lead bytes without decoding: a byte below 0x80 is one column, a
// lead byte two, and a continuation byte (10xxxxxx) none. "1日" is 4 bytes and gives 1 + 2 = 3.
std::size_t displayWidth(const std::string& text) {
    std::size_t width = 0;
    for (const char byte : text) {
        // Where char is signed, a byte such as 0xE6 would be negative and pass as ASCII without
        // this cast.
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            ++width;
        } else if ((code & 0xC0) != 0x80) {
            width += 2;
        }
    }
    return width;
}

std::string oddsText(const RunSettings& settings) {
    return std::to_string(settings.numerator) + "/" + std::to_string(settings.denominator);
}

// Shared by runText and runJson, so both outputs show the same figures. The count of trials begun
// comes from the history, not from the settings.
SummaryFigures figuresOf(const RunRecords& records) {
    return summaryFigures(records.settings, records.statistics, records.history.trialsBegun(),
                          commandSeparators);
}

std::string conditionsText(const PlayConditions& conditions) {
    // Two decimals are always written, so 18 shows as "18.00". The L in the format is required for
    // a long double.
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.2Lf", conditions.spinsPerThousandYen);
    return std::string("回転率 ") + rate + "  貸玉 " +
           (conditions.price == BallPrice::fourYen ? "4円" : "1円") + "  交換率 " +
           std::to_string(conditions.ballsPer100Yen) + "玉/100円" +
           (conditions.playWithHeldBalls ? "  持ち玉遊技" : "") + "  時速 " +
           std::to_string(conditions.spinsPerHour) + "回転";
}

// Without a run the middle column is dropped from heading and rows alike; theoryText uses this, as
// its run figures stand for no play.
std::string rowsTable(const std::vector<FigureRow>& rows, bool withRun) {
    std::vector<std::vector<std::string>> table;
    table.push_back(withRun ? std::vector<std::string>{"", "実戦", "理論"}
                            : std::vector<std::string>{"", "理論"});
    for (const FigureRow& row : rows) {
        table.push_back(withRun ? std::vector<std::string>{row.caption, row.run, row.theory}
                                : std::vector<std::string>{row.caption, row.theory});
    }
    return alignedTable(table);
}

}  // namespace

const char* const summaryFigureKeys[14] = {"totalSpins",      "totalWins",
                                           "runProbability",  "shortestGap",
                                           "longestGap",      "trialsPlayed",
                                           "averageWins",     "noHitTrials",
                                           "slowestFirstWin", "fastestFirstWin",
                                           "mostWins",        "mostWinsProbability",
                                           "fewestWins",      "fewestWinsProbability"};
// This catches a missing or extra key but not two swapped ones. runJson pairs keys and captions by
// index, so a new figure must take the same place in both arrays.
static_assert(std::size(summaryFigureKeys) == std::size(summaryFigureCaptions));

// The records must already hold their settings and seed. History and statistics are filled in
// place, and the caller has to look at the returned end before using them.
RunEnd playRun(RunRecords& records) {
    records.statistics.clearExceptFewestWins();
    // The control is handed over by reference, so it is a named local that lives through the call.
    Unstopped control;
    return playWindowRun(records.settings, records.seed, records.history, records.statistics,
                         RunControlRef(control));
}

// Expects records that playRun has filled. A pricing problem is not thrown: it is left in
// report.error, which runCommand and compareCommand check before they print.
PricedRun priceRun(const RunRecords& records, const std::string& machineId, const MachineSpec& spec,
                   const PlayConditions& conditions) {
    PricedRun priced{machineId, spec, conditions, {}, {}};
    priced.price = priceMachineRun(records, spec, conditions, commandSeparators.group, {});
    // The run's own odds are used, not the spec's normal odds, so the theory also fits a run whose
    // --odds differ from the machine's.
    const std::optional<SpinOdds> odds =
        SpinOdds::of(records.settings.numerator, records.settings.denominator);
    // Odds that SpinOdds cannot represent leave a default theory, and the report is still built.
    const MachineRunTheory theory =
        odds ? machineRunTheory(spec, *odds, playedTrials(records)) : MachineRunTheory{};
    priced.report = machineReport(priced.price, theory, spec, conditions, commandSeparators);
    return priced;
}

// Works in two passes, since the first row can be padded only when the widest cell of every column
// is known. Rows may differ in length; a short row simply ends early.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Taking the larger size means a short row after a long one never cuts off widths already
        // found.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], displayWidth(row[column]));
        }
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            // In a column 6 wide, "日数" measures 4 and gets two blanks: after it in the first
            // column, before it in the others. Two more blanks part the columns.
            const std::string padding(widths[column] - displayWidth(row[column]), ' ');
            // Captions to the left, figures to the right.
            line += column == 0 ? row[column] + padding : "  " + padding + row[column];
        }
        text += line + "\n";
    }
    return text;
}

// A null `money` means a run without a machine, and the text then stops after the figures.
std::string runText(const RunRecords& records, const PricedRun* money) {
    std::string text = seedCaption(records.seed) + "\n";
    text += "確率 " + oddsText(records.settings) + "  1日の抽選回数 " +
            std::to_string(records.settings.spinsPerTrial) + "  日数 " +
            std::to_string(records.settings.trialCount) + "\n\n";
    const SummaryFigures figures = figuresOf(records);
    std::vector<std::vector<std::string>> table;
    for (const auto& [caption, figure] : summaryFigureCaptions) {
        // Each caption comes with a pointer to a member of SummaryFigures, so captions and figures
        // cannot drift apart here.
        table.push_back({std::string(caption), figures.*figure});
    }
    text += alignedTable(table);
    if (money) {
        text += "\n機種 " + money->spec.name + " (" + money->machineId + ")\n" +
                conditionsText(money->conditions) + "\n" + rowsTable(money->report.rows, true);
    }
    return text;
}

nlohmann::json runJson(const RunRecords& records, const PricedRun* money) {
    nlohmann::json json;
    json["seed"] = records.seed;
    json["odds"] = {{"numerator", records.settings.numerator},
                    {"denominator", records.settings.denominator}};
    json["spinsPerDay"] = records.settings.spinsPerTrial;
    json["days"] = records.settings.trialCount;
    const SummaryFigures figures = figuresOf(records);
    // The values are the formatted texts runText shows, so a reader of the JSON gets strings here,
    // while seed, odds, spins and days above are numbers.
    nlohmann::json& figureObject = json["figures"] = nlohmann::json::object();
    for (std::size_t index = 0; index < std::size(summaryFigureCaptions); ++index) {
        figureObject[summaryFigureKeys[index]] = figures.*summaryFigureCaptions[index].figure;
    }
    if (money) {
        const PlayConditions& c = money->conditions;
        nlohmann::json rows = nlohmann::json::array();
        for (const FigureRow& row : money->report.rows) {
            rows.push_back({{"caption", row.caption}, {"run", row.run}, {"theory", row.theory}});
        }
        json["machine"] = {
            {"id", money->machineId},
            {"name", money->spec.name},
            {"conditions",
             {{"spinsPerThousandYen", static_cast<double>(c.spinsPerThousandYen)},
              {"yenPerBall", c.price == BallPrice::fourYen ? 4 : 1},
              {"ballsPer100Yen", c.ballsPer100Yen},
              {"playWithHeldBalls", c.playWithHeldBalls},
              {"spinsPerHour", c.spinsPerHour}}},
            {"rows", rows},
        };
    }
    return json;
}

std::string daysCsv(const RunRecords& records, const PricedRun* money) {
    // A hex escape runs on through every hex digit after it. It ends here because 日 is not one; a
    // heading that began with a digit or a letter from A to F would need a split literal.
    std::string csv = "\xEF\xBB\xBF日,抽選回数,当選回数";
    csv += money ? ",収支（円）\r\n" : "\r\n";
    for (std::int32_t day = 0; day < records.history.trialsBegun(); ++day) {
        // The entries of a day add up to its spins, and there is one more entry than wins, the
        // last being the spins after the last win. Entries 300, 500 and 1200 give 2000 spins and 2
        // wins.
        const TrialRecord record = records.history.record(day);
        std::int64_t spins = 0;
        for (const std::int32_t entry : record) {
            spins += entry;
        }
        csv += std::to_string(day + 1) + "," + std::to_string(spins) + "," +
               std::to_string(record.empty() ? 0 : record.size() - 1);
        if (money) {
            // The amount is written without a grouping comma, which would split the column.
            // dayBalances needs an entry for each day begun, in the order of the history.
            char yen[48];
            std::snprintf(yen, sizeof yen, ",%.2f",
                          money->price.dayBalances[static_cast<std::size_t>(day)]);
            csv += yen;
        }
        csv += "\r\n";
    }
    return csv;
}

// Reuses the report of a played run by handing it a made-up price of one day with a zero balance,
// then shows the theory column without the run's.
std::string theoryText(const std::string& machineId, const MachineSpec& spec,
                       const PlayConditions& conditions, std::int32_t spinsPerDay) {
    // One day of the spec's own odds, priced with no play: the report's theory column alone.
    MachineRunPrice noPlay;
    noPlay.trials.full = {spinsPerDay, 1};
    // A day of no play, so that the report's per-day theory has its day.
    noPlay.dayBalances = {0.0};
    noPlay.tally.add(0);
    // Here the odds are the spec's own, unlike in priceRun, because there is no run to take them
    // from.
    const std::optional<SpinOdds> odds =
        SpinOdds::of(spec.normalOdds.numerator, spec.normalOdds.denominator);
    const MachineRunTheory theory =
        odds ? machineRunTheory(spec, *odds, noPlay.trials) : MachineRunTheory{};
    const MachineReport report = machineReport(noPlay, theory, spec, conditions, commandSeparators);
    return "機種 " + spec.name + " (" + machineId + ")  確率 " +
           std::to_string(spec.normalOdds.numerator) + "/" +
           std::to_string(spec.normalOdds.denominator) + "  1日の抽選回数 " +
           std::to_string(spinsPerDay) + "\n" + conditionsText(conditions) + "\n" +
           rowsTable(report.rows, false);
}

// runs[i] and records[i] must belong to the same machine. Both lists must hold at least one entry,
// as the heading reads their first; compareCommand asks for two or more.
std::string comparisonText(const std::vector<PricedRun>& runs,
                           const std::vector<RunRecords>& records) {
    std::vector<ComparedMachine> machines;
    std::vector<std::string> seeds = {"乱数シード"};
    std::vector<std::string> odds = {"確率"};
    for (std::size_t index = 0; index < runs.size(); ++index) {
        // The compared machines are pointers into `runs`, which therefore must not change while
        // the table is built.
        machines.push_back({&runs[index].spec, &runs[index].price, &runs[index].report});
        seeds.push_back(std::to_string(records[index].seed));
        odds.push_back(oddsText(records[index].settings));
    }
    std::vector<std::vector<std::string>> table;
    for (const ComparisonRow& row : comparisonTable(machines, commandSeparators)) {
        table.push_back({row.caption});
        table.back().insert(table.back().end(), row.values.begin(), row.values.end());
        // True once, after the core's first row: odds and seeds go in as rows two and three, and
        // the size is then past 1 for good.
        if (table.size() == 1) {
            table.push_back(odds);
            table.push_back(seeds);
        }
    }
    // The first run speaks for the rest, since compareCommand gives every machine the same spins,
    // days and conditions.
    const RunSettings& settings = records.front().settings;
    return "1日の抽選回数 " + std::to_string(settings.spinsPerTrial) + "  日数 " +
           std::to_string(settings.trialCount) + "\n" + conditionsText(runs.front().conditions) +
           "\n" + alignedTable(table);
}

std::string presetsText() {
    std::vector<std::vector<std::string>> table;
    for (const MachinePreset& preset : machinePresets()) {
        // A preset shown with "-" has no spec, and loadMachine refuses it.
        table.push_back({preset.id, preset.name,
                         preset.spec ? std::to_string(preset.spec->normalOdds.numerator) + "/" +
                                           std::to_string(preset.spec->normalOdds.denominator)
                                     : "-"});
    }
    return alignedTable(table);
}

}  // namespace ruvenka::cli

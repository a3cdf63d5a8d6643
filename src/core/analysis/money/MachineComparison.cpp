/*
 * Puts several machines that have already been played and priced into one table, then turns that
 * table or its play conditions into text. Theory cells are copied from each machine's finished
 * report by looking up a row's caption; run cells are computed here from the day balances and the
 * tally. Two static lists, theoryRows and runRows, fix which rows exist and their order, and both
 * the caption list and the table walk them, so the two agree row by row. A figure that does not
 * exist becomes "-", so each row keeps one text per machine.
 */
#include "analysis/money/MachineComparison.h"

#include <cmath>
#include <functional>

namespace ruvenka {

namespace {

// The report's rows the comparison shows as theory: the row's name and the report's caption.
struct TheoryRow {
    std::string_view name;
    // Must equal the caption in MachineReport::rows character for character, full-width brackets
    // included, because theoryOf finds the row by it.
    std::string_view caption;
};
constexpr TheoryRow theoryRows[] = {{"ComparisonParBorder", "ボーダー（等価）"},
                                    {"ComparisonCashBorder", "ボーダー（現金）"},
                                    {"ComparisonExpectedPerSpin", "期待値（1回転）"},
                                    {"ComparisonExpectedPerDay", "期待値（1日）"},
                                    {"ComparisonHourly", "時給"}};
constexpr std::string_view theoryPrefix = "理論 ";

// The rows of the run's figures: the row's name and its caption.
constexpr std::string_view runRows[][2] = {{"ComparisonMeanDay", "1日の収支の平均"},
                                           {"ComparisonDayDeviation", "1日の収支の標準偏差"},
                                           {"ComparisonLosingDays", "負けた日の割合"},
                                           {"ComparisonWorstDay", "最悪の日"},
                                           {"ComparisonDrawdown", "最大ドローダウン"},
                                           {"ComparisonLosingMonths", "負けた月（30日）の割合"},
                                           {"ComparisonCeiling", "遊タイム到達回数"}};

constexpr std::string_view machineRow = "ComparisonMachine";
constexpr std::string_view oddsRow = "ComparisonOdds";
constexpr std::string_view seedRow = "ComparisonSeed";

// Searches by caption rather than position, so the report's rows may be reordered without harm. A
// report without the row, such as one that holds an error and no rows, gives "-" instead of
// failing.
std::string theoryOf(const MachineReport& report, std::string_view caption) {
    for (const FigureRow& row : report.rows) {
        if (row.caption == caption) {
            return row.theory;
        }
    }
    return "-";
}

// Turns a share of 1 into a percentage: 0.25 is shown as 25 with two decimals and "%". No share at
// all is "-", which differs from a share of 0.
std::string shareText(std::optional<long double> share, const LocaleSeparators& separators) {
    return share ? twoDecimalNumber(*share * 100.0L, separators.decimal) + "%" : "-";
}

}  // namespace

// Built once on the first call and then shared, so the returned reference stays valid. The rows
// are pushed in the order comparisonTable adds them; a row added to one must be added to the other
// at the same place. The first caption differs on purpose: "機種" here, empty in the table's header.
const std::vector<ComparisonRowCaption>& comparisonRowCaptions() {
    static const std::vector<ComparisonRowCaption> captions = [] {
        std::vector<ComparisonRowCaption> rows{
            {machineRow, "機種"}, {oddsRow, "確率"}, {seedRow, "乱数シード"}};
        for (const TheoryRow& row : theoryRows) {
            rows.push_back({row.name, std::string(theoryPrefix) + std::string(row.caption)});
        }
        for (const auto& [name, caption] : runRows) {
            rows.push_back({name, std::string(caption)});
        }
        return rows;
    }();
    return captions;
}

ComparisonRunFigures comparisonRunFigures(const MachineRunPrice& price) {
    ComparisonRunFigures figures;
    const std::vector<double>& balances = price.dayBalances;
    figures.days = static_cast<std::int64_t>(balances.size());
    // The worst day, the drawdown and the 遊タイム count come ready from pricing; the mean, the
    // deviation and the shares are worked out below from the balances.
    figures.worstDay = price.tally.worst;
    figures.deepestDrawdown = price.tally.maxDrawdown;
    figures.ceilingReached = price.totals.ceilingReached;
    // Without days the means and shares would divide by zero, so they stay 0 and the month share
    // stays empty. The table checks `days` before it shows any of them.
    if (balances.empty()) {
        return figures;
    }
    const auto days = static_cast<long double>(balances.size());
    long double sum = 0;
    std::int64_t losingDays = 0;
    for (const double balance : balances) {
        sum += balance;
        // A day that breaks even is not a losing day.
        losingDays += balance < 0 ? 1 : 0;
    }
    figures.meanDay = sum / days;
    // A second pass, since the differences need the finished mean. Balances of -100 and 300 give a
    // mean of 100, squares of 40,000 + 40,000 and a deviation of sqrt(80,000 / 2) = 200.
    long double squares = 0;
    for (const double balance : balances) {
        const long double difference = balance - figures.meanDay;
        squares += difference * difference;
    }
    figures.dayDeviation = std::sqrt(squares / days);
    figures.losingDayShare = static_cast<long double>(losingDays) / days;
    // Whole division drops the last, shorter stretch: 65 days make 2 months, and days 61 to 65
    // count in none. It also keeps the index below inside the balances.
    const std::size_t months = balances.size() / comparisonMonthDays;
    if (months > 0) {
        std::size_t losingMonths = 0;
        for (std::size_t month = 0; month < months; ++month) {
            long double monthSum = 0;
            for (std::size_t day = 0; day < comparisonMonthDays; ++day) {
                monthSum += balances[month * comparisonMonthDays + day];
            }
            losingMonths += monthSum < 0 ? 1 : 0;
        }
        figures.losingMonthShare =
            static_cast<long double>(losingMonths) / static_cast<long double>(months);
    }
    return figures;
}

// The spec, price and report pointers of each machine are followed without a check, so the caller
// must have set them all.
std::vector<ComparisonRow> comparisonTable(std::span<const ComparedMachine> machines,
                                           const LocaleSeparators& separators) {
    std::vector<ComparisonRow> rows;
    // Calls `text` once per machine index, so each row has as many values as there are machines.
    // The name is kept as a view, which is sound because the names passed in are views of string
    // literals.
    const auto addRow = [&](std::string_view name, std::string caption, auto text) {
        ComparisonRow row{std::move(caption), {}, name};
        for (std::size_t index = 0; index < machines.size(); ++index) {
            row.values.push_back(text(index));
        }
        rows.push_back(std::move(row));
    };
    addRow(machineRow, "", [&](std::size_t i) { return machines[i].spec->name; });
    addRow(oddsRow, "確率", [&](std::size_t i) {
        const RunSettings& settings = machines[i].run.settings;
        return std::to_string(settings.numerator) + "/" + std::to_string(settings.denominator);
    });
    addRow(seedRow, "乱数シード",
           [&](std::size_t i) { return std::to_string(machines[i].run.seed); });
    for (const TheoryRow& theory : theoryRows) {
        addRow(theory.name, std::string(theoryPrefix) + std::string(theory.caption),
               [&](std::size_t i) { return theoryOf(*machines[i].report, theory.caption); });
    }
    // Worked out once per machine, in the machines' order, so that figures[i] belongs to
    // machines[i] in all the run rows.
    std::vector<ComparisonRunFigures> figures;
    for (const ComparedMachine& machine : machines) {
        figures.push_back(comparisonRunFigures(*machine.price));
    }
    // The run rows in the order of runRows.
    const std::function<std::string(const ComparisonRunFigures&, const ComparedMachine&)> texts[] =
        {
            [&](const ComparisonRunFigures& f, const ComparedMachine&) {
                return yenText(f.meanDay, separators);
            },
            [&](const ComparisonRunFigures& f, const ComparedMachine&) {
                return yenText(f.dayDeviation, separators);
            },
            [&](const ComparisonRunFigures& f, const ComparedMachine&) {
                return shareText(f.losingDayShare, separators);
            },
            [&](const ComparisonRunFigures& f, const ComparedMachine&) {
                // A run without a losing day has no worst day to show, so a worst balance of 0 or
                // more becomes "-".
                return f.worstDay < 0 ? yenText(f.worstDay, separators) : std::string("-");
            },
            [&](const ComparisonRunFigures& f, const ComparedMachine&) {
                return yenText(f.deepestDrawdown, separators);
            },
            [&](const ComparisonRunFigures& f, const ComparedMachine&) {
                return shareText(f.losingMonthShare, separators);
            },
            [&](const ComparisonRunFigures& f, const ComparedMachine& m) {
                // Without 遊タイム the count would be a meaningless 0, so the machine's cell is "-".
                return m.spec->ceiling.enabled
                           ? groupedWholeNumber(f.ceilingReached, separators.group) + "回"
                           : std::string("-");
            },
        };
    // Catches a row added to one list and not the other. It cannot catch a changed order, which
    // would put figures under the wrong caption.
    static_assert(std::size(texts) == std::size(runRows));
    for (std::size_t row = 0; row < std::size(runRows); ++row) {
        addRow(runRows[row][0], std::string(runRows[row][1]), [&](std::size_t i) {
            // A run without days shows "-" in all the run rows, not the zeros its figures were
            // left with.
            return figures[i].days > 0 ? texts[row](figures[i], machines[i]) : std::string("-");
        });
    }
    return rows;
}

// The tab goes before each value, so the header line, whose caption is empty, starts with a tab
// and the machines' names stay above their columns.
std::string comparisonTableText(const std::vector<ComparisonRow>& rows) {
    std::string text;
    for (const ComparisonRow& row : rows) {
        text += row.caption;
        for (const std::string& value : row.values) {
            text += '\t' + value;
        }
        text += '\n';
    }
    return text;
}

std::string comparisonConditionsText(std::int32_t spinsPerDay, std::int32_t days,
                                     const PlayConditions& conditions,
                                     const LocaleSeparators& separators) {
    // A full-width space, which separates the parts of the line.
    const std::string gap = "　";
    return "1日" + groupedWholeNumber(spinsPerDay, separators.group) + "回転 × " +
           groupedWholeNumber(days, separators.group) + "日" + gap + "回転率 " +
           twoDecimalNumber(conditions.spinsPerThousandYen, separators.decimal) + "回/千円" + gap +
           (conditions.price == BallPrice::fourYen ? "4円" : "1円") + gap + "交換率 " +
           groupedWholeNumber(conditions.ballsPer100Yen, separators.group) + "玉/100円" +
           (conditions.playWithHeldBalls ? gap + "持ち玉遊技" : std::string()) + gap + "1時間" +
           groupedWholeNumber(conditions.spinsPerHour, separators.group) + "回転";
}

}  // namespace ruvenka

#include "analysis/money/MachineComparison.h"

#include <cmath>

namespace ruvenka {

namespace {

// The report's rows the comparison shows as theory, by caption.
constexpr const char* theoryCaptions[] = {"ボーダー（等価）", "ボーダー（現金）", "期待値（1回転）",
                                          "期待値（1日）", "時給"};

std::string theoryOf(const MachineReport& report, std::string_view caption) {
    for (const FigureRow& row : report.rows) {
        if (row.caption == caption) {
            return row.theory;
        }
    }
    return "-";
}

std::string shareText(std::optional<long double> share, const LocaleSeparators& separators) {
    return share ? twoDecimalNumber(*share * 100.0L, separators.decimal) + "%" : "-";
}

}  // namespace

ComparisonRunFigures comparisonRunFigures(const MachineRunPrice& price) {
    ComparisonRunFigures figures;
    const std::vector<double>& balances = price.dayBalances;
    figures.days = static_cast<std::int64_t>(balances.size());
    figures.worstDay = price.tally.worst;
    figures.deepestDrawdown = price.tally.maxDrawdown;
    figures.ceilingReached = price.totals.ceilingReached;
    if (balances.empty()) {
        return figures;
    }
    const auto days = static_cast<long double>(balances.size());
    long double sum = 0;
    std::int64_t losingDays = 0;
    for (const double balance : balances) {
        sum += balance;
        losingDays += balance < 0 ? 1 : 0;
    }
    figures.meanDay = sum / days;
    long double squares = 0;
    for (const double balance : balances) {
        const long double difference = balance - figures.meanDay;
        squares += difference * difference;
    }
    figures.dayDeviation = std::sqrt(squares / days);
    figures.losingDayShare = static_cast<long double>(losingDays) / days;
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

std::vector<ComparisonRow> comparisonTable(std::span<const ComparedMachine> machines,
                                           const LocaleSeparators& separators) {
    std::vector<ComparisonRow> rows;
    ComparisonRow header{"", {}};
    for (const ComparedMachine& machine : machines) {
        header.values.push_back(machine.spec->name);
    }
    rows.push_back(std::move(header));
    for (const char* caption : theoryCaptions) {
        ComparisonRow row{std::string("理論 ") + caption, {}};
        for (const ComparedMachine& machine : machines) {
            row.values.push_back(theoryOf(*machine.report, caption));
        }
        rows.push_back(std::move(row));
    }
    std::vector<ComparisonRunFigures> figures;
    for (const ComparedMachine& machine : machines) {
        figures.push_back(comparisonRunFigures(*machine.price));
    }
    const auto runRow = [&](const char* caption, auto text) {
        ComparisonRow row{caption, {}};
        for (std::size_t index = 0; index < machines.size(); ++index) {
            row.values.push_back(figures[index].days > 0 ? text(figures[index], machines[index])
                                                         : "-");
        }
        rows.push_back(std::move(row));
    };
    runRow("1日の収支の平均", [&](const ComparisonRunFigures& f, const ComparedMachine&) {
        return yenText(f.meanDay, separators);
    });
    runRow("1日の収支の標準偏差", [&](const ComparisonRunFigures& f, const ComparedMachine&) {
        return yenText(f.dayDeviation, separators);
    });
    runRow("負けた日の割合", [&](const ComparisonRunFigures& f, const ComparedMachine&) {
        return shareText(f.losingDayShare, separators);
    });
    runRow("最悪の日", [&](const ComparisonRunFigures& f, const ComparedMachine&) {
        return f.worstDay < 0 ? yenText(f.worstDay, separators) : std::string("-");
    });
    runRow("最大ドローダウン", [&](const ComparisonRunFigures& f, const ComparedMachine&) {
        return yenText(f.deepestDrawdown, separators);
    });
    runRow("負けた月（30日）の割合", [&](const ComparisonRunFigures& f, const ComparedMachine&) {
        return shareText(f.losingMonthShare, separators);
    });
    runRow("遊タイム到達回数", [&](const ComparisonRunFigures& f, const ComparedMachine& m) {
        return m.spec->ceiling.enabled
                   ? groupedWholeNumber(f.ceilingReached, separators.group) + "回"
                   : std::string("-");
    });
    return rows;
}

}  // namespace ruvenka

// The comparison's run figures from day balances a test can work out by hand, and its table:
// one column per machine, theory taken from each machine's own report.

#include <QTest>
#include <algorithm>
#include <numeric>

#include "analysis/money/MachineComparison.h"
#include "analysis/money/MachinePresets.h"

using namespace ruvenka;

namespace {

const LocaleSeparators separators{",", "."};

// Fills only the day balances and their tally. The totals keep their defaults, so a test that
// needs one, such as the ceiling count, sets it afterwards.
MachineRunPrice pricedDays(const std::vector<double>& balances) {
    MachineRunPrice price;
    price.dayBalances = balances;
    for (const double balance : balances) {
        price.tally.add(balance);
    }
    return price;
}

}  // namespace

class TestMachineComparison : public QObject {
    Q_OBJECT

  private slots:
    void runFiguresOfKnownDays() {
        // 60 days: the first month loses 10 yen a day, the second wins 30 yen on even days and
        // loses 10 on odd ones (+300 over the month); then 5 days that make no month.
        std::vector<double> balances(30, -10.0);
        for (int day = 0; day < 30; ++day) {
            balances.push_back(day % 2 == 0 ? 30.0 : -10.0);
        }
        // These days are large gains, so they would show up if a figure for full months took them
        // in.
        balances.insert(balances.end(), 5, 1000.0);
        MachineRunPrice price = pricedDays(balances);
        price.totals.ceilingReached = 3;
        const ComparisonRunFigures figures = comparisonRunFigures(price);
        QCOMPARE(figures.days, 65);
        // The first month adds up to -300, the second to 15 × 30 - 15 × 10 = 300, and the last
        // five days to 5,000.
        const long double mean = (-300.0L + 300.0L + 5000.0L) / 65.0L;
        QCOMPARE(static_cast<double>(figures.meanDay), static_cast<double>(mean));
        long double squares = 0;
        for (const double balance : balances) {
            squares += (balance - mean) * (balance - mean);
        }
        // Divided by all 65 days, not by 64: the run is taken whole, not as a sample.
        QCOMPARE(static_cast<double>(figures.dayDeviation),
                 static_cast<double>(std::sqrt(squares / 65.0L)));
        // 30 losing days in the first month and 15 in the second.
        QCOMPARE(static_cast<double>(figures.losingDayShare), 45.0 / 65.0);
        QCOMPARE(static_cast<double>(figures.worstDay), -10.0);
        // The running balance falls from 0 to -300 over the first month. The start counts as a
        // peak; measured from the end of the first day the fall would be only 290.
        QCOMPARE(static_cast<double>(figures.deepestDrawdown), 300.0);
        QVERIFY(figures.losingMonthShare);
        // One of two full months loses. Counting the five leftover days as a month would give a
        // third.
        QCOMPARE(static_cast<double>(*figures.losingMonthShare), 0.5);
        QCOMPARE(figures.ceilingReached, 3);
    }

    void fewerDaysThanAMonthHaveNoMonthShare() {
        const ComparisonRunFigures figures = comparisonRunFigures(pricedDays({-5.0, 5.0}));
        QVERIFY(!figures.losingMonthShare);
        // The mean is 0, so the deviation is √(50 / 2) = 5; dividing by one day less would give
        // about 7.07.
        QCOMPARE(static_cast<double>(figures.dayDeviation), 5.0);
        QCOMPARE(comparisonRunFigures(pricedDays({})).days, 0);
    }

    void tableHasAColumnPerMachineWithItsOwnTheory() {
        const MachineSpec& st = *findMachinePreset("middle-st")->spec;
        const MachineSpec& loop = *findMachinePreset("middle-kakuhen-loop")->spec;
        // Exactly one full month, and a losing one: hence 100.00% below. The other machine has no
        // days, so its run figures are dashes.
        const MachineRunPrice stDays = pricedDays(std::vector<double>(30, -100.0));
        const MachineRunPrice loopDays = pricedDays({});
        MachineReport stReport;
        // Each row is caption, run, theory. The run texts are plain digits, so a table that took
        // the wrong column would show it. The second report has no border row, which must become a
        // dash and not shift its column.
        stReport.rows = {{"ボーダー（等価）", "1", "19.44回/千円"}, {"時給", "2", "-1,927円"}};
        MachineReport loopReport;
        loopReport.rows = {{"時給", "3", "-900円"}};
        const ComparedMachine machines[] = {
            {&st, {{205, 65536, 2000, 30}, 2468}, &stDays, &stReport},
            {&loop, {{1, 319, 2000, 30}, 2468}, &loopDays, &loopReport}};
        const std::vector<ComparisonRow> rows = comparisonTable(machines, separators);
        QCOMPARE(rows.front(), (ComparisonRow{"", {st.name, loop.name}, "ComparisonMachine"}));
        // Every row in the order and under the captions the page and the help take them.
        const std::vector<ComparisonRowCaption>& captions = comparisonRowCaptions();
        QCOMPARE(rows.size(), captions.size());
        // Starts at 1 because the heading row, with its empty caption, was compared whole above.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows[i].name, captions[i].name);
            QCOMPARE(rows[i].caption, captions[i].caption);
        }
        // Finds a row by its caption. A missing one gives a text no row holds, so the comparison
        // fails with a readable message.
        const auto row = [&](const std::string& caption) {
            for (const ComparisonRow& r : rows) {
                if (r.caption == caption) {
                    return r.values;
                }
            }
            return std::vector<std::string>{"(no row)"};
        };
        QCOMPARE(row("確率"), (std::vector<std::string>{"205/65536", "1/319"}));
        QCOMPARE(row("乱数シード"), (std::vector<std::string>{"2468", "2468"}));
        QCOMPARE(row("理論 ボーダー（等価）"), (std::vector<std::string>{"19.44回/千円", "-"}));
        QCOMPARE(row("理論 時給"), (std::vector<std::string>{"-1,927円", "-900円"}));
        QCOMPARE(row("負けた月（30日）の割合"), (std::vector<std::string>{"100.00%", "-"}));
        QCOMPARE(row("1日の収支の平均"), (std::vector<std::string>{"-100円", "-"}));
        // Neither preset has 遊タイム.
        QCOMPARE(row("遊タイム到達回数"), (std::vector<std::string>{"-", "-"}));
    }

    void sharedSpreadPutsEveryRunInTheSameClasses() {
        const std::vector<double> calm{-100.0, 0.0, 100.0};
        const std::vector<double> wild{-20000.0, 39000.0, -1000.0, 150.0};
        const std::span<const double> runs[] = {calm, wild};
        const SharedDaySpread spread = sharedDaySpread(runs);
        QCOMPARE(spread.days.size(), std::size_t{2});
        // Round classes over both runs' range, about twenty of them.
        const std::size_t classes = spread.classMiddles.size();
        QVERIFY(classes >= 15 && classes <= 21);
        // The middles are evenly spaced, so their distance is the class width and half of it leads
        // from an end middle to the outer edge.
        const double width = spread.classMiddles[1] - spread.classMiddles[0];
        QVERIFY(spread.classMiddles.front() - width / 2 <= -20000.0);
        QVERIFY(spread.classMiddles.back() + width / 2 >= 39000.0);
        for (std::size_t run = 0; run < 2; ++run) {
            QCOMPARE(spread.days[run].size(), classes);
            // No day may be lost or counted twice. The highest, 39,000, is the one at risk: it
            // lies exactly on an edge, 20 classes of 3,000 above -21,000.
            QCOMPARE(std::accumulate(spread.days[run].begin(), spread.days[run].end(), 0.0),
                     static_cast<double>(runs[run].size()));
        }
        // Classes of 3,000 yen from -21,000: the calm run's days in the two beside zero.
        QCOMPARE(width, 3000.0);
        // -100 falls below zero and 100 above. The day at 0 lies on the edge and joins one of
        // them, so the two classes hold 1 and 2 and the others stay empty.
        QCOMPARE(std::count(spread.days[0].begin(), spread.days[0].end(), 0.0),
                 static_cast<std::ptrdiff_t>(classes - 2));
        QCOMPARE(*std::max_element(spread.days[0].begin(), spread.days[0].end()), 2.0);
        QVERIFY(sharedDaySpread({}).classMiddles.empty());
    }
};

QTEST_GUILESS_MAIN(TestMachineComparison)
#include "tst_machine_comparison.moc"

/*
 * Checks the three charts drawn from a finished run against hand-worked expected bars, labels and
 * percent marks. A table row usually gives trial records, from which a fixture builds a history
 * and its statistics; these go to the chart functions, and the returned bars are compared as lists
 * of text and numbers. Class bounds are tested on their own first, so a failing bar can be traced
 * either to its bounds or to the counting. Simulated runs are also recounted with a deliberately
 * simple gap counter, and a last test feeds one set of records and controls to all three charts
 * together.
 */
#include <QTest>
#include <limits>
#include <numeric>

#include "HistoryFixture.h"
#include "analysis/results/ResultAnalysis.h"
#include "simulation/ReferenceEngine.h"
#include "support/ChartProbes.h"

using namespace ruvenka;
using namespace ruvenka::testing;
using Records = std::vector<Entries>;
using Values = QList<qint64>;
// QTest columns store their cells through Qt's meta-type system, so the types used in addColumn
// and QFETCH are registered here, outside any namespace as the macro needs.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(RunSettings)

namespace {

// The expected marks, such as "66.7%", are written for these separators.
const LocaleSeparators separators{",", "."};
constexpr qint64 unbounded = std::numeric_limits<qint64>::max();

// "a～\r\nb" for each pair.
QStringList classLabels(std::initializer_list<std::pair<qint64, qint64>> ranges) {
    QStringList labels;
    for (const auto& [first, last] : ranges) {
        // Both ends are inclusive in the label, while bounds hold the start of the next class:
        // bounds 100 and 200 are shown as 100 to 199.
        labels << QString("%1～\r\n%2").arg(first).arg(last);
    }
    return labels;
}

// For charts whose bars stand for single numbers; both ends are included, and a last below first
// gives no labels.
QStringList numberLabels(qint64 first, qint64 last) {
    QStringList labels;
    for (qint64 v = first; v <= last; ++v) {
        labels << QString::number(v);
    }
    return labels;
}

// Chart1's class counts by the literal rule: every gap tried against the classes in order.
std::vector<std::int64_t> literalFirstFitCounts(const WinHistory& history, std::int32_t spins,
                                                const std::vector<std::int64_t>& bounds) {
    // d + 1 bounds enclose d classes; the extra counter at index d is for gaps that equal the
    // number of spins.
    const std::size_t d = bounds.size() - 1;
    std::vector<std::int64_t> counts(d + 1, 0);
    for (std::int32_t trial = 0; trial < history.size(); ++trial) {
        const TrialRecord record = history.record(trial);
        // The last entry of a record is the spins left after the last win, not a gap, so it is
        // skipped. {9, 1, 0} holds the gaps 9 and 1, and {1000} is a trial without a win. Writing
        // i + 1 on the left also keeps the loop from starting on the empty record of a trial that
        // was not played.
        for (std::size_t i = 0; i + 1 < record.size(); ++i) {
            const std::int32_t gap = record[i];
            // Must come before the class search: S also lies below the last bound S + 1, so it
            // would otherwise be counted in an ordinary class.
            if (gap == spins) {
                ++counts[d];
                continue;
            }
            std::size_t k = 0;
            // There is no check on k, so the gap must lie from bounds[0] up to just below the last
            // bound. Then some neighbouring pair has to enclose it, even if the bounds fall at the
            // end: with 832, 1040, 1001 a gap of 999 stops at 832-1039. Equal bounds such as 1, 1
            // enclose nothing and are passed over.
            while (!(bounds[k] <= gap && gap < bounds[k + 1])) {
                ++k;
            }
            ++counts[k];
        }
    }
    return counts;
}

// What a row's simulated run has to produce in its bounds. It travels through an int column, hence
// the int() casts in the rows.
enum BoundsShape { anyShape, descendingEnd, unitWidth };

// Stops the run before the given trial begins, like Abort between two trials.
struct StopBeforeTrial {
    // Index of the first trial that must not start. The spin == 0 test lets a trial already under
    // way play to its end, so a record is either complete or empty.
    std::int32_t trial;
    bool stopRequested(std::int32_t t, std::int32_t spin) { return t >= trial && spin == 0; }
    void trialBegun(std::int32_t) {}
};

}  // namespace

// QTest runs each private slot once per row of the slot with the same name plus _data, or once if
// there is none. A row added to a table must fill its columns in the order they were declared.
class ResultChartsTest : public QObject {
    Q_OBJECT

  private slots:
    // Chart1's classes: steps 6 to 10 with the worked examples.
    void chart1Bounds_data() {
        QTest::addColumn<int>("spins");
        QTest::addColumn<int>("longestGap");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<bool>("even");
        QTest::addColumn<Values>("bounds");
        // d classes are written as d + 1 bounds: class k runs from bounds[k] to bounds[k + 1] - 1,
        // the first bound is 1 and the last is S + 1. Here w = 1000 / 10 = 100, and the ninth
        // multiple, 900, already lies above the longest gap 813.
        const Values hundreds{1, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1001};
        QTest::newRow("checked, longest 813: w 100") << 1000 << 813 << 10 << true << hundreds;
        // The bound before the last is the larger of (d - 1) × w and the longest gap: 900 is
        // raised to 950, so the ninth class becomes 800-949 and the last one 950-1000.
        QTest::newRow("checked, longest 950 widens the next-to-last class")
            << 1000 << 950 << 10 << true
            << Values{1, 100, 200, 300, 400, 500, 600, 700, 800, 950, 1001};
        // The fitted widths in these rows equal the longest gap divided by 0.8 × d, rounded down:
        // 500 / 8 = 62 here, 1000 / 4 = 250 for d 5 and 1000 / 4.8 = 208 for d 6.
        QTest::newRow("unchecked, longest 500: fitted w 62")
            << 1000 << 500 << 10 << false
            << Values{1, 62, 124, 186, 248, 310, 372, 434, 496, 558, 1001};
        QTest::newRow("unchecked, longest 813: 8 × 100 not above it, w stays 100")
            << 1000 << 813 << 10 << false << hundreds;
        // Two equal bounds make an empty first class, because the first bound is 1 rather than 0
        // and w is 1 as well.
        QTest::newRow("S = d = 10, longest 9: w 1, first class 1-0")
            << 10 << 9 << 10 << true << Values{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
        QTest::newRow("checked, longest = S: ninth class 800-999, tenth 1000-1000")
            << 1000 << 1000 << 10 << true
            << Values{1, 100, 200, 300, 400, 500, 600, 700, 800, 1000, 1001};
        QTest::newRow("unchecked, d 5, longest 1000: w 250 above S div d")
            << 1000 << 1000 << 5 << false << Values{1, 250, 500, 750, 1000, 1001};
        // 5 × 208 = 1040 passes S + 1 = 1001, so the last class runs from 1040 to 1000 and can
        // hold nothing. Gaps from 832 up belong to the class before it.
        QTest::newRow("unchecked, d 6, longest 1000: bounds not ascending at the end")
            << 1000 << 1000 << 6 << false << Values{1, 208, 416, 624, 832, 1040, 1001};
        // 7 / 8 rounds down to 0, which would put all multiples of w at 0; a width of 1 takes its
        // place.
        QTest::newRow("unchecked, fitted w 0 becomes one spin per class")
            << 1000 << 7 << 10 << false << Values{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1001};
        // With d raised to 5, w is 200, and the fourth multiple, 800, gives way to the longest gap
        // 813.
        QTest::newRow("d below 5 is raised to 5")
            << 1000 << 813 << 0 << true << Values{1, 200, 400, 600, 813, 1001};
        // S + 1 = 2147483648 no longer fits a signed 32-bit integer, so bounds have to be computed
        // and compared in 64 bits.
        QTest::newRow("largest S: bounds past 32 bits")
            << 2147483647 << 2147483647 << 5 << true
            << Values{1, 429496729, 858993458, 1288490187, 2147483647, 2147483648LL};
    }
    void chart1Bounds() {
        QFETCH(int, spins);
        QFETCH(int, longestGap);
        QFETCH(int, divisions);
        QFETCH(bool, even);
        QFETCH(Values, bounds);
        const auto actual = spinsBetweenWinsBounds(spins, longestGap, divisions, even);
        QCOMPARE(Values(actual.begin(), actual.end()), bounds);
    }

    // Whole Chart1 charts from small histories: bars, labels and the cumulative line's marks.
    void chart1Bars_data() {
        QTest::addColumn<Records>("records");
        QTest::addColumn<int>("spins");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<bool>("even");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("lineMarks");

        // The gaps are 1, 2 and 5, and {5} is the no-hit trial. The line divides by wins plus
        // no-hit trials, here 3 + 1 = 4, so each of them adds 25%.
        QTest::newRow("S 5 below d 10: one bar per number of spins, then no-hit")
            << Records{{1, 2, 2}, {5, 0}, {5}} << 5 << 10 << true
            << numberLabels(1, 5) + QStringList{"ﾉｰﾋｯﾄ"} << Values{1, 1, 0, 0, 1, 1}
            << QStringList{"25%", "50%", "50%", "50%", "75%", "100%"};
        // The five gaps are 9, 1, 2, 3 and 3; the closing entries 0, 8 and 4 are not counted. The
        // last class is 9-10 because the bounds end in 9, 11.
        QTest::newRow("S = d = 10, longest 9: empty 1-0 class, one number per class, then S")
            << Records{{9, 1, 0}, {2, 8}, {3, 3, 4}} << 10 << 10 << true
            << classLabels({{1, 0},
                            {1, 1},
                            {2, 2},
                            {3, 3},
                            {4, 4},
                            {5, 5},
                            {6, 6},
                            {7, 7},
                            {8, 8},
                            {9, 10}}) +
                   QStringList{"10", "ﾉｰﾋｯﾄ"}
            << Values{0, 1, 1, 2, 0, 0, 0, 0, 0, 1, 0, 0}
            << QStringList{"0%",  "20%", "40%", "80%",  "80%",  "80%",
                           "80%", "80%", "80%", "100%", "100%", "100%"};
        // The longest gap 10 makes the last class 10-10, yet that class stays 0: the win on spin
        // 10 goes to the separate bar labelled "10" and must not appear in both.
        QTest::newRow("a gap equal to S counts only in the bar labelled S")
            << Records{{10, 0}, {9, 1}} << 10 << 10 << true
            << classLabels({{1, 0},
                            {1, 1},
                            {2, 2},
                            {3, 3},
                            {4, 4},
                            {5, 5},
                            {6, 6},
                            {7, 7},
                            {8, 9},
                            {10, 10}}) +
                   QStringList{"10", "ﾉｰﾋｯﾄ"}
            << Values{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}
            << QStringList{"0%", "0%", "0%",  "0%",  "0%",   "0%",
                           "0%", "0%", "50%", "50%", "100%", "100%"};
        // The 999 shows that the first class that fits is taken. Sorting the bounds or searching
        // them by bisection would have to keep this result, although 1040 is followed by 1001.
        QTest::newRow("unchecked d 6: a gap of 999 in 832-1039, the class 1040-1000 empty")
            << Records{{1000}, {999, 1}, {100, 900}, {208, 792}} << 1000 << 6 << false
            << classLabels(
                   {{1, 207}, {208, 415}, {416, 623}, {624, 831}, {832, 1039}, {1040, 1000}}) +
                   QStringList{"1000", "ﾉｰﾋｯﾄ"}
            << Values{1, 1, 0, 0, 1, 0, 0, 1}
            << QStringList{"25%", "50%", "50%", "50%", "75%", "75%", "75%", "100%"};
        // A trial without a win still counts as a longest gap of S, which raises the bound 800 to
        // 1000 and gives the classes 600-999 and 1000-1000.
        QTest::newRow("no win at all: every bar and point 0 but the no-hit bar and the 100")
            << Records{{1000}, {1000}, {1000}} << 1000 << 5 << true
            << classLabels({{1, 199}, {200, 399}, {400, 599}, {600, 999}, {1000, 1000}}) +
                   QStringList{"1000", "ﾉｰﾋｯﾄ"}
            << Values{0, 0, 0, 0, 0, 0, 3}
            << QStringList{"0%", "0%", "0%", "0%", "0%", "0%", "100%"};
        // Wins plus no-hit trials are 0 here, so there is nothing to divide by; the points stay at
        // 0 and only the fixed closing point is 100. With a longest gap of 0 the bound 800 keeps
        // its place.
        QTest::newRow("no trial played: zero bars, the line at 0 and the closing 100")
            << Records{} << 1000 << 5 << true
            << classLabels({{1, 199}, {200, 399}, {400, 599}, {600, 799}, {800, 1000}}) +
                   QStringList{"1000", "ﾉｰﾋｯﾄ"}
            << Values{0, 0, 0, 0, 0, 0, 0}
            << QStringList{"0%", "0%", "0%", "0%", "0%", "0%", "100%"};
        // Two of three wins are 66.66…%, shown as 66.7%. S is 2 and d is 5, so the bars are single
        // numbers of spins.
        QTest::newRow("cumulative marks keep one decimal")
            << Records{{1, 1, 1}, {2, 0}} << 2 << 5 << true << QStringList{"1", "2", "ﾉｰﾋｯﾄ"}
            << Values{2, 1, 0} << QStringList{"66.7%", "100%", "100%"};
    }
    void chart1Bars() {
        QFETCH(Records, records);
        QFETCH(int, spins);
        QFETCH(int, divisions);
        QFETCH(bool, even);
        // History and statistics come from the same records, so the longest gap that shapes the
        // classes agrees with the gaps counted into them.
        const FixtureRun run(records);
        const SpinsBetweenWinsChart chart = spinsBetweenWinsChart(
            GapTally(run.history), spins, run.statistics, divisions, even, separators);
        // QTEST looks up the expected column by name, which is why labels, values and lineMarks
        // have no QFETCH.
        QTEST(labelsOf(chart.bars), "labels");
        QTEST(valuesOf(chart.bars), "values");
        QTEST(marksOf(chart.line), "lineMarks");
        QCOMPARE(chart.line.size(), chart.bars.size());
        // The marks are rounded text, so the number behind the last point is checked separately.
        QCOMPARE(chart.line.back().value, 100.0);
    }

    // Real runs: every class equals the literal first-fit count, the bars before the no-hit bar
    // add up to totalWins, and the line's last point before 100 is computed as defined.
    void chart1MatchesLiteralRule_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<bool>("even");
        QTest::addColumn<int>("stopBeforeTrial");
        QTest::addColumn<int>("shape");
        QTest::newRow("1/99, even classes")
            << RunSettings{1, 99, 1000, 300} << 10 << true << -1 << int(anyShape);
        QTest::newRow("1/99, fitted classes")
            << RunSettings{1, 99, 1000, 300} << 10 << false << -1 << int(anyShape);
        // Needs at least one trial without a win, so that the longest gap is 1000 and the fitted
        // width 208 gives a fifth multiple of 1040 above 1001.
        QTest::newRow("1/300, fitted d 6 with no-hit trials: bounds not ascending")
            << RunSettings{1, 300, 1000, 300} << 6 << false << -1 << int(descendingEnd);
        // With d 1000 the fitted width is the longest gap / 800, which is 0 as long as no gap
        // reaches 800 spins.
        QTest::newRow("1/2, fitted, w 0 raised to 1")
            << RunSettings{1, 2, 10000, 50} << 1000 << false << -1 << int(unitWidth);
        QTest::newRow("1/300, a thousand classes")
            << RunSettings{1, 300, 5000, 100} << 1000 << true << -1 << int(anyShape);
        QTest::newRow("long gaps beyond the dense tally")
            << RunSettings{1, 100000, 300000, 40} << 7 << false << -1 << int(anyShape);
        QTest::newRow("stopped after 120 of 300 trials: empty records add nothing")
            << RunSettings{1, 99, 1000, 300} << 10 << true << 120 << int(anyShape);
    }
    void chart1MatchesLiteralRule() {
        QFETCH(RunSettings, settings);
        QFETCH(int, divisions);
        QFETCH(bool, even);
        QFETCH(int, stopBeforeTrial);
        QFETCH(int, shape);
        WinHistory history;
        RunStatistics statistics;
        // -1 in the table means no stop: INT32_MAX lies far above the trial indexes of these runs.
        StopBeforeTrial control{stopBeforeTrial < 0 ? INT32_MAX : stopBeforeTrial};
        playReferenceRun(settings, 20240611, history, statistics, control);
        // Without a win, all counts would be 0 and the comparisons below would hold without
        // testing anything.
        QVERIFY(statistics.totalWins > 0);

        const SpinsBetweenWinsChart chart = spinsBetweenWinsChart(
            GapTally(history), settings.spinsPerTrial, statistics, divisions, even, separators);
        // The bounds come from the function under test, called with the chart's own inputs. This
        // test therefore checks the counting only; the bounds themselves are held to fixed values
        // in chart1Bounds.
        const auto bounds =
            spinsBetweenWinsBounds(settings.spinsPerTrial, statistics.longestGap, divisions, even);
        // The row's run must give the bounds it is meant to exercise.
        if (shape == descendingEnd) {
            QVERIFY(bounds[bounds.size() - 2] > bounds.back());
        } else if (shape == unitWidth) {
            // The width is read between bounds 1 and 2, since bound 0 is 1 and not a multiple of
            // w. The expected 1 is an int64_t because QCOMPARE wants the same type on both sides.
            QCOMPARE(bounds[2] - bounds[1], std::int64_t{1});
        }
        const auto literal = literalFirstFitCounts(history, settings.spinsPerTrial, bounds);
        // literal holds the d classes and the bar for S; the no-hit bar is the one extra. QCOMPARE
        // leaves the test on a mismatch, so the loop below cannot index past the bars.
        QCOMPARE(chart.bars.size(), literal.size() + 1);
        std::int64_t sum = 0;
        for (std::size_t k = 0; k < literal.size(); ++k) {
            QCOMPARE(chart.bars[k].value, literal[k]);
            sum += chart.bars[k].value;
        }
        // Each win ends exactly one gap, so a gap lost or counted twice shows up here.
        QCOMPARE(sum, statistics.totalWins);
        QCOMPARE(chart.bars.back().value, qint64(statistics.noHitTrials));
        // The point before the last covers all wins but not yet the no-hit trials; the step from
        // there to 100 is the share of the no-hit bar.
        const double base = double(statistics.totalWins + statistics.noHitTrials);
        QCOMPARE(chart.line[chart.line.size() - 2].value,
                 double(statistics.totalWins) / base * 100);
    }

    void divisionsAreClamped_data() {
        QTest::addColumn<int>("divisions");
        QTest::addColumn<int>("classes");
        // The number of classes is kept within 5 to 1000, and both Chart1 and Chart3 have to
        // follow the same limits.
        QTest::newRow("0 draws 5 classes") << 0 << 5;
        QTest::newRow("-7 draws 5 classes") << -7 << 5;
        QTest::newRow("1000 stays") << 1000 << 1000;
        QTest::newRow("5000 draws 1000 classes") << 5000 << 1000;
    }
    void divisionsAreClamped() {
        QFETCH(int, divisions);
        QFETCH(int, classes);
        // The 10000 spins passed below exceed the upper limit of 1000 classes, so Chart1 does not
        // switch to one bar per number of spins, as it does when S is below d.
        const FixtureRun run({{3, 2, 5000}, {10000}});
        const SpinsBetweenWinsChart chart1 = spinsBetweenWinsChart(
            GapTally(run.history), 10000, run.statistics, divisions, true, separators);
        // The two extra bars are the one for gaps equal to S and the no-hit bar; Chart3 has no
        // such extras.
        QCOMPARE(int(chart1.bars.size()), classes + 2);
        const WinsPerTrialChart chart3 =
            winsPerTrialChart(run.history, run.statistics, divisions, separators);
        QCOMPARE(int(chart3.bars.size()), classes);
    }

    // Chart2's bounds b0..b10 from the two texts.
    void chart2Bounds_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<Values>("bounds");
        // With E = denominator / numerator rounded down, the bounds are 0, E/10, E/4, E/2, E and
        // then 2E to 7E, each division rounded down: 99 gives 9, 24, 49, 99, 198 and so on to 693.
        QTest::newRow("1/99") << "1"
                              << "99" << Values{0, 9, 24, 49, 99, 198, 297, 396, 495, 594, 693};
        QTest::newRow("1/9: b1 is 0") << "1"
                                      << "9" << Values{0, 0, 2, 4, 9, 18, 27, 36, 45, 54, 63};
        QTest::newRow("2/5: E 2") << "2"
                                  << "5" << Values{0, 0, 0, 1, 2, 4, 6, 8, 10, 12, 14};
        QTest::newRow("numerator above the denominator: E 0") << "100"
                                                              << "99" << Values(11, 0);
        QTest::newRow("blanks and full-width digits read as Start reads them")
            << " １ "
            << "９９　" << Values{0, 9, 24, 49, 99, 198, 297, 396, 495, 594, 693};
        QTest::newRow("grouped as Start reads it: 1,000")
            << "1"
            << " 1,000 " << Values{0, 100, 250, 500, 1000, 2000, 3000, 4000, 5000, 6000, 7000};
        // The misplaced comma makes the whole denominator read as 1 instead of 10 or 1000, so E is
        // 1 and the three fractions of it round to 0.
        QTest::newRow("a separator out of place is no number: 1/1")
            << "1"
            << "10,00" << Values{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("beyond 32 bits is no number Start takes: 1/1")
            << "1"
            << "4,294,967,296" << Values{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("emptied numerator reads as 1")
            << ""
            << "99" << Values{0, 9, 24, 49, 99, 198, 297, 396, 495, 594, 693};
        // No finite E exists, so b1 to b10 take the largest 64-bit value, and a comparison with b1
        // already places any gap in the first bar.
        QTest::newRow("numerator 0: no win expected, bounds unbounded")
            << "0"
            << "99" << Values{0} + Values(10, unbounded);
        QTest::newRow("0/0: all bounds 0") << "0"
                                           << "0" << Values(11, 0);
        // The quotient 2147483648 does not fit a signed 32-bit integer, so the division has to be
        // done in 64 bits.
        QTest::newRow("-2147483648 div -1 is 2^31, no divide fault") << "-1"
                                                                     << "-2147483648"
                                                                     << Values{0,
                                                                               214748364,
                                                                               536870912,
                                                                               1073741824,
                                                                               2147483648LL,
                                                                               4294967296LL,
                                                                               6442450944LL,
                                                                               8589934592LL,
                                                                               10737418240LL,
                                                                               12884901888LL,
                                                                               15032385536LL};
        QTest::newRow("largest denominator: 7 × E past 32 bits") << "1"
                                                                 << "2147483647"
                                                                 << Values{0,
                                                                           214748364,
                                                                           536870911,
                                                                           1073741823,
                                                                           2147483647,
                                                                           4294967294LL,
                                                                           6442450941LL,
                                                                           8589934588LL,
                                                                           10737418235LL,
                                                                           12884901882LL,
                                                                           15032385529LL};
        // Division truncates toward zero: -99 / 10 is -9 and -99 / 4 is -24. Rounding down would
        // give -10 and -25.
        QTest::newRow("negative E: every bound from b1 at most 0")
            << "-1"
            << "99" << Values{0, -9, -24, -49, -99, -198, -297, -396, -495, -594, -693};
    }
    void chart2Bounds() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(Values, bounds);
        // The texts are passed as UTF-8, so the reader meets full-width digits as several bytes
        // each. The "," is the grouping separator that makes " 1,000 " read as 1000.
        const ExpectationBounds actual =
            expectationBounds(numerator.toStdString(), denominator.toStdString(), ",");
        QCOMPARE(Values(actual.begin(), actual.end()), bounds);
    }

    // One trial holding gaps on both sides of the 1/99 bounds, and one no-hit trial.
    void chart2Bars_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<Values>("values");
        // Upper bounds are inclusive here, unlike in Chart1: 9 is still in the first bar and 10 in
        // the second, 99 is in ～1/1 and 100 in ～２倍, 693 is in ～７倍 and 694 beyond it.
        QTest::newRow("1/99: each gap in the bar its bounds give")
            << "1"
            << "99" << Values{5, 2, 2, 2, 1, 0, 0, 0, 0, 1, 1, 1};
        // b0 and b1 are both 0, so the first bar cannot hold a gap. The 9 falls in ～1/1, 10 in
        // ～２倍, and 99, 100, 693 and 694 lie above 63.
        QTest::newRow("1/9: nothing in ～1/10, 1 and 2 in ～1/4")
            << "1"
            << "9" << Values{0, 2, 2, 1, 1, 2, 0, 0, 2, 0, 4, 1};
        QTest::newRow("2/5: 1 in ～1/2, 2 in ～1/1, 3 and 4 in ～２倍")
            << "2"
            << "5" << Values{0, 0, 1, 1, 2, 0, 0, 2, 0, 0, 8, 1};
        // The bounds are all 0 and a gap is at least 1, so each of the 14 gaps passes b10.
        QTest::newRow("E 0: every gap in ７倍超") << "100"
                                                  << "99" << Values(10, 0) + Values{14, 1};
        QTest::newRow("numerator 0: every gap in ～1/10")
            << "0"
            << "99" << Values{14} + Values(10, 0) + Values{1};
        QTest::newRow("negative E: every gap in ７倍超") << "-1"
                                                         << "99" << Values(10, 0) + Values{14, 1};
    }
    void chart2Bars() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(Values, values);
        // The values sit in pairs on both sides of the 1/99 bounds. The closing 0 says that the
        // last win came on the final spin; it is no gap, which leaves 14 gaps and one no-hit
        // trial.
        const FixtureRun run({{1, 2, 3, 4, 9, 10, 24, 25, 49, 50, 99, 100, 693, 694, 0}, {3000}});
        const GapAgainstExpectationChart chart = gapAgainstExpectationChart(
            GapTally(run.history), run.statistics.noHitTrials, numerator.toStdString(),
            denominator.toStdString(), ",", separators);
        QCOMPARE(labelsOf(chart.bars),
                 (QStringList{"～1/10", "～1/4", "～1/2", "～1/1", "～２倍", "～３倍", "～４倍",
                              "～５倍", "～６倍", "～７倍", "７倍超", "ノーヒット"}));
        QCOMPARE(valuesOf(chart.bars), values);
    }

    void chart2PercentMarks_data() {
        QTest::addColumn<Records>("records");
        QTest::addColumn<QStringList>("marks");
        // Six gaps and one no-hit trial make 7: 3/7 is 42.86 %, 2/7 is 28.57 % and 1/7 is 14.29 %.
        QTest::newRow("shares of the sum of all twelve bars, two decimals at most")
            << Records{{1, 1, 1, 50, 50, 100, 0}, {1000}}
            << QStringList{"42.86 %", "0 %", "0 %", "28.57 %", "14.29 %", "0 %",
                           "0 %",     "0 %", "0 %", "0 %",     "0 %",     "14.29 %"};
        QTest::newRow("no win: the class bars 0 %, the no-hit bar 100 %")
            << Records{{1000}, {1000}} << QStringList(11, "0 %") + QStringList{"100 %"};
        // The sum of the bars is 0 and must not be divided by. Unlike Chart1's line, which still
        // closes at 100%, nothing here reaches 100 %.
        QTest::newRow("no trial played: nothing to share, every mark 0 %")
            << Records{} << QStringList(12, "0 %");
    }
    void chart2PercentMarks() {
        QFETCH(Records, records);
        const FixtureRun run(records);
        const GapAgainstExpectationChart chart = gapAgainstExpectationChart(
            GapTally(run.history), run.statistics.noHitTrials, "1", "99", ",", separators);
        QTEST(marksOf(chart.bars), "marks");
    }

    // Chart3 from trials with the given numbers of wins. The first class starts at the fewest wins
    // of any played trial, so every played trial is in a bar.
    void chart3Bars_data() {
        QTest::addColumn<QList<int>>("winsPerTrial");
        QTest::addColumn<int>("unplayed");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<Values>("counts");
        const QStringList threeToTwentyThree = classLabels({{3, 4},
                                                            {5, 6},
                                                            {7, 8},
                                                            {9, 10},
                                                            {11, 12},
                                                            {13, 14},
                                                            {15, 16},
                                                            {17, 18},
                                                            {19, 20},
                                                            {21, 23}});
        const QStringList zeroToThirty = classLabels({{0, 2},
                                                      {3, 5},
                                                      {6, 8},
                                                      {9, 11},
                                                      {12, 14},
                                                      {15, 17},
                                                      {18, 20},
                                                      {21, 23},
                                                      {24, 26},
                                                      {27, 30}});
        // The width is (most - fewest) / d rounded down, plus 1: 17 / 10 + 1 = 2. The last class
        // takes one number more than the others, ending at 3 + 10 × 2 = 23.
        QTest::newRow("fewest 3, most 20, no no-hit day: w 2, last 21-23")
            << QList<int>{3, 4, 20} << 0 << 10 << threeToTwentyThree
            << Values{2, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        // The no-hit trial moves the fewest wins from 3 to 0, so the width becomes 20 / 10 + 1 = 3
        // and the same three winning trials land in other bars.
        QTest::newRow("weakest winning day 3 and a no-hit day: from 0, w 3, the no-hit day in 0-2")
            << QList<int>{3, 4, 20, 0} << 0 << 10 << zeroToThirty
            << Values{1, 2, 0, 0, 0, 0, 1, 0, 0, 0};
        QTest::newRow("weakest day 1, no no-hit day: the first bar is 1")
            << QList<int>{1, 4, 2} << 0 << 5 << QStringList{"1", "2", "3", "4", "5～"}
            << Values{1, 1, 0, 1, 0};
        QTest::newRow("weakest day 2, no no-hit day: the first bar is 2")
            << QList<int>{2, 6, 2} << 0 << 5 << QStringList{"2", "3", "4", "5", "6～"}
            << Values{2, 0, 0, 0, 1};
        QTest::newRow("weakest winning day 2 and no-hit days: from 0, every day in a bar")
            << QList<int>{2, 0, 6, 0} << 0 << 5
            << classLabels({{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 10}}) << Values{2, 1, 0, 1, 0};
        QTest::newRow("fewest 0, most 22: w 3, no-hit trials in 0-2")
            << QList<int>{0, 1, 22, 2} << 0 << 10 << zeroToThirty
            << Values{3, 0, 0, 0, 0, 0, 0, 1, 0, 0};
        QTest::newRow("fewest 0, most 6: w 1, last label 9～")
            << QList<int>{0, 1, 6} << 0 << 10 << numberLabels(0, 8) + QStringList{"9～"}
            << Values{1, 1, 0, 0, 0, 0, 1, 0, 0, 0};
        // 9 / 10 + 1 gives width 1, so bars are labelled with single numbers and the last one, 3 +
        // 9 = 12, is open upward.
        QTest::newRow("fewest 3, most 12: w 1, last label 12～")
            << QList<int>{3, 12, 12} << 0 << 10 << numberLabels(3, 11) + QStringList{"12～"}
            << Values{1, 0, 0, 0, 0, 0, 0, 0, 0, 2};
        QTest::newRow("fewest 3, most 13: w 2 as in the first row")
            << QList<int>{3, 13} << 0 << 10 << threeToTwentyThree
            << Values{1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
        QTest::newRow("no win at all: w 1, every trial in the bar labelled 0")
            << QList<int>{0, 0, 0} << 0 << 10 << numberLabels(0, 8) + QStringList{"9～"}
            << Values{3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("every trial with 5 wins: all in the first bar")
            << QList<int>{5, 5, 5} << 0 << 10 << numberLabels(5, 13) + QStringList{"14～"}
            << Values{3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("most - fewest = d - 1 gives w 1")
            << QList<int>{0, 1, 4} << 0 << 5 << QStringList{"0", "1", "2", "3", "4～"}
            << Values{1, 1, 0, 0, 1};
        // 5 / 5 + 1 = 2, one step past the row above, where 4 / 5 + 1 is still 1. The plus 1 keeps
        // the largest value inside the classes.
        QTest::newRow("most - fewest = d gives w 2, the last label ends at bounds[d]")
            << QList<int>{0, 1, 5} << 0 << 5
            << classLabels({{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 10}}) << Values{2, 0, 1, 0, 0};
        // An unplayed trial has an empty record, a no-hit trial a record with one entry. Counting
        // both as 0 wins would make the first bar 4 instead of 1.
        QTest::newRow("stopped run: trials that never began are not counted")
            << QList<int>{0, 1} << 3 << 5 << QStringList{"0", "1", "2", "3", "4～"}
            << Values{1, 1, 0, 0, 0};
    }
    void chart3Bars() {
        QFETCH(QList<int>, winsPerTrial);
        QFETCH(int, unplayed);
        QFETCH(int, divisions);
        Records records;
        for (const int wins : winsPerTrial) {
            records.push_back(trialWithWins(wins));
        }
        // The unplayed trials are added behind the records, as a stopped run leaves them.
        const FixtureRun run(records, unplayed);
        const WinsPerTrialChart chart =
            winsPerTrialChart(run.history, run.statistics, divisions, separators);
        QTEST(labelsOf(chart.bars), "labels");
        QTEST(valuesOf(chart.bars), "counts");
        // Every played trial, and no other, is counted.
        QCOMPARE(std::accumulate(chart.bars.begin(), chart.bars.end(), qint64(0),
                                 [](qint64 sum, const ChartBar& bar) { return sum + bar.value; }),
                 qint64(winsPerTrial.size()));
    }

    void chart3EmptyWithoutTrials() {
        // Chart3 returns no bars at all here, whereas Chart1 still draws its classes with zero
        // bars.
        const FixtureRun run({});
        QVERIFY(winsPerTrialChart(run.history, run.statistics, 10, separators).bars.empty());
    }

    void chart3BoundsPast32Bits() {
        const FixtureRun run({trialWithWins(3), trialWithWins(40)});
        // The statistics are set by hand, because a trial with 2147483647 wins would be
        // impractical to build. The width is 2147483644 / 5 + 1 = 429496729, and the last label
        // ends at 3 + 5 × 429496729 = 2147483648, one past the 32-bit range. The real trials, with
        // 3 and 40 wins, both fall in the first class.
        const WinsPerTrialChart chart = winsPerTrialChart(
            run.history, RunStatistics{.mostWins = 2147483647, .fewestWins = 3}, 5, separators);
        QCOMPARE(labelsOf(chart.bars), classLabels({{3, 429496731},
                                                    {429496732, 858993460},
                                                    {858993461, 1288490189},
                                                    {1288490190, 1717986918},
                                                    {1717986919, 2147483648LL}}));
        QCOMPARE(valuesOf(chart.bars), (Values{2, 0, 0, 0, 0}));
    }

    // DrawCharts in one call reads the records and the controls as they stand.
    void resultChartsReadsControls() {
        RunRecords records;
        // The 99 here differs on purpose from the "9" in the controls below, so the test can tell
        // which of the two Chart2 uses.
        records.settings = {1, 99, 100, 2};
        records.history = historyOf({{20, 30, 50}, {100}});
        records.statistics = deriveStatistics(records.history);
        const ResultCharts charts =
            resultCharts(records, ChartControls{0, false, "", "9"}, separators);
        // The 0 divisions are raised to 5: five classes plus two bars here, and five bars in
        // Chart3.
        QCOMPARE(charts.chart1.bars.size(), std::size_t(7));
        // Bounds from E = 9 put 20 in 19-27 and 30 in 28-36. With the 99 from the settings they
        // would fall in ～1/4 and ～1/2 instead.
        QCOMPARE(valuesOf(charts.chart2.bars), (Values{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1}));
        QCOMPARE(charts.chart3.bars.size(), std::size_t(5));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ResultChartsTest)
#include "tst_result_charts.moc"

/*
 * Checks the texts that sum up a run: settings and statistics go in, fourteen formatted figures
 * come out and are compared as strings in row order. QtTest feeds the rows of a `_data` slot one
 * by one to the slot named before the suffix. textsOf() flattens a figure struct by walking
 * rowOrder, so every expected list here must keep that order. Two tests without rows cover the
 * cleared state and the copied text. marks() checks three number formats for chart marks with the
 * same two separator sets.
 */
#include <QTest>

#include "analysis/charts/MarkFormat.h"
#include "analysis/results/SummaryFigures.h"

using namespace ruvenka;
using namespace Qt::Literals::StringLiterals;
// Makes the structs known to Qt's meta-type system, through which QtTest stores a column's values
// and QFETCH reads them back by type.
Q_DECLARE_METATYPE(RunSettings)
Q_DECLARE_METATYPE(RunStatistics)

namespace {

// The group separator comes first, then the decimal one: with this pair 365000 reads "365,000" and
// a hundred reads "100.00".
const LocaleSeparators english{",", "."};
const LocaleSeparators german{".", ","};

// The figures in the window's row order: "抽選結果", then "一日単位での統計".
constexpr std::string SummaryFigures::*rowOrder[] = {
    &SummaryFigures::totalSpins,      &SummaryFigures::totalWins,
    &SummaryFigures::runProbability,  &SummaryFigures::shortestGap,
    &SummaryFigures::longestGap,      &SummaryFigures::trialsPlayed,
    &SummaryFigures::averageWins,     &SummaryFigures::noHitTrials,
    &SummaryFigures::slowestFirstWin, &SummaryFigures::fastestFirstWin,
    &SummaryFigures::mostWins,        &SummaryFigures::mostWinsProbability,
    &SummaryFigures::fewestWins,      &SummaryFigures::fewestWinsProbability,
};

// Reads the fields through the member pointers, so a failing comparison gives an index that counts
// along rowOrder.
QStringList textsOf(const SummaryFigures& figures) {
    QStringList texts;
    for (const auto field : rowOrder) {
        texts << QString::fromStdString(figures.*field);
    }
    return texts;
}

// Unscoped, so that a kind converts to the int its column holds. The name `value` is hidden inside
// marks() by the fetched variable.
enum MarkKind { value, percent, spacedPercent };

}  // namespace

class SummaryFiguresTest : public QObject {
    Q_OBJECT

  private slots:
    // The values streamed into a row must follow the order and the exact types of the columns
    // added here.
    void summaryFigures_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<RunStatistics>("statistics");
        // The trials that began: all that were asked for, unless the run was aborted.
        QTest::addColumn<int>("trialsPlayed");
        // The row stores a flag, and the test turns it into one of the two separator constants, so
        // LocaleSeparators needs no meta-type.
        QTest::addColumn<bool>("germanSeparators");
        // In row order: spins, wins, probability, shortest and longest gap; trials, average,
        // no-hit trials, slowest and fastest first win, most wins and their probability, fewest
        // wins and their probability.
        QTest::addColumn<QStringList>("expected");

        // Settings: numerator, denominator, spins per trial, trials.
        // clang-format off
        QTest::newRow("a year of 1000-spin days: grouped totals, reciprocals in order")
            << RunSettings{1, 99, 1000, 365}
            << RunStatistics{.totalSpins = 365000, .totalWins = 3650, .shortestGap = 1, .longestGap = 812,
                             .slowestFirstWin = 400, .fastestFirstWin = 1, .mostWins = 8, .noHitTrials = 2, .fewestWins = 3}
            << 365 << false
            << QStringList{"365,000", "3,650", "1/100.00", "1", "812", "365", "10.00", "2", "400", "1", "8", "1/125.00", "3", "1/333.33"};
        // 801 / 8 is exactly 100.125, which a double holds without error, so this is a true tie;
        // rounding half to even would give 100.12. With one trial the run, its best day and its
        // weakest day share the same figure.
        QTest::newRow("801 spins with 8 wins: a third decimal of 5 rounds up to 1/100.13")
            << RunSettings{1, 99, 801, 1}
            << RunStatistics{.totalSpins = 801, .totalWins = 8, .shortestGap = 2, .longestGap = 240,
                             .slowestFirstWin = 30, .fastestFirstWin = 30, .mostWins = 8, .noHitTrials = 0, .fewestWins = 8}
            << 1 << false
            << QStringList{"801", "8", "1/100.13", "2", "240", "1", "8.00", "0", "30", "30", "8", "1/100.13", "8", "1/100.13"};
        // The average is a dash as well, although 0 / 12 could be computed. The longest gap is
        // still 1,000, because a day without a win counts its whole length.
        QTest::newRow("no win at all: zeros, the no-hit count equals the days, four dashes")
            << RunSettings{0, 99, 1000, 12}
            << RunStatistics{.totalSpins = 12000, .totalWins = 0, .shortestGap = 0, .longestGap = 1000,
                             .slowestFirstWin = 0, .fastestFirstWin = 0, .mostWins = 0, .noHitTrials = 12, .fewestWins = 0}
            << 12 << false
            << QStringList{"12,000", "0", "-", "0", "1,000", "12", "-", "12", "0", "0", "0", "-", "0", "-"};
        // 30 / 9 = 3.33 for the run, 10 / 5 = 2.00 for the best day and 10 / 1 = 10.00 for the
        // weakest.
        QTest::newRow("a weakest winning day of 1 win: shown with its probability")
            << RunSettings{1, 2, 10, 3}
            << RunStatistics{.totalSpins = 30, .totalWins = 9, .shortestGap = 1, .longestGap = 6,
                             .slowestFirstWin = 3, .fastestFirstWin = 1, .mostWins = 5, .noHitTrials = 0, .fewestWins = 1}
            << 3 << false
            << QStringList{"30", "9", "1/3.33", "1", "6", "3", "3.00", "0", "3", "1", "5", "1/2.00", "1", "1/10.00"};
        // The average divides by the days that began: 1430 / 142 = 10.07, where 365 would give
        // 3.92. The day probabilities still use the full 1000 spins of the settings, as in 1000 /
        // 21 = 47.62.
        QTest::newRow("aborted on day 142 of 365: the days played and the average over them")
            << RunSettings{1, 99, 1000, 365}
            << RunStatistics{.totalSpins = 141500, .totalWins = 1430, .shortestGap = 1, .longestGap = 700,
                             .slowestFirstWin = 400, .fastestFirstWin = 1, .mostWins = 21, .noHitTrials = 1, .fewestWins = 2}
            << 142 << false
            << QStringList{"141,500", "1,430", "1/98.95", "1", "700", "142", "10.07", "1", "400", "1", "21", "1/47.62", "2", "1/500.00"};
        // Relies on a default RunStatistics being all zeros. The counts read "0" here, unlike the
        // empty texts of the cleared state.
        QTest::newRow("aborted before the first day began: 0 days, no average")
            << RunSettings{1, 99, 1000, 365}
            << RunStatistics{}
            << 0 << false
            << QStringList{"0", "0", "-", "0", "0", "0", "-", "0", "0", "0", "0", "-", "0", "-"};
        // Spins, wins and the two gaps get separators; the day count, no-hit count, first wins and
        // win counts do not, so 5000 and 5678 stay plain. The average is 1234567 / 5000 = 246.91.
        QTest::newRow("four-digit figures grouped only in the run's totals and gaps")
            << RunSettings{1, 9999, 100000, 5000}
            << RunStatistics{.totalSpins = 500000000, .totalWins = 1234567, .shortestGap = 1234, .longestGap = 99999,
                             .slowestFirstWin = 5678, .fastestFirstWin = 1001, .mostWins = 2345, .noHitTrials = 1002, .fewestWins = 1003}
            << 5000 << false
            << QStringList{"500,000,000", "1,234,567", "1/405.00", "1,234", "99,999", "5000", "246.91", "1002", "5678", "1001", "2345", "1/42.64", "1003", "1/99.70"};
        // 4 * 2147483647 = 8589934588 spins, exactly twice the wins. The average ends in ,50 and
        // has no group separators, though its integer part has ten digits.
        QTest::newRow("totals past 32 bits are exact; the locale's separators are used")
            << RunSettings{1, 2, 2147483647, 4}
            << RunStatistics{.totalSpins = 8589934588LL, .totalWins = 4294967294LL, .shortestGap = 1, .longestGap = 30,
                             .slowestFirstWin = 5, .fastestFirstWin = 1, .mostWins = 1073741824, .noHitTrials = 0, .fewestWins = 1073741822}
            << 4 << true
            << QStringList{"8.589.934.588", "4.294.967.294", "1/2,00", "1", "30", "4", "1073741823,50", "0", "5", "1", "1073741824", "1/2,00", "1073741822", "1/2,00"};
        // Five wins with no spins and no trials, so the dashes must come from the zero divisors
        // and not from a zero win count.
        QTest::newRow("figures that would divide by zero (no spins, no trials) show -")
            << RunSettings{1, 99, 0, 0}
            << RunStatistics{.totalSpins = 0, .totalWins = 5, .shortestGap = 0, .longestGap = 0,
                             .slowestFirstWin = 0, .fastestFirstWin = 0, .mostWins = 0, .noHitTrials = 0, .fewestWins = 0}
            << 0 << false
            << QStringList{"0", "5", "-", "0", "0", "0", "-", "0", "0", "0", "0", "-", "0", "-"};
        // clang-format on
    }
    void summaryFigures() {
        // The call below needs its `ruvenka::` prefix, because inside the class this slot's own
        // name hides the free function.
        QFETCH(RunSettings, settings);
        QFETCH(RunStatistics, statistics);
        QFETCH(int, trialsPlayed);
        QFETCH(bool, germanSeparators);
        QFETCH(QStringList, expected);
        QCOMPARE(textsOf(ruvenka::summaryFigures(settings, statistics, trialsPlayed,
                                                 germanSeparators ? german : english)),
                 expected);
    }

    void clearedFiguresAreTenEmptyAndFourDashes() {
        // The dashes stand where a run without wins shows them too: the three probabilities and
        // the average.
        QCOMPARE(textsOf(clearedSummaryFigures()),
                 (QStringList{"", "", "-", "", "", "", "-", "", "", "", "", "-", "", "-"}));
    }

    // "結果をコピー": every caption beside its own figure, in the window's order.
    void copiedTextIsOneCaptionTabFigureLinePerFigure() {
        // The fourteen figures differ from one another here, so a caption paired with the wrong
        // figure cannot pass.
        const SummaryFigures figures = ruvenka::summaryFigures(RunSettings{1, 99, 1000, 365},
                                                               RunStatistics{.totalSpins = 365000,
                                                                             .totalWins = 3650,
                                                                             .shortestGap = 1,
                                                                             .longestGap = 812,
                                                                             .slowestFirstWin = 400,
                                                                             .fastestFirstWin = 2,
                                                                             .mostWins = 8,
                                                                             .noHitTrials = 5,
                                                                             .fewestWins = 3},
                                                               365, english);
        // The text is read as UTF-8, and the last line ends in a newline like the others.
        QCOMPARE(QString::fromStdString(summaryFiguresText(figures)),
                 u"抽選回数\t365,000\n当選回数\t3,650\n当選確率\t1/100.00\n最短当選\t1\n"
                 u"最大ハマリ\t812\n実践日数\t365\n平均当選回数\t10.00\nノーヒット回数\t5\n"
                 u"最遅初当たり\t400\n最短初当たり\t2\n最高当選回数\t8\n"
                 u"最高当選確率\t1/125.00\n最低当選回数\t3\n最低当選確率\t1/333.33\n"_s);
    }

    void marks_data() {
        // An int column, so the rows cast the enumerator: QtTest expects the streamed type to
        // match the column's.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("germanSeparators");
        QTest::addColumn<QString>("expected");
        QTest::newRow("#,##0.###: zero") << int(value) << 0.0 << false << "0";
        QTest::newRow("#,##0.###: a count is grouped, no decimals")
            << int(value) << 1234567.0 << false << "1,234,567";
        QTest::newRow("#,##0.###: trailing zero decimals dropped")
            << int(value) << 2.5 << false << "2.5";
        QTest::newRow("#,##0.###: half-up at the third decimal")
            << int(value) << 2.0005 << false << "2.001";
        // Rounding has to come before grouping: 999.9996 becomes 1000.000, which then needs a
        // separator and drops its decimals.
        QTest::newRow("#,##0.###: rounding carries into the integer and a new group")
            << int(value) << 999.9996 << false << "1,000";
        // -0.0004 rounds to zero, and the minus sign must go with it instead of giving "-0".
        QTest::newRow("#,##0.###: below half a unit is zero without a sign")
            << int(value) << -0.0004 << false << "0";
        QTest::newRow("#,##0.###: locale separators") << int(value) << 1234.5 << true << "1.234,5";
        // The input is not multiplied by 100, and no bare decimal point is left before the sign.
        QTest::newRow("##0.#%: already a percentage, 100 stays 100")
            << int(percent) << 100.0 << false << "100%";
        QTest::newRow("##0.#%: one decimal at most")
            << int(percent) << 100.0 / 3 << false << "33.3%";
        QTest::newRow("##0.#%: 99.95 rounds up to 100") << int(percent) << 99.95 << false << "100%";
        QTest::newRow("##0.#%: 99.94 stays") << int(percent) << 99.94 << false << "99.9%";
        // 0.04 rounds to 0.0 at one decimal, while the format with two decimals would still show
        // it.
        QTest::newRow("##0.#%: a tiny share is 0") << int(percent) << 0.04 << false << "0%";
        QTest::newRow("##0.## %: zero") << int(spacedPercent) << 0.0 << false << "0 %";
        QTest::newRow("##0.## %: two decimals at most")
            << int(spacedPercent) << 200.0 / 3 << false << "66.67 %";
        // 100.125 is exact in binary, so it is a real tie and shows that ties go up.
        QTest::newRow("##0.## %: a third decimal of 5 rounds up")
            << int(spacedPercent) << 100.125 << false << "100.13 %";
        QTest::newRow("##0.## %: half a hundredth shows")
            << int(spacedPercent) << 0.005 << false << "0.01 %";
        QTest::newRow("##0.## %: locale decimal separator")
            << int(spacedPercent) << 12.5 << true << "12,5 %";
    }
    void marks() {
        QFETCH(int, kind);
        QFETCH(double, value);
        QFETCH(bool, germanSeparators);
        QFETCH(QString, expected);
        const LocaleSeparators& separators = germanSeparators ? german : english;
        // Widening a double is exact, so ties such as 100.125 reach the format functions
        // unchanged.
        const long double v = value;
        // The qualifier is needed, since the local double `value` hides the enumerator of the same
        // name. A kind that is neither of the first two takes the spaced percent format.
        const std::string text = kind == MarkKind::value     ? valueMark(v, separators)
                                 : kind == MarkKind::percent ? percentMark(v, separators)
                                                             : spacedPercentMark(v, separators);
        QCOMPARE(QString::fromStdString(text), expected);
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because a Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(SummaryFiguresTest)
#include "tst_summary_figures.moc"

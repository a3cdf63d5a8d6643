/*
 * Checks the drought figures of simulated runs against hand-worked values and against theory: the
 * chance of going N spins without a win, quantiles of the gaps, wins per day and first wins. Small
 * runs are written as lists of entries, analysed through AnalysedRun and flattened to text, so
 * that one string comparison covers value, rounding and note together. The counting structures are
 * compared with a plainly sorted copy of the same values. One large run with a fixed seed is held
 * to statistical bounds instead of exact figures. The tests share only constants and each builds
 * its own run, so they do not depend on their order.
 */
#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>

#include "HistoryFixture.h"
#include "analysis/drought/DroughtAnalysis.h"
#include "analysis/drought/DroughtTally.h"
#include "analysis/theory/TheoryOverlays.h"
#include "analysis/theory/TheoryWinCounts.h"
#include "simulation/ReferenceEngine.h"
#include "simulation/RunControl.h"

using namespace ruvenka;
using namespace ruvenka::testing;
using Records = std::vector<Entries>;
// Qt's test tables carry cells as QVariant, so a type needs this declaration before addColumn and
// QFETCH can use it.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(RunSettings)

namespace {

// Grouping first, then the decimal point: the expected texts below, such as "6,000" and "66.67%",
// depend on this pair, and number() strips exactly this grouping character.
const LocaleSeparators separators{",", "."};

// Members are initialised in the order they are declared, and analysis is built from records, so
// records must stay the first of the two.
struct AnalysedRun {
    RunRecords records;
    DroughtAnalysis analysis;

    AnalysedRun(const RunSettings& settings, const Records& played, std::int32_t unplayed)
        : records(recordsOf(settings, played, unplayed)),
          analysis(records, GapTally(records.history)) {}

    // Static because it runs in the constructor's initialiser list, before the object has any
    // member to work on.
    static RunRecords recordsOf(const RunSettings& settings, const Records& played,
                                std::int32_t unplayed) {
        const FixtureRun run(played, unplayed);
        return {settings, run.history, run.statistics};
    }
};

// Three days of 10 spins and one stopped after 6, at 1/2; one day never began.
//   [3, 2, 5]      wins at spins 3 and 5, then 5 spins
//   [10]           no win
//   [1, 1, 8, 0]   wins at spins 1, 2 and 10
//   [4, 2]         stopped: a win at spin 4, then 2 spins
const RunSettings handMadeSettings{1, 2, 10, 5};
// Each list holds the gaps up to each win and closes with the spins left after the last win, 0 if
// the last spin won. A whole day's entries add up to 10, as in 3 + 2 + 5; the stopped day's add up
// to 6. Four lists and one unplayed day make the 5 days of the settings.
const Records handMadeRecords{{3, 2, 5}, {10}, {1, 1, 8, 0}, {4, 2}};

// "section/caption: run | theory" for every row of the report, and "caption: N | run | theory"
// for the drought table.
QStringList reportLines(const DroughtReport& report) {
    QStringList lines;
    for (const FigureSection& section : report.sections) {
        for (const FigureRow& row : section.rows) {
            // The section title is part of the text because captions alone repeat: "50%点" stands
            // under both the droughts and the wins per day.
            lines << QString::fromStdString(section.title + "/" + row.caption + ": " + row.run +
                                            " | " + row.theory);
        }
    }
    for (const DroughtTableRow& row : report.droughtTable) {
        const DroughtLookup& lookup = row.lookup;
        // Table rows carry no section title and leave out the look-up's note, so their prefix is
        // the caption alone, as in "2倍: 4 | ...".
        lines << QString::fromStdString(row.caption + ": " + lookup.spins + " | " +
                                        lookup.run.percent + " " + lookup.run.reciprocal + " | " +
                                        lookup.theory.percent + " " + lookup.theory.reciprocal);
    }
    return lines;
}

// "N | run | theory", and " | why" where a figure is "-".
QString lookupLine(const DroughtLookup& lookup) {
    return QString::fromStdString(lookup.spins + " | " + lookup.run.percent + " " +
                                  lookup.run.reciprocal + " | " + lookup.theory.percent + " " +
                                  lookup.theory.reciprocal +
                                  (lookup.note.empty() ? "" : " | " + lookup.note));
}

// A figure as a number: grouping, "%" and "1/" dropped.
double number(const std::string& text) {
    // A text that is no number, such as "-", gives 0 and a warning, not a failure; the caller's
    // comparison has to catch it. For "1/1.50" the result is the 1.5 under the fraction, not the
    // chance.
    bool ok = false;
    const double value =
        QString::fromStdString(text).remove(',').remove('%').remove("1/").toDouble(&ok);
    if (!ok) {
        qWarning() << "not a number:" << text.c_str();
    }
    return value;
}

}  // namespace

// Qt Test runs the private slots as tests and takes the rows for a test from the slot of the same
// name with _data added, so the two must be renamed together.
class DroughtTest : public QObject {
    Q_OBJECT

  private slots:
    // The run's drought chance by its definition, worked out by hand over the moments of the
    // hand-made run (trial starts and wins with their spins left), and the theory's q^N.
    void lookupCountsTheMomentsWithSpinsLeft_data() {
        // A moment counts for N if at least N spins are left in its day, and it is a drought if
        // none of the next N wins. So a gap must be longer than N, while a closing entry equal to
        // N is enough. For N = 2 the days give 3 + 1 + 3 + 2 = 9 moments, and the entries 3, 5,
        // 10, 8, 4 and the closing 2 make 6 droughts: 66.67%.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("0: every moment") << "0"
                                         << "0 | 100.00% 1/1.00 | 100.00% 1/1.00";
        QTest::newRow("2: the cut day's last win counts, 6 of 9")
            << "2"
            << "2 | 66.67% 1/1.50 | 25.00% 1/4.00";
        QTest::newRow("3: a gap of exactly 3 is no drought of 3, 4 of 8")
            << "3"
            << "3 | 50.00% 1/2.00 | 12.50% 1/8.00";
        // Moments with 7 spins left: two on the first day (10 and 7 left), one on the second,
        // three on the third (10, 9 and 8 left). The no-win day and the gap of 8 are the 2
        // droughts. The blanks around the digit must not make the text invalid.
        QTest::newRow("7 between blanks: the cut day has too few spins, 2 of 6")
            << " 7 "
            << "7 | 33.33% 1/3.00 | 0.78% 1/128.00";
        QTest::newRow("10: only whole days' starts, 1 of 3")
            << "10"
            << "10 | 33.33% 1/3.00 | 0.10% 1/1024.00";
        // No moment has 11 spins left, so the run has nothing to divide by and shows "-" with a
        // note, while the theory needs no day length and still gives 1/2^11.
        QTest::newRow("11: longer than a day")
            << "11"
            << "11 | - - | 0.05% 1/2048.00 | 今回の結果: 1日にN回転以上回した日がありません";
        const QString noCount = "- | - - | - - | Nには0から2,147,483,647までの数を入力してください";
        QTest::newRow("letters") << "abc" << noCount;
        QTest::newRow("negative") << "-1" << noCount;
        QTest::newRow("empty") << "" << noCount;
        // One above the largest accepted count, so a reader that wraps to 32 bits would show here;
        // the 20 digits of the next row exceed a signed 64-bit integer as well.
        QTest::newRow("2147483648 pasted") << "2147483648" << noCount;
        QTest::newRow("20 digits pasted") << "12345678901234567890" << noCount;
    }
    // Chances too small for two decimals: 1/X in three digits and a power of ten, from one in a
    // billion on, the theory's beyond the extended type's range too. A day of 2,000,000 spins at
    // 1/319 without a win: every drought reached N.
    void smallChancesInPowersOfTen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("below a billion: two decimals")
            << "6000"
            << "6,000 | 100.00% 1/1.00 | 0.00% 1/151837287.43";
        QTest::newRow("a billion and more") << "7000"
                                            << "7,000 | 100.00% 1/1.00 | 0.00% 1/3.51×10^9";
        // From here on the chance lies far below the smallest positive double, about 5×10^-324, so
        // a plain double would turn it into 0 and leave no reciprocal to show.
        QTest::newRow("a million spins") << "1000000"
                                         << "1,000,000 | 100.00% 1/1.00 | 0.00% 1/3.66×10^1363";
        QTest::newRow("beyond the extended type")
            << "2000000"
            << "2,000,000 | 100.00% 1/1.00 | 0.00% 1/1.34×10^2727";
    }
    void smallChancesInPowersOfTen() {
        QFETCH(QString, text);
        QFETCH(QString, line);
        // The only moment is the start of the day, and its closing entry of 2,000,000 is at least
        // N in all rows, the last included, where the two are equal. That keeps the run's column
        // at 100.00%.
        const AnalysedRun run({1, 319, 2000000, 1}, {{2000000}}, 0);
        QCOMPARE(lookupLine(run.analysis.lookup(text.toStdString(), separators)), line);
    }

    void lookupCountsTheMomentsWithSpinsLeft() {
        QFETCH(QString, text);
        QFETCH(QString, line);
        const AnalysedRun run(handMadeSettings, handMadeRecords, 1);
        QCOMPARE(lookupLine(run.analysis.lookup(text.toStdString(), separators)), line);
    }

    // The run's column of the hand-made run, worked out by hand, and the theory's figures that
    // have a short closed form: the mixture of three days of 10 spins and one of 6 at 1/2.
    void reportOnHandMadeRun() {
        const AnalysedRun run(handMadeSettings, handMadeRecords, 1);
        const QStringList lines = reportLines(run.analysis.report(separators));
        // Points take the smallest value that enough of the sorted values do not exceed: 75% of 6
        // gaps is 4.5, rounded up to the 5th value, 4. Closing entries are no gaps but do count
        // for the longest drought, hence 10 there and 8 at 99.9%. The theory's mean is (3 × 5 + 3)
        // / 4 = 4.50. Lines that end at "|" leave the theory's figure unchecked.
        const QStringList runColumn{
            // Gaps 1, 1, 2, 3, 4, 8.
            "ハマリ/50%点: 2 |",
            "ハマリ/75%点: 4 |",
            "ハマリ/90%点: 8 |",
            "ハマリ/99.9%点: 8 |",
            "ハマリ/最大ハマリ: 10 |",
            // Wins 2, 0, 3, 1 a day.
            "当選回数/平均: 1.50 | 4.50",
            "当選回数/標準偏差: 1.12 | 1.73",
            "当選回数/当選なしの日: 25.00% | 0.46%",
            "当選回数/5%点: 0 |",
            "当選回数/50%点: 1 |",
            "当選回数/95%点: 3 |",
            // First wins at 3, -, 1, 4; the first entries 3, 10, 1, 4.
            "初当たり/初当たりまでの回転数（中央値）: 3 |",
            "初当たり/4回転を超えた日（2倍）: 25.00% |",
            "初当たり/6回転を超えた日（3倍）: 25.00% |",
            "1倍: 2 | 66.67% 1/1.50 | 25.00% 1/4.00",
            "2倍: 4 | 37.50% 1/2.67 | 6.25% 1/16.00",
            "3倍: 6 | 28.57% 1/3.50 | 1.56% 1/64.00",
            "5倍: 10 | 33.33% 1/3.00 | 0.10% 1/1024.00",
            "10倍: 20 | - - | 0.00% 1/1048576.00",
        };
        // Only the start of a line is compared, so a figure can be left open by ending the
        // expected text before it.
        for (const QString& expected : runColumn) {
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const QString& line) { return line.startsWith(expected); }),
                     qPrintable(expected + "\nin\n" + lines.join('\n')));
        }
        // Droughts, wins per day, first wins and the drought table. The prefix search above would
        // not notice a surplus row; this count does.
        QCOMPARE(lines.size(), 8 + 6 + 3 + 5);
    }

    // Bad input and edge cases: a clear figure or "-" everywhere, never nan or inf, in the report,
    // the look-ups and the overlays; and the rows that say most about each case.
    void edgeCases_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<Records>("records");
        QTest::addColumn<int>("unplayed");
        QTest::addColumn<QString>("lookupText");
        QTest::addColumn<QStringList>("expected");
        // With p = 0 there is no 1/p, so the captions that depend on it fall back to "2倍" without
        // a spin count and the table shows "-". The 95% range has no figure for the run, which
        // leaves two blanks in a row in the expected text.
        QTest::newRow("numerator 0: no win, no division")
            << RunSettings{0, 99, 100, 3} << Records{{100}, {100}, {100}} << 0 << "50"
            << QStringList{"ハマリ/50%点: - | -",
                           "ハマリ/最大ハマリ: 100 | 100",
                           "ハマリ/最大ハマリの95%範囲:  | 100～100",
                           "当選回数/平均: 0.00 | 0.00",
                           "当選回数/当選なしの日: 100.00% | 100.00%",
                           "初当たり/初当たりまでの回転数（中央値）: - | -",
                           "初当たり/2倍を超えた日: - | -",
                           "1倍: - | - - | - -",
                           "lookup: 50 | 100.00% 1/1.00 | 100.00% 1/1.00"};
        // Round brackets matter: two days of twenty entries of 1. The 0 pushed below closes each
        // day, since the last spin won too.
        Records everySpinWins(2, Entries(20, 1));
        for (Entries& entries : everySpinWins) {
            entries.push_back(0);
        }
        // All 40 moments with a spin left are followed by a win, so the run's chance is a true 0
        // without a reciprocal, which the note explains. The theory's chance is 1/2147483647,
        // shown as 1/2.15×10^9.
        QTest::newRow("p close to 1")
            << RunSettings{2147483646, 2147483647, 20, 2} << everySpinWins << 0 << "1"
            << QStringList{"ハマリ/99.9%点: 1 | 1",
                           "ハマリ/最大ハマリ: 1 | 1",
                           "当選回数/平均: 20.00 | 20.00",
                           "当選回数/5%点: 20 | 20",
                           "初当たり/2回転を超えた日（2倍）: 0.00% | 0.00%",
                           "lookup: 1 | 0.00% - | 0.00% 1/2.15×10^9 | 今回の結果: "
                           "N回転のハマリは一度もありません"};
        QTest::newRow("one spin a day")
            << RunSettings{1, 2, 1, 4} << Records{{1, 0}, {1}, {1, 0}, {1}} << 0 << "2"
            << QStringList{"ハマリ/50%点: 1 | 1",
                           "ハマリ/最大ハマリ: 1 | 1",
                           "当選回数/標準偏差: 0.50 | 0.50",
                           "当選回数/50%点: 0 | 0",
                           "初当たり/初当たりまでの回転数（中央値）: 1 | 1",
                           "1倍: 2 | - - | 25.00% 1/4.00",
                           "lookup: 2 | - - | 25.00% 1/4.00"};
        // The run and the theory per day have no day to describe, but the table's theory depends
        // on the probability alone: (98/99)^99 is 36.60%.
        QTest::newRow("no day asked for")
            << RunSettings{1, 99, 100, 0} << Records{} << 0 << "99"
            << QStringList{"ハマリ/50%点: - | -", "ハマリ/最大ハマリ: - | -",
                           "ハマリ/最大ハマリの95%範囲:  | -", "当選回数/平均: - | -",
                           "1倍: 99 | - - | 36.60% 1/2.73"};
        // Even N = 0, which any moment would satisfy, gives "-" for the run here, because no day
        // began and there is no moment at all.
        QTest::newRow("stopped before the first day")
            << RunSettings{1, 99, 100, 5} << Records{} << 5 << "0"
            << QStringList{"当選回数/標準偏差: - | -", "初当たり/198回転を超えた日（2倍）: - | -",
                           "lookup: 0 | - - | 100.00% 1/1.00"};
        // The theory mixes the lengths actually played: mean wins (2 + 2 + 0.75) / 3 = 1.58 for
        // days of 8, 8 and 3 spins. For N = 3 there are 4 moments, two on the first day and one on
        // each other day; all but the last day's start, won after 2 spins, are droughts: 75%.
        QTest::newRow("stopped in the third day: the cut day counts as far as it went")
            << RunSettings{1, 4, 8, 5} << Records{{4, 4, 0}, {8}, {2, 1}} << 2 << "3"
            << QStringList{"当選回数/平均: 1.00 | 1.58", "当選回数/当選なしの日: 33.33% | 20.74%",
                           "lookup: 3 | 75.00% 1/1.33 | 42.19% 1/2.37"};
        // The two entries add up to exactly 2147483647, the largest 32-bit day. Only the start has
        // that many spins left, and it was won after 1,000.
        QTest::newRow("2^31 - 1 spins a day")
            << RunSettings{1, 99, 2147483647, 1} << Records{{1000, 2147482647}} << 0 << "2147483647"
            << QStringList{"ハマリ/50%点: 1,000 | 69", "ハマリ/最大ハマリ: 2,147,482,647 |",
                           "当選回数/平均: 1.00 | 21691754.01",
                           "lookup: 2,147,483,647 | 0.00% - | 0.00% 1/5.58×10^9468510"};
        // A denominator of 0 leaves no theory, yet the run's own column must still be counted.
        QTest::newRow("no probability in the settings")
            << RunSettings{5, 0, 10, 1} << Records{{10}} << 0 << "4"
            << QStringList{"ハマリ/最大ハマリ: 10 | -", "当選回数/平均: 0.00 | -",
                           "初当たり/2倍を超えた日: - | -", "lookup: 4 | 100.00% 1/1.00 | - -"};
    }
    void edgeCases() {
        QFETCH(RunSettings, settings);
        QFETCH(Records, records);
        QFETCH(int, unplayed);
        QFETCH(QString, lookupText);
        QFETCH(QStringList, expected);
        const AnalysedRun run(settings, records, unplayed);
        QStringList lines = reportLines(run.analysis.report(separators));
        lines << "lookup: " + lookupLine(run.analysis.lookup(lookupText.toStdString(), separators));
        // Goes over all lines, not just those the row expects, so a stray nan or inf in an
        // unlisted figure fails as well.
        for (const QString& line : lines) {
            QVERIFY2(!line.contains("nan", Qt::CaseInsensitive) &&
                         !line.contains("inf", Qt::CaseInsensitive),
                     qPrintable(line));
        }
        for (const QString& row : expected) {
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const QString& line) { return line.startsWith(row); }),
                     qPrintable(row + "\nin\n" + lines.join('\n')));
        }
        // The overlays take the probability as text, so the settings are turned into strings; the
        // rows with 0/99 and 5/0 pass through here too.
        const TheoryOverlays overlays = theoryOverlays(
            run.records,
            {10, true, std::to_string(settings.numerator), std::to_string(settings.denominator)});
        for (const auto* series :
             {&overlays.chart1Counts, &overlays.chart1Cumulative, &overlays.chart3Counts}) {
            QVERIFY(std::all_of(series->begin(), series->end(),
                                [](double value) { return std::isfinite(value); }));
        }
        QVERIFY(std::all_of(overlays.chart2Shares.begin(), overlays.chart2Shares.end(),
                            [](double value) { return std::isfinite(value); }));
    }

    // Counting in place and keeping values to sort give the same counts and points.
    void valueCounts_data() {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<qint64>("largest");
        QTest::addColumn<qint64>("expectedValues");
        // Rising stretches 3 to 41, 2 to 70, 1 to 100 and a lone 0, with 1 and 9 twice. The next
        // row repeats this pattern with values up to a million, far too wide a range for the 13
        // values in it.
        const QList<int> stretches{3, 9, 40, 41, 2, 5, 70, 1, 1, 8, 9, 100, 0};
        QTest::newRow("counted in place") << stretches << qint64{100} << qint64{13};
        QTest::newRow("kept, in ascending stretches")
            << QList<int>{3, 9, 400000, 410000, 2, 5, 700000, 1, 1, 8, 9, 1000000, 0}
            << qint64{1000000} << qint64{13};
        QTest::newRow("kept, descending")
            << QList<int>{900000, 800000, 700000, 3, 2, 2, 1, 0} << qint64{1000000} << qint64{8};
        QTest::newRow("outside the range counted in place, negative included")
            << QList<int>{5, 11, -3, 500, 5, 0, 10, -3} << qint64{10} << qint64{8};
        QTest::newRow("no values") << QList<int>{} << qint64{10} << qint64{0};
    }
    void valueCounts() {
        QFETCH(QList<int>, values);
        QFETCH(qint64, largest);
        QFETCH(qint64, expectedValues);
        ValueCountsBuilder builder(largest, expectedValues);
        for (const int value : values) {
            builder.add(value);
        }
        const ValueCounts counts = builder.finish();
        QList<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(counts.total(), sorted.size());
        // The extra probes fall below, between and above the values, and keep the loop going for
        // the row without values, where both counts must be 0.
        for (const int value : sorted + QList<int>{-5, 4, 99, 999999, 2000000}) {
            const auto atMost =
                std::upper_bound(sorted.begin(), sorted.end(), value) - sorted.begin();
            QCOMPARE(counts.countAtMost(value), atMost);
            QCOMPARE(counts.countAbove(value), sorted.size() - atMost);
        }
        for (const Permille level : {1, 250, 500, 999, 1000}) {
            // The smallest value with at least level thousandths at or below it.
            const qint64 needed = (level * sorted.size() + 999) / 1000;
            // Adding 999 before dividing rounds up. For 13 values at level 500 that is 7499 / 1000
            // = 7, the 7th sorted value, which is 8 in the first row. Without values there must be
            // no point.
            const std::optional<std::int64_t> point = counts.point(level);
            QCOMPARE(point.has_value(), !sorted.isEmpty());
            if (point) {
                QCOMPARE(*point, sorted[std::max<qint64>(needed, 1) - 1]);
            }
        }
        long double sum = 0;
        long double squares = 0;
        for (const int value : sorted) {
            sum += value;
            // Widened before multiplying: 1,000,000 squared does not fit an int.
            squares += static_cast<long double>(value) * value;
        }
        const long double mean = sorted.isEmpty() ? 0 : sum / sorted.size();
        QVERIFY(std::fabs(counts.mean() - mean) < 1e-9L);
        const long double variance = sorted.isEmpty() ? 0 : squares / sorted.size() - mean * mean;
        // The tolerance is wider than for the mean because the variance here is the difference of
        // two large numbers, whose rounding error the square root can enlarge. It divides by n,
        // not n - 1.
        QVERIFY(std::fabs(counts.standardDeviation() - std::sqrt(variance)) < 1e-6L);
    }

    // A run of over 2^20 entries is tallied by several cores, cut between trials: every tally
    // must hold exactly the values of its trials, counted one by one here. Some days never win,
    // and the last is cut short.
    void trialTallyOfALargeRunHoldsEveryTrial() {
        constexpr std::int32_t spins = 3000;
        constexpr std::int32_t days = 800;
        std::mt19937 random(5);
        std::geometric_distribution<std::int32_t> gaps(0.5);
        Records played;
        // Runs up to and including days, so there are 801 days, the last with 1,500 spins.
        for (std::int32_t day = 0; day <= days; ++day) {
            const std::int32_t length = day == days ? spins / 2 : spins;
            Entries entries;
            std::int32_t spin = 0;
            // The condition does not change within a day: it keeps days 7, 57, 107 and so on free
            // of wins, and other days leave through the break.
            while (day % 50 != 7) {
                // The distribution counts the losses before a win, so 1 is added for the winning
                // spin itself.
                const std::int32_t gap = gaps(random) + 1;
                // A gap that ends exactly on the last spin is kept and leaves a closing 0; one
                // that would end later is dropped, and its spins become the closing entry.
                if (spin + gap > length) {
                    break;
                }
                entries.push_back(gap);
                spin += gap;
            }
            entries.push_back(length - spin);
            played.push_back(entries);
        }
        const AnalysedRun run({1, 2, spins, days + 1}, played, 0);
        // Guards the test itself: with fewer entries the tally might not be split, and the
        // comparison would no longer cover the cuts.
        QVERIFY(run.records.history.entryCount() > (1 << 20));
        const TrialTally tally = tallyTrials(run.records.history, playedTrials(run.records));

        std::vector<std::int32_t> winsPerTrial, trailing, noWinSpins, firstWins, fullSpins,
            cutSpins;
        for (std::size_t day = 0; day < played.size(); ++day) {
            const Entries& entries = played[day];
            // The closing entry is no win. On a day without wins it is also the first entry, so
            // front() below gives that day's whole length.
            const auto wins = static_cast<std::int32_t>(entries.size() - 1);
            winsPerTrial.push_back(wins);
            trailing.push_back(entries.back());
            (wins == 0 ? noWinSpins : firstWins).push_back(entries.front());
            // Adds up the gaps to get the spin of the day on which each win fell; entries 3, 2, 5
            // give 3 and 5. The last day's go apart, as it is the one cut short.
            std::int32_t spin = 0;
            for (std::int32_t win = 0; win < wins; ++win) {
                spin += entries[static_cast<std::size_t>(win)];
                (day + 1 == played.size() ? cutSpins : fullSpins).push_back(spin);
            }
        }
        const std::pair<const ValueCounts*, std::vector<std::int32_t>*> expected[] = {
            {&tally.winsPerTrial, &winsPerTrial},   {&tally.trailingEntries, &trailing},
            {&tally.noWinTrialSpins, &noWinSpins},  {&tally.firstWins, &firstWins},
            {&tally.fullTrialWinSpins, &fullSpins}, {&tally.cutTrialWinSpins, &cutSpins}};
        for (const auto& [counts, values] : expected) {
            std::sort(values->begin(), values->end());
            QCOMPARE(counts->total(), static_cast<std::int64_t>(values->size()));
            // Equal cumulative counts at each whole number from -1 to spins + 1 fix the count of
            // each single value, so no misplaced or lost value can hide.
            for (std::int32_t value = -1; value <= spins + 1; ++value) {
                const auto atMost =
                    std::upper_bound(values->begin(), values->end(), value) - values->begin();
                QCOMPARE(counts->countAtMost(value), static_cast<std::int64_t>(atMost));
            }
        }
    }

    // A large seeded run: each of its figures lies within five standard deviations of the
    // theory's, the spread of a point at level a being sqrt(a (1 - a) / n) / f with f the theory's
    // density there (plus one for whole numbers), of a share P over n cases sqrt(P (1 - P) / n),
    // of a mean sd / sqrt(n) and of a standard deviation sd / sqrt(2 n). The drought chances take
    // six, since the moments of one day overlap. The longest drought lies between the theory's
    // 0.1 % and 99.9 % points, a chance of 1 in 500 to fail for a run drawn at random.
    void largeRunAgreesWithTheory() {
        RunRecords records;
        records.settings = {1, 99, 2000, 2000};
        RunGate gate;
        playReferenceRun(records.settings, 4242, records.history, records.statistics, gate);
        const DroughtAnalysis analysis(records, GapTally(records.history));
        const DroughtReport report = analysis.report(separators);
        // Dereferenced without a check, which needs settings with a usable probability, as 1/99
        // is.
        const RunTheory theory = *RunTheory::of(records);
        const WinCountLaw law(theory);
        const double days = records.settings.trialCount;
        const double wins = static_cast<double>(records.statistics.totalWins);

        // A failed QVERIFY2 returns from this lambda only: the test is marked as failed, but the
        // rows after it are still compared.
        const auto verifyNear = [](const FigureRow& row, double spread) {
            const double run = number(row.run);
            const double expected = number(row.theory);
            QVERIFY2(std::fabs(run - expected) <= spread,
                     qPrintable(QString("%1: %2 against %3, spread %4")
                                    .arg(QString::fromStdString(row.caption))
                                    .arg(run)
                                    .arg(expected)
                                    .arg(spread)));
        };
        // At level 0.5 with 40,000 cases and a density of 0.005 this is 5 × 0.0025 / 0.005 + 1 =
        // 3.5 spins.
        const auto pointSpread = [](double level, double cases, double density) {
            return 5 * std::sqrt(level * (1 - level) / cases) / density + 1;
        };
        // Takes and returns percent. A share of 10% over 2,000 cases at 5 deviations may be off by
        // 3.36 points; the 0.01 covers the rounding of both figures to two decimals.
        const auto shareSpread = [](double percent, double cases, double deviations) {
            const double share = percent / 100;
            return deviations * 100 * std::sqrt(share * (1 - share) / cases) + 0.01;
        };

        const std::vector<FigureRow>& droughts = report.sections[0].rows;
        const long double allGaps = theory.expectedGaps(1, 2000);
        // Must follow the order of the section's first six rows, which are read by position; row 6
        // is the longest drought and row 7 its 95% range.
        const Permille droughtLevels[] = {500, 750, 900, 950, 990, 999};
        for (std::size_t i = 0; i < std::size(droughtLevels); ++i) {
            const auto g = static_cast<std::int64_t>(number(droughts[i].theory));
            // The expected number of gaps of exactly g over that of all gaps: the chance that a
            // gap has this length, which stands in for the density.
            const double density = static_cast<double>(theory.expectedGaps(g, g) / allGaps);
            verifyNear(droughts[i], pointSpread(droughtLevels[i] / 1000.0, wins, density));
        }
        const double longest = number(droughts[6].run);
        QVERIFY(longest >= static_cast<double>(*theory.longestEntryPoint(1)));
        QVERIFY(longest <= static_cast<double>(*theory.longestEntryPoint(999)));
        // With this many droughts the longest is close to its Poisson law: no m losses in a row
        // with chance exp(-lambda), lambda = days q^m (1 + (2000 - 1 - m) p) maximal runs, off by
        // at most q^m (1 + 2 m p) < 5e-4 there, a fraction of a spin in its points.
        const auto poissonPoint = [&](double level) {
            const double p = 1.0 / 99;
            double m = 1;
            // Steps up to the first whole m whose chance reaches the level, the same rule as for
            // the other points.
            while (std::exp(-days * std::pow(1 - p, m) * (1 + (2000 - 1 - m) * p)) < level) {
                ++m;
            }
            return m;
        };
        QVERIFY(std::fabs(number(droughts[6].theory) - poissonPoint(0.5)) <= 1);
        const QStringList range = QString::fromStdString(droughts[7].theory).split("～");
        // Stops the test before range[1] is read if the text does not split in two.
        QCOMPARE(range.size(), 2);
        QVERIFY(std::fabs(number(range[0].toStdString()) - poissonPoint(0.025)) <= 1);
        QVERIFY(std::fabs(number(range[1].toStdString()) - poissonPoint(0.975)) <= 1);

        const std::vector<FigureRow>& perDay = report.sections[1].rows;
        const double sd = static_cast<double>(law.standardDeviation());
        // For 2,000 whole days of 2,000 spins the variance is 2000 × 1/99 × 98/99, about 20, so sd
        // is about 4.47 and the mean may be off by 0.50.
        verifyNear(perDay[0], 5 * sd / std::sqrt(days));
        verifyNear(perDay[1], 5 * sd / std::sqrt(2 * days) + 0.01);
        // A day without a win has a chance of about 10^-9, shown as 0.00%, so the spread shrinks
        // to 0.01. A single such day, 0.05% of 2,000, would already fail.
        verifyNear(perDay[2], shareSpread(number(perDay[2].theory), days, 5));
        const Permille dayLevels[] = {50, 500, 950};
        for (std::size_t i = 0; i < std::size(dayLevels); ++i) {
            const auto k = static_cast<std::int64_t>(number(perDay[3 + i].theory));
            const double density = static_cast<double>(law.expectedTrials(k, k)) / days;
            verifyNear(perDay[3 + i], pointSpread(dayLevels[i] / 1000.0, days, density));
        }

        const std::vector<FigureRow>& firstWins = report.sections[2].rows;
        const auto median = static_cast<std::int64_t>(number(firstWins[0].theory));
        // The difference of the two cumulative chances is the chance of a first win exactly on the
        // median spin, which serves as the density.
        verifyNear(firstWins[0],
                   pointSpread(0.5, days,
                               static_cast<double>(theory.firstWinWithin(median) -
                                                   theory.firstWinWithin(median - 1))));
        verifyNear(firstWins[1], shareSpread(number(firstWins[1].theory), days, 5));
        verifyNear(firstWins[2], shareSpread(number(firstWins[2].theory), days, 5));

        for (const DroughtTableRow& row : report.droughtTable) {
            // One start per day and one moment per win.
            const double moments = days + wins;
            // Wraps the two percentages in a FigureRow so that verifyNear can read them like a
            // report row.
            verifyNear({row.caption, row.lookup.run.percent, row.lookup.theory.percent, {}},
                       shareSpread(number(row.lookup.theory.percent), moments, 6));
        }
    }
};

// Needs no display: it sets up a QCoreApplication. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(DroughtTest)
#include "tst_drought.moc"

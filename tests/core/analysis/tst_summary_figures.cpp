#include <QTest>

#include "analysis/MarkFormat.h"
#include "analysis/SummaryFigures.h"

using namespace ruvenka;
Q_DECLARE_METATYPE(RunSettings)
Q_DECLARE_METATYPE(RunStatistics)

namespace {

const LocaleSeparators english{",", "."};
const LocaleSeparators german{".", ","};

QStringList textsOf(const std::vector<LabelText>& labels) {
    QStringList texts;
    for (const LabelText& label : labels) {
        texts << QString::fromStdString(label.text);
    }
    return texts;
}

QStringList namesOf(const std::vector<LabelText>& labels) {
    QStringList names;
    for (const LabelText& label : labels) {
        names << QString::fromStdString(label.labelName);
    }
    return names;
}

const QStringList rowOrder = {"Label25", "Label26", "Label27", "Label28", "Label29",
                              "Label30", "Label35", "Label37", "Label31", "Label32",
                              "Label33", "Label34", "Label44", "Label45"};

RunStatistics statistics(std::int64_t spins, std::int64_t wins, std::int32_t shortest,
                         std::int32_t longest, std::int32_t slowestFirst, std::int32_t fastestFirst,
                         std::int32_t most, std::int32_t noHit, std::int32_t fewest) {
    RunStatistics s;
    s.totalSpins = spins;
    s.totalWins = wins;
    s.shortestGap = shortest;
    s.longestGap = longest;
    s.slowestFirstWin = slowestFirst;
    s.fastestFirstWin = fastestFirst;
    s.mostWins = most;
    s.noHitTrials = noHit;
    s.fewestWins = fewest;
    return s;
}

enum MarkKind { value, percent, spacedPercent };

}  // namespace

class SummaryFiguresTest : public QObject {
    Q_OBJECT

  private slots:
    void summaryLabelTexts_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<RunStatistics>("statistics");
        QTest::addColumn<bool>("germanSeparators");
        // In row order: 25 26 27 28 29 30 35 37 31 32 33 34 44 45.
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("a year of 1000-spin days: grouped totals, reciprocals in order")
            << RunSettings{1, 99, 1000, 365} << statistics(365000, 3650, 1, 812, 400, 1, 8, 2, 3)
            << false
            << QStringList{"365,000", "3,650", "1/100.00", "1", "812",      "365", "10.00",
                           "2",       "400",   "1",        "8", "1/125.00", "3",   "1/333.33"};
        QTest::newRow("801 spins with 8 wins: a third decimal of 5 rounds up to 1/100.13")
            << RunSettings{1, 99, 801, 1} << statistics(801, 8, 2, 240, 30, 30, 8, 0, 8) << false
            << QStringList{"801", "8",  "1/100.13", "2", "240",      "1", "8.00",
                           "0",   "30", "30",       "8", "1/100.13", "8", "1/100.13"};
        QTest::newRow("no win at all: zeros, the no-hit count equals the days, four dashes")
            << RunSettings{0, 99, 1000, 12} << statistics(12000, 0, 0, 1000, 0, 0, 0, 12, 0)
            << false << QStringList{"12,000", "0", "-", "0", "1,000", "12", "-",
                                    "12",     "0", "0", "0", "-",     "0",  "-"};
        QTest::newRow("fewestWins 0 with wins: Label44 shows 0, Label45 stays -")
            << RunSettings{1, 2, 10, 3} << statistics(30, 9, 1, 6, 3, 1, 5, 0, 0) << false
            << QStringList{"30", "9", "1/3.33", "1", "6",      "3", "3.00",
                           "0",  "3", "1",      "5", "1/2.00", "0", "-"};
        QTest::newRow("four-digit figures grouped only in Label25, 26, 28 and 29")
            << RunSettings{1, 9999, 100000, 5000}
            << statistics(500000000, 1234567, 1234, 99999, 5678, 1001, 2345, 1002, 1003) << false
            << QStringList{"500,000,000", "1,234,567", "1/405.00", "1,234",  "99,999",
                           "5000",        "246.91",    "1002",     "5678",   "1001",
                           "2345",        "1/42.64",   "1003",     "1/99.70"};
        QTest::newRow("totals past 32 bits are exact; the locale's separators are used")
            << RunSettings{1, 2, 2147483647, 4}
            << statistics(8589934588LL, 4294967294LL, 1, 30, 5, 1, 1073741824, 0, 1073741822)
            << true << QStringList{"8.589.934.588",
                                   "4.294.967.294",
                                   "1/2,00",
                                   "1",
                                   "30",
                                   "4",
                                   "1073741823,50",
                                   "0",
                                   "5",
                                   "1",
                                   "1073741824",
                                   "1/2,00",
                                   "1073741822",
                                   "1/2,00"};
        QTest::newRow("figures that would divide by zero (no spins, no trials) show -")
            << RunSettings{1, 99, 0, 0} << statistics(0, 5, 0, 0, 0, 0, 0, 0, 0) << false
            << QStringList{"0", "5", "-", "0", "0", "0", "-", "0", "0", "0", "0", "-", "0", "-"};
    }
    void summaryLabelTexts() {
        QFETCH(RunSettings, settings);
        QFETCH(RunStatistics, statistics);
        QFETCH(bool, germanSeparators);
        QFETCH(QStringList, expected);
        const auto labels =
            ruvenka::summaryLabelTexts(settings, statistics, germanSeparators ? german : english);
        QCOMPARE(namesOf(labels), rowOrder);
        QCOMPARE(textsOf(labels), expected);
    }

    void clearedLabelsAreTenEmptyAndFourDashes() {
        const auto labels = clearedSummaryLabelTexts();
        QCOMPARE(namesOf(labels), rowOrder);
        QCOMPARE(textsOf(labels),
                 (QStringList{"", "", "-", "", "", "", "-", "", "", "", "", "-", "", "-"}));
    }

    void marks_data() {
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
        QTest::newRow("#,##0.###: rounding carries into the integer and a new group")
            << int(value) << 999.9996 << false << "1,000";
        QTest::newRow("#,##0.###: below half a unit is zero without a sign")
            << int(value) << -0.0004 << false << "0";
        QTest::newRow("#,##0.###: locale separators") << int(value) << 1234.5 << true << "1.234,5";
        QTest::newRow("##0.#%: already a percentage, 100 stays 100")
            << int(percent) << 100.0 << false << "100%";
        QTest::newRow("##0.#%: one decimal at most")
            << int(percent) << 100.0 / 3 << false << "33.3%";
        QTest::newRow("##0.#%: 99.95 rounds up to 100") << int(percent) << 99.95 << false << "100%";
        QTest::newRow("##0.#%: 99.94 stays") << int(percent) << 99.94 << false << "99.9%";
        QTest::newRow("##0.#%: a tiny share is 0") << int(percent) << 0.04 << false << "0%";
        QTest::newRow("##0.## %: zero") << int(spacedPercent) << 0.0 << false << "0 %";
        QTest::newRow("##0.## %: two decimals at most")
            << int(spacedPercent) << 200.0 / 3 << false << "66.67 %";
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
        const long double v = value;
        const std::string text = kind == MarkKind::value     ? valueMark(v, separators)
                                 : kind == MarkKind::percent ? percentMark(v, separators)
                                                             : spacedPercentMark(v, separators);
        QCOMPARE(QString::fromStdString(text), expected);
    }
};

QTEST_GUILESS_MAIN(SummaryFiguresTest)
#include "tst_summary_figures.moc"

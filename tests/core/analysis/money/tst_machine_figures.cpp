// The machine's figures as the money page and the command line show them: 単純モデル keeps the
// page's figures to the yen, and a machine's rows, balances and chain bars add up to its run.

#include <QTest>
#include <numeric>

#include "analysis/money/MachineFigures.h"
#include "analysis/money/MachinePresets.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"
#include "support/PlayedRun.h"

using namespace ruvenka;

namespace {

using testing::playedRun;

const LocaleSeparators separators{",", "."};

// Joins a row's two halves as "run | theory", so one comparison covers both. A caption that isn't
// there gives "(no row)", which shows up in the failure message.
QString rowText(const std::vector<FigureRow>& rows, const char* caption) {
    for (const FigureRow& row : rows) {
        if (row.caption == caption) {
            return QString::fromStdString(row.run + " | " + row.theory);
        }
    }
    return "(no row)";
}

// The starting value is a 64-bit zero because accumulate sums in the type of that value.
std::int64_t barSum(const std::vector<ChartBar>& bars) {
    return std::accumulate(bars.begin(), bars.end(), std::int64_t{0},
                           [](std::int64_t sum, const ChartBar& bar) { return sum + bar.value; });
}

}  // namespace

class MachineFiguresTest : public QObject {
    Q_OBJECT

  private slots:
    void simpleModelKeepsThePagesFigures();
    void machineFiguresAddUpToTheRun();
};

void MachineFiguresTest::simpleModelKeepsThePagesFigures() {
    const RunRecords records = playedRun({1, 319, 2000, 300}, 4242);
    BalanceAnalysis analysis(records);
    BalanceInputs inputs;
    // With a 0.8 chance of going on, a chain averages 1 / (1 - 0.8) = 5 hits, the 5.00連 expected
    // below.
    inputs.continuation = 0.8L;
    const BalanceReport page = analysis.report(inputs, separators);
    const SimpleModelReport report = simpleModelReport(analysis, inputs, 200, separators);
    QCOMPARE(report.balance.figures, page.figures);
    const std::vector<FigureRow>& rows = report.rows;
    QCOMPARE(
        rowText(rows, "期待値（1日）"),
        QString::fromStdString(page.figures.averagePerDay + " | " + page.figures.expectedPerDay));
    // A border has no counterpart in the played run, so its run half is a dash.
    QCOMPARE(rowText(rows, "ボーダー（現金）"),
             "- | " + QString::fromStdString(page.figures.border));
    const auto hits = analysis.hitsPerDay(0.8L);
    const double totalHits = std::accumulate(hits.begin(), hits.end(), 0.0);
    // The run's mean chain is all hits over the days divided by the wins, each win starting one
    // chain.
    QCOMPARE(rowText(rows, "平均連チャン"),
             QString::fromStdString(
                 twoDecimalNumber(totalHits / records.statistics.totalWins, ".") + "連 | 5.00連"));
    // The theory half is 2,000 × 300 / 319 = 1,880.88 wins.
    QCOMPARE(rowText(rows, "初当たり回数"),
             QString::fromStdString(groupedWholeNumber(records.statistics.totalWins, ",")) +
                 "回 | 1,880.88回");
}

void MachineFiguresTest::machineFiguresAddUpToTheRun() {
    const RunRecords records = playedRun({328, 65536, 3000, 500}, 99);
    const MachineSpec spec = *findMachinePreset("light-middle-st")->spec;
    PlayConditions conditions;
    conditions.ballsPer100Yen = 28;
    const MachineRunPrice run = priceMachineRun(records, spec, conditions, ",", {});
    // Must be the odds the records were played with; otherwise the theory would describe another
    // game than the run.
    const SpinOdds odds = *SpinOdds::of(328, 65536);
    const MachineRunTheory theory = machineRunTheory(spec, odds, run.trials);
    const MachineReport report = machineReport(run, theory, spec, conditions, separators);
    QVERIFY(report.error.empty());
    QCOMPARE(report.rows.size(), std::size_t{11});
    // Takes only the half before the separator, the run's own count.
    QCOMPARE(rowText(report.rows, "遊タイム到達回数").section(" | ", 0, 0),
             QString::fromStdString(groupedWholeNumber(run.totals.ceilingReached, ",") + "回"));
    // One entry per day, 500 in all. The two chain charts below have one entry per first hit
    // instead, so both add up to the same total.
    QCOMPARE(barSum(report.spread), 500);
    QCOMPARE(barSum(report.chainLengths), run.totals.firstHits);
    QCOMPARE(barSum(report.chainBalls), run.totals.firstHits);
    const double expectedChains = std::accumulate(report.expectedChainLengths.begin(),
                                                  report.expectedChainLengths.end(), 0.0);
    // The expected bars are scaled to the chains this run had, not to the number theory predicts.
    // The tolerance is relative, for the rounding in a sum of doubles.
    QVERIFY(std::fabs(expectedChains - run.totals.firstHits) < 1e-6 * run.totals.firstHits);
    // Cash only: the borders at par and with held balls are the same; in cash at 28 balls higher.
    QCOMPARE(rowText(report.rows, "ボーダー（等価）"), rowText(report.rows, "ボーダー（持ち玉）"));
    // One point more than the 500 days; the last is the final balance, which the next check
    // compares as printed text.
    QCOMPARE(report.cumulative.size(), std::size_t{501});
    QCOMPARE(QString::fromStdString(report.balance.balance),
             QString::fromStdString(yenText(report.cumulative.back(), separators)));
}

QTEST_GUILESS_MAIN(MachineFiguresTest)
#include "tst_machine_figures.moc"

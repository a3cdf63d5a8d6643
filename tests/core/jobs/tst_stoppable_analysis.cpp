// What the analysis jobs run: every pass over a run's records ends with JobCancelled once its
// stop is requested, and the passes split between the cores give exactly what one pass in order
// gives (the gap tally cut inside records, the streak sums cut between days and summed eight
// draws at a time, the radix sort).

#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "analysis/drought/DroughtAnalysis.h"
#include "analysis/money/BalanceAnalysis.h"
#include "analysis/results/ResultAnalysis.h"
#include "analysis/theory/TheoryOverlays.h"
#include "export/HistoryCsv.h"
#include "jobs/JobCancelled.h"
#include "jobs/StoppableSort.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"
#include "support/HandMadeHistory.h"

using namespace ruvenka;
using namespace ruvenka::testing;

namespace {

// 10^6 wins or so at 1/2: every pass has many blocks between its checks.
const RunRecords& largeRun() {
    static const RunRecords records = [] {
        RunRecords played;
        played.settings = {1, 2, 2'000, 1'000};
        played.seed = 20260101;
        RunGate gate;
        playFastRun(played.settings, played.seed, played.history, played.statistics, gate);
        return played;
    }();
    return records;
}

std::stop_token stoppedToken() {
    std::stop_source source;
    source.request_stop();
    return source.get_token();
}

using Pass = std::function<void(const RunRecords&, std::stop_token)>;

// The gap tally of `history` counted one gap at a time.
std::map<std::int32_t, std::int64_t> countedGaps(const WinHistory& history) {
    std::map<std::int32_t, std::int64_t> counts;
    for (std::int32_t trial = 0; trial < history.trialsBegun(); ++trial) {
        const TrialRecord record = history.record(trial);
        for (std::size_t i = 0; i + 1 < record.size(); ++i) {
            ++counts[record[i]];
        }
    }
    return counts;
}

}  // namespace

Q_DECLARE_METATYPE(Pass)

class TestStoppableAnalysis : public QObject {
    Q_OBJECT

  private slots:
    void everyPassEndsOnAStop_data() {
        QTest::addColumn<Pass>("pass");
        const LocaleSeparators separators;
        const ChartControls controls{10, true, "1", "2"};
        QTest::newRow("gap tally")
            << Pass([](const RunRecords& r, std::stop_token stop) { GapTally(r.history, stop); });
        QTest::newRow("result charts") << Pass([=](const RunRecords& r, std::stop_token stop) {
            resultCharts(r, controls, separators, stop);
        });
        QTest::newRow("theory overlays") << Pass(
            [=](const RunRecords& r, std::stop_token stop) { theoryOverlays(r, controls, stop); });
        QTest::newRow("history listing") << Pass([](const RunRecords& r, std::stop_token stop) {
            fullHistoryListing(r.history, ",", stop);
        });
        QTest::newRow("history filter") << Pass([](const RunRecords& r, std::stop_token stop) {
            filteredHistoryListing(r.history, HistoryFilterMode::gap, "100000", "", ",", stop);
        });
        QTest::newRow("drought analysis") << Pass([](const RunRecords& r, std::stop_token stop) {
            DroughtAnalysis(r, GapTally(r.history), stop);
        });
        QTest::newRow("drought report") << Pass([=](const RunRecords& r, std::stop_token stop) {
            DroughtAnalysis(r, GapTally(r.history)).report(separators, stop);
        });
        QTest::newRow("streak draws") << Pass([](const RunRecords& r, std::stop_token stop) {
            BalanceAnalysis(r).hitsPerDay(0.8L, stop);
        });
        QTest::newRow("money report, streaks drawn")
            << Pass([=](const RunRecords& r, std::stop_token stop) {
                   BalanceAnalysis analysis(r);
                   analysis.hitsPerDay(0.8L);
                   BalanceInputs inputs;
                   inputs.continuation = 0.7L;
                   analysis.report(inputs, separators, stop);
               });
    }

    void everyPassEndsOnAStop() {
        QFETCH(Pass, pass);
        // Whole without a stop; thrown out of with one.
        pass(largeRun(), {});
        QVERIFY_THROWS_EXCEPTION(JobCancelled, pass(largeRun(), stoppedToken()));
    }

    void csvWriteEndsCancelledOnAStop() {
        std::ostringstream out;
        const auto progress = [](std::int64_t, std::int64_t) { return true; };
        QCOMPARE(writeHistoryCsv(largeRun().history, out, progress, stoppedToken()),
                 CsvWriteEnd::cancelled);
        std::ostringstream whole;
        QCOMPARE(writeHistoryCsv(largeRun().history, whole, progress), CsvWriteEnd::written);
    }

    // Over a million entries, so that the tally is split, and the split falls inside a record.
    // Long gaps (counted apart from the others) and a gap past the counted range in the trailing
    // entry, which is not a gap.
    void splitGapTallyCountsEveryGapOnce() {
        std::mt19937 random(7);
        std::geometric_distribution<std::int32_t> shortGap(0.3);
        Entries longRecord;
        for (int i = 0; i < 1'500'000; ++i) {
            longRecord.push_back(i % 1000 == 0 ? 65'536 + i % 7 : 1 + shortGap(random));
        }
        longRecord.push_back(70'000);
        const WinHistory history =
            historyOf({{3, 1, 200'000, 4}, longRecord, {5}, {1, 1, 1, 2}}, 1);
        const std::map<std::int32_t, std::int64_t> expected = countedGaps(history);
        std::map<std::int32_t, std::int64_t> tallied;
        const GapTally tally(history);
        for (const GapCount& count : tally.counts()) {
            QVERIFY(count.count > 0);
            tallied[count.gap] = count.count;
        }
        QCOMPARE(tallied, expected);
    }

    // Three million draws in days of many sizes (none, one, seven, a third of all), split between
    // the cores (inside the long day too) and summed eight at a time, against the sums of the law
    // one by one; at a rate so near 1 that the long day's sum is no longer exact, that day stays
    // whole and in order.
    void splitStreakSumsAreThoseOfTheDraws() {
        std::vector<std::int32_t> winsPerDay;
        std::int64_t wins = 0;
        // The long day in the middle, where two shares meet.
        const auto addShortDays = [&](std::int64_t until) {
            for (int day = 0; wins < until; ++day) {
                winsPerDay.push_back(day % 5 == 0 ? 0 : day % 3 == 0 ? 1 : 7 + day % 100);
                wins += winsPerDay.back();
            }
        };
        addShortDays(1'000'000);
        winsPerDay.push_back(1'000'000);
        wins += winsPerDay.back();
        addShortDays(3'000'000);
        const StreakDraws draws(99, wins);
        for (const long double continuation : {0.5L, 0.8L, 0.999999L, 0.99999999999L}) {
            const double scale = static_cast<double>(-1.0L / std::log(continuation));
            StreakGenerator generator(99);
            std::vector<double> expected;
            for (const std::int32_t dayWins : winsPerDay) {
                double sum = 0;
                for (std::int32_t w = 0; w < dayWins; ++w) {
                    const float exponential =
                        -std::log(static_cast<float>(generator.nextUniform()));
                    sum += 1.0 + std::floor(static_cast<double>(exponential) * scale);
                }
                expected.push_back(sum);
            }
            QCOMPARE(draws.hitsPerDay(winsPerDay, continuation), expected);
        }
    }

    void radixSortSortsAndStops() {
        std::mt19937 random(11);
        std::vector<std::int32_t> values(200'000);
        for (std::int32_t& value : values) {
            value = static_cast<std::int32_t>(random());
        }
        std::vector<std::int32_t> expected = values;
        std::sort(expected.begin(), expected.end());
        sortStoppably(values, {});
        QCOMPARE(values, expected);
        // In order already: left as it is.
        sortStoppably(values, {});
        QCOMPARE(values, expected);
        std::reverse(values.begin(), values.end());
        QVERIFY_THROWS_EXCEPTION(JobCancelled, sortStoppably(values, stoppedToken()));
    }
};

QTEST_GUILESS_MAIN(TestStoppableAnalysis)
#include "tst_stoppable_analysis.moc"

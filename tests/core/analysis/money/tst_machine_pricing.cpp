// Pricing a run with a machine: hand-made days walked with fixed draws, to the ball and the yen,
// for each route a chain can take; then whole runs, priced the same every time and cancellable.

#include <QTest>
#include <cmath>
#include <deque>

#include "analysis/money/MachinePresets.h"
#include "analysis/money/MachinePricing.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"
#include "support/HandMadeHistory.h"
#include "support/PlayedRun.h"

using namespace ruvenka;
using namespace ruvenka::testing;

using Draws = std::vector<std::int64_t>;
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Draws)
Q_DECLARE_METATYPE(MachineSpec)

namespace {

// The draws a test fixes: each episode's first hit, counted over its segments' spins in order
// (so 103 is the third held spin after a 時短 of 100; 0 for a miss), and each split's outcome, in
// the order the walk asks for them.
class FixedDraws final : public ChainDraws {
  public:
    FixedDraws(const ChainSteps& steps, const Draws& hits, const Draws& outcomes)
        : steps_(steps),
          hits_(hits.begin(), hits.end()),
          outcomes_(outcomes.begin(), outcomes.end()) {}

    ChainStep start(bool heso) override {
        return steps_.start(heso, static_cast<std::size_t>(take(outcomes_)));
    }
    ChainStep step(std::size_t state) override {
        const EpisodeHit hit = episodeHit(steps_.chain().states()[state], take(hits_));
        const bool missed = hit.segment == steps_.chain().states()[state].segments.size();
        return steps_.step(state, hit, missed ? 0 : static_cast<std::size_t>(take(outcomes_)));
    }
    bool allTaken() const { return hits_.empty() && outcomes_.empty(); }
    bool overdrawn = false;

  private:
    EpisodeHit episodeHit(const ChainState& episode, std::int64_t spin) {
        const std::vector<SpinSegment>& segments = episode.segments;
        for (std::size_t index = 0; spin > 0 && index < segments.size(); ++index) {
            if (segments[index].spins < 0 || spin <= segments[index].spins) {
                return {index, spin};
            }
            spin -= segments[index].spins;
        }
        overdrawn = overdrawn || spin > 0;
        return {segments.size(), 0};
    }

    std::int64_t take(std::deque<std::int64_t>& queue) {
        if (queue.empty()) {
            overdrawn = true;
            return 0;
        }
        const std::int64_t value = queue.front();
        queue.pop_front();
        return value;
    }

    const ChainSteps& steps_;
    std::deque<std::int64_t> hits_;
    std::deque<std::int64_t> outcomes_;
};

// Normal odds 1/10 (the run's); ヘソ: 3R to the RUSH or 3R to 時短 100; ST 160; 電チュー: 10R to
// the RUSH; 4 held spins at the normal odds; -0.5 balls a 電サポ spin; 遊タイム 200 → 100.
MachineSpec handMadeMachine() {
    MachineSpec spec = *findMachinePreset("middle-st")->spec;
    spec.normalOdds = {1, 10};
    spec.ceiling = {true, 200, 100};
    return spec;
}

QString totalsText(const DayPrice& day) {
    const MachineTotals& t = day.totals;
    return QString(
               "cash %1, held %2, paid %3, support %4, first %5, rush %6, hits %7, "
               "ceiling %8/%9/%10, balls %11, yen %12")
        .arg(t.cashSpins)
        .arg(t.heldBallSpins)
        .arg(t.ballsPaid)
        .arg(t.supportSpins)
        .arg(t.firstHits)
        .arg(t.rushEntries)
        .arg(t.hits)
        .arg(t.ceilingReached)
        .arg(t.ceilingHits)
        .arg(static_cast<double>(t.ceilingBalls))
        .arg(static_cast<double>(day.heldBalls))
        .arg(static_cast<double>(day.balanceYen), 0, 'f', 4);
}

}  // namespace

class MachinePricingTest : public QObject {
    Q_OBJECT

  private slots:
    void pricesHandMadeDays_data();
    void pricesHandMadeDays();
    void chainsAreTallied();
    void stepsFollowTheEpisodesLaw_data();
    void stepsFollowTheEpisodesLaw();
    void sameRunSamePrice();
    void stopsWhenAsked();
};

void MachinePricingTest::pricesHandMadeDays_data() {
    QTest::addColumn<Entries>("record");
    QTest::addColumn<bool>("heldBalls");
    QTest::addColumn<Draws>("hits");
    QTest::addColumn<Draws>("outcomes");
    QTest::addColumn<QString>("expected");

    // 20 spins per 1,000 yen at 4 yen: 50 yen or 12.5 held balls a spin; 28 balls per 100 yen.
    // Day balance = net balls × 100 / 28 - cash spins × 50.
    QTest::newRow("ST hit, then ST and held spins miss")
        << Entries{30, 70} << false << Draws{37, 0} << Draws{0, 0}
        << "cash 100, held 0, paid 1820, support 197, first 1, rush 1, hits 2, ceiling 0/0/0, "
           "balls 1721.5, yen 1148.2143";
    QTest::newRow("時短 引き戻し into the RUSH")
        << Entries{30, 70} << false << Draws{57, 0} << Draws{1, 0}
        << "cash 100, held 0, paid 1820, support 217, first 1, rush 1, hits 2, ceiling 0/0/0, "
           "balls 1711.5, yen 1112.5000";
    QTest::newRow("時短 misses, a held spin hits")
        << Entries{30, 70} << false << Draws{103, 0} << Draws{1, 0}
        << "cash 100, held 0, paid 1820, support 260, first 1, rush 1, hits 2, ceiling 0/0/0, "
           "balls 1690, yen 1035.7143";
    QTest::newRow("時短 and held spins miss: no RUSH")
        << Entries{30, 70} << false << Draws{0} << Draws{1}
        << "cash 100, held 0, paid 420, support 100, first 1, rush 0, hits 1, ceiling 0/0/0, "
           "balls 370, yen -3678.5714";
    // The count after the 時短 (100) and held spins (4) plus 96 misses reaches 200 within the
    // day's trailing spins: 遊タイム misses, and the day's last 4 spins are played after it.
    QTest::newRow("遊タイム reached after a 時短, missed")
        << Entries{30, 100} << false << Draws{0, 0} << Draws{1}
        << "cash 130, held 0, paid 420, support 200, first 1, rush 0, hits 1, ceiling 1/0/-50, "
           "balls 320, yen -5357.1429";
    // 200 misses reach 遊タイム inside the first gap; a hit there starts a chain (a first hit),
    // and the gap's other 99 spins are played on and end in its win, by the ヘソ split.
    QTest::newRow("遊タイム hit inside a gap, then the gap's win")
        << Entries{300, 10} << false << Draws{40, 0, 0} << Draws{0, 1}
        << "cash 310, held 0, paid 1820, support 300, first 2, rush 1, hits 2, ceiling 1/1/1300, "
           "balls 1670, yen -9535.7143";
    QTest::newRow("the day's last chain is played out past its spins")
        << Entries{5, 0} << false << Draws{2, 0} << Draws{0, 0}
        << "cash 5, held 0, paid 1820, support 162, first 1, rush 1, hits 2, ceiling 0/0/0, "
           "balls 1739, yen 5960.7143";
    // Held balls pay for the 70 spins after the chain at 12.5 balls each: 875 of 1,721.5.
    QTest::newRow("持ち玉遊技 pays spins from the chain's balls")
        << Entries{30, 70} << true << Draws{37, 0} << Draws{0, 0}
        << "cash 30, held 70, paid 1820, support 197, first 1, rush 1, hits 2, ceiling 0/0/0, "
           "balls 846.5, yen 1523.2143";
}

void MachinePricingTest::pricesHandMadeDays() {
    QFETCH(Entries, record);
    QFETCH(bool, heldBalls);
    QFETCH(Draws, hits);
    QFETCH(Draws, outcomes);
    QFETCH(QString, expected);
    const MachineSpec spec = handMadeMachine();
    const MachineChain chain(spec, 0.1L);
    PlayConditions conditions;
    conditions.spinsPerThousandYen = 20;
    conditions.ballsPer100Yen = 28;
    conditions.playWithHeldBalls = heldBalls;
    const ChainSteps steps(chain);
    FixedDraws draws(steps, hits, outcomes);
    ChainTally tally;
    const DayPrice day = priceDay(record, chain, conditions, draws, tally);
    QCOMPARE(totalsText(day), expected);
    QVERIFY(!draws.overdrawn);
    QVERIFY(draws.allTaken());
}

void MachinePricingTest::chainsAreTallied() {
    const MachineChain chain(handMadeMachine(), 0.1L);
    // Two chains: 2 hits and 1,721.5 balls; 1 hit and 370.
    const ChainSteps steps(chain);
    FixedDraws draws(steps, {37, 0, 0}, {0, 0, 1});
    ChainTally tally;
    priceDay(Entries{30, 20, 50}, chain, PlayConditions(), draws, tally);
    QCOMPARE(tally.byLength[1], 1);
    QCOMPARE(tally.byLength[2], 1);
    QCOMPARE(tally.byBalls[17], 1);
    QCOMPARE(tally.byBalls[3], 1);
}

void MachinePricingTest::stepsFollowTheEpisodesLaw_data() {
    QTest::addColumn<MachineSpec>("spec");
    QTest::addColumn<bool>("tables");
    MachineSpec longSt = *findMachinePreset("middle-st")->spec;
    longSt.rush.stSpins = 6000;
    longSt.rush.odds = {1, 20};
    QTest::newRow("ST and 時短 from tables")
        << *findMachinePreset("amadeji-st-jitan")->spec << true;
    QTest::newRow("確変 by logarithm") << *findMachinePreset("middle-kakuhen-loop")->spec << false;
    QTest::newRow("an ST too long for a table, by logarithm") << longSt << false;
}

// Every state's drawn steps against its exact chance of a hit and its mean 電サポ spins, within 4
// standard errors: a step off by one spin, or a wrong alias, moves the mean by tens of them.
void MachinePricingTest::stepsFollowTheEpisodesLaw() {
    QFETCH(MachineSpec, spec);
    QFETCH(bool, tables);
    const MachineChain chain(spec, spec.normalOdds.win());
    const ChainSteps steps(chain);
    QCOMPARE(steps.tableOf(MachineChain::rushState) != nullptr, tables);
    StreakGenerator generator(12345);
    constexpr int draws = 200'000;
    for (std::size_t state = 0; state < chain.states().size(); ++state) {
        long double hits = 0;
        long double spins = 0;
        long double squares = 0;
        for (int i = 0; i < draws; ++i) {
            const ChainSteps::Table* table = steps.tableOf(state);
            const ChainStep step =
                table ? table->draw(generator) : steps.drawByLogarithm(state, generator);
            hits += step.hit ? 1 : 0;
            spins += static_cast<long double>(step.supportSpins);
            squares += static_cast<long double>(step.supportSpins) * step.supportSpins;
        }
        const ChainState& episode = chain.states()[state];
        const long double hitChance = episode.hitChance;
        const long double meanSpins = spins / draws;
        const long double spinsError = std::sqrt((squares / draws - meanSpins * meanSpins) / draws);
        QVERIFY2(std::fabs(hits / draws - hitChance) <=
                     4 * std::sqrt(hitChance * (1 - hitChance) / draws) + 1e-12L,
                 qPrintable(QString("state %1: hits %2, chance %3")
                                .arg(state)
                                .arg(double(hits / draws))
                                .arg(double(hitChance))));
        QVERIFY2(std::fabs(meanSpins - episode.meanSupportSpins) <= 4 * spinsError + 1e-12L,
                 qPrintable(QString("state %1: spins %2, mean %3")
                                .arg(state)
                                .arg(double(meanSpins))
                                .arg(double(episode.meanSupportSpins))));
    }
}

void MachinePricingTest::sameRunSamePrice() {
    const RunRecords records = playedRun({205, 65536, 3000, 400}, 777);
    const MachineSpec spec = *findMachinePreset("light-middle-st")->spec;
    PlayConditions conditions;
    conditions.playWithHeldBalls = true;
    const MachineRunPrice first = priceMachineRun(records, spec, conditions, ",", {});
    const MachineRunPrice second = priceMachineRun(records, spec, conditions, ",", {});
    QVERIFY(first.error.empty());
    QCOMPARE(first.dayBalances, second.dayBalances);
    QCOMPARE(first.totals.hits, second.totals.hits);
    // Every win of the records is a first hit; 遊タイム adds its own.
    QCOMPARE(first.totals.firstHits - first.totals.ceilingHits, records.statistics.totalWins);
    QCOMPARE(first.totals.cashSpins + first.totals.heldBallSpins, records.statistics.totalSpins);
    QVERIFY(first.totals.ceilingReached > 0);
    QCOMPARE(first.tally.days, 400);
}

void MachinePricingTest::stopsWhenAsked() {
    const RunRecords records = playedRun({205, 65536, 3000, 400}, 777);
    std::stop_source source;
    source.request_stop();
    const MachineRunPrice run = priceMachineRun(records, *findMachinePreset("middle-st")->spec,
                                                PlayConditions(), ",", source.get_token());
    QVERIFY(run.cancelled);
    QVERIFY(run.dayBalances.empty());
}

QTEST_GUILESS_MAIN(MachinePricingTest)
#include "tst_machine_pricing.moc"

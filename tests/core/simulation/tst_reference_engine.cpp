/*
 * Pins down the literal engine, its generator and the run gate by results stated in advance.
 * Wanted win patterns are turned into seeds by seedForFirstSpins, which replays the window choice
 * and the draws; play() then runs the engine on such a seed, and the tests read back records and
 * figures. Runs cut short by a stop or an entry cap are compared with a full run of the same seed,
 * whose leading entries they must share. The gate test plays no run and uses a second thread to
 * show a stop check that blocks.
 */
#include <QTest>
#include <algorithm>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "simulation/LotteryGenerator.h"
#include "simulation/ReferenceEngine.h"
#include "simulation/RunControl.h"
#include "simulation/WinWindow.h"

#include "EngineProbes.h"

using namespace ruvenka;
using namespace ruvenka::testing;
using SpinPattern = std::vector<bool>;
// QTest carries column values in a QVariant, so these types need a declaration at global scope,
// ahead of their use in addColumn and QFETCH.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(SpinPattern)
Q_DECLARE_METATYPE(RunSettings)

namespace {

Run play(RunSettings settings, std::uint32_t seed, std::int32_t stopTrial = INT32_MAX,
         std::int32_t stopSpin = 0, std::int64_t limit = -1) {
    StopAt control;
    control.trial = stopTrial;
    control.spin = stopSpin;
    return playReference(settings, seed, control, limit);
}

// A seed whose generator, after the window choice, produces the given win pattern on its first
// spins: found by search, so the table below states behaviour rather than magic numbers.
std::uint32_t seedForFirstSpins(const RunSettings& settings, const SpinPattern& wins) {
    // Repeats the engine's order: the window is chosen from the fresh generator, then one draw is
    // made per spin. The loop ends only at a match, so the pattern must be one that some seed
    // yields. The search grows with its rarity: three trials of 8 spins at 1/2 fix 24 draws, met
    // by about one seed in 2^24, or 16.8 million.
    for (std::uint32_t seed = 0;; ++seed) {
        LotteryGenerator generator(seed);
        const std::int32_t start = chooseWinWindowStart(generator, settings);
        bool matches = true;
        for (bool win : wins) {
            const std::int32_t draw = generator.drawBelow(settings.denominator);
            if ((draw >= start && draw < start + settings.numerator) != win) {
                matches = false;
                break;
            }
        }
        if (matches) {
            return seed;
        }
    }
}

}  // namespace

class ReferenceEngineTest : public QObject {
    Q_OBJECT

  private slots:
    void generatorDrawsFromStateZero() {
        LotteryGenerator generator(0);
        // Fixed values catch a change in the step or the scaling, which a comparison of two
        // engines sharing the generator could miss.
        const std::vector<std::int32_t> expected{0, 3, 85, 20, 27};
        for (std::int32_t value : expected) {
            QCOMPARE(generator.drawBelow(99), value);
        }
    }

    void generatorDrawEdges() {
        LotteryGenerator zero(12345);
        QCOMPARE(zero.drawBelow(0), 0);
        // A negative n counts as 2^32 + n: the draw is the new state's upper part, read signed.
        LotteryGenerator negative(0);
        // drawBelow steps before it scales, so one step here gives the state that the draw uses.
        // For a state s above 0 the upper half of the product is s - 1, as s * (2^32 - 1) = s *
        // 2^32 - s.
        negative.step();
        const std::uint32_t state = negative.state();
        LotteryGenerator again(0);
        const auto expected = static_cast<std::int32_t>(
            static_cast<std::uint32_t>((std::uint64_t{state} * 0xFFFFFFFFull) >> 32));
        QCOMPARE(again.drawBelow(-1), expected);
        // Milliseconds since midnight: 12 * 3,600,000 + 34 * 60,000 + 56 * 1000 + 789 =
        // 45,296,789. A day has 86,400,000 of them, so the last seed is one less.
        QCOMPARE(seedFromTimeOfDay(12, 34, 56, 789), 45296789u);
        QCOMPARE(seedFromTimeOfDay(23, 59, 59, 999), 86399999u);
        QVERIFY(seedFromClock() < 86400000u);
    }

    void winWindow_data() {
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::newRow("1/99") << 1 << 99;
        QTest::newRow("98/99 redraws starts past 1") << 98 << 99;
        QTest::newRow("1/2") << 1 << 2;
        QTest::newRow("large denominator") << 1000 << 2147483647;
    }
    void winWindow() {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        for (std::uint32_t seed = 0; seed < 2000; seed += 7) {
            LotteryGenerator generator(seed);
            const std::int32_t start = chooseWinWindowStart(generator, {numerator, denominator});
            // The window runs from start to start + numerator - 1 and must lie within the drawable
            // 0 to denominator - 1. At 98/99 that leaves just 0 and 1 as starts.
            QVERIFY(start >= 0);
            QVERIFY(start <= denominator - numerator);
        }
    }

    void recordsOfShapedTrials_data() {
        QTest::addColumn<int>("denominator");
        QTest::addColumn<SpinPattern>("wins");
        QTest::addColumn<Entries>("record");
        // A record lists the spins up to and including each win, then the spins left after the
        // last one, so its entries add up to the trial's length. The round brackets make a pattern
        // of 1000 losing spins, while the braces make a record with the single entry 1000.
        QTest::newRow("no win in 1000 spins")
            << 1000000 << SpinPattern(1000, false) << Entries{1000};
        QTest::newRow("wins on first and second of 3")
            << 3 << SpinPattern{true, true, false} << Entries{1, 1, 1};
        QTest::newRow("win on the last of 3")
            << 3 << SpinPattern{false, false, true} << Entries{3, 0};
        QTest::newRow("win in the middle")
            << 3 << SpinPattern{false, true, false, false, false} << Entries{2, 3};
    }
    void recordsOfShapedTrials() {
        QFETCH(int, denominator);
        QFETCH(SpinPattern, wins);
        QFETCH(Entries, record);
        const RunSettings settings{1, denominator, static_cast<std::int32_t>(wins.size()), 1};
        const Run run = play(settings, seedForFirstSpins(settings, wins));
        QCOMPARE(entriesOf(run.history, 0), record);
        // The closing entry is there even when it is 0, so a record has one entry more than the
        // trial has wins: {3, 0} is one win.
        const auto winCount = static_cast<std::int64_t>(record.size() - 1);
        QCOMPARE(run.statistics.totalWins, winCount);
        QCOMPARE(run.statistics.noHitTrials, winCount == 0 ? 1 : 0);
        QVERIFY(run.statistics.longestGap >= *std::max_element(record.begin(), record.end()));
        QCOMPARE(invariantViolation(run), QString());
    }

    void degenerateSettings_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<Entries>("everyRecord");
        QTest::newRow("no spins") << RunSettings{1, 99, 0, 5} << Entries{0};
        QTest::newRow("negative spins") << RunSettings{1, 99, -4, 3} << Entries{0};
        // With a numerator of 0 or less no draw can be both at least start and below start +
        // numerator, so the whole trial is one losing stretch.
        QTest::newRow("numerator 0") << RunSettings{0, 99, 50, 4} << Entries{50};
        QTest::newRow("negative numerator and denominator")
            << RunSettings{-5, -1, 20, 3} << Entries{20};
        QTest::newRow("denominator 0") << RunSettings{-1, 0, 20, 3} << Entries{20};
        QTest::newRow("smallest numerator") << RunSettings{INT32_MIN, 7, 9, 2} << Entries{9};
        QTest::newRow("no trials") << RunSettings{1, 99, 1000, 0} << Entries{};
    }
    void degenerateSettings() {
        QFETCH(RunSettings, settings);
        QFETCH(Entries, everyRecord);
        const Run run = play(settings, 777);
        QCOMPARE(run.end, RunEnd::completed);
        QCOMPARE(run.history.size(), settings.trialCount);
        for (std::int32_t trial = 0; trial < settings.trialCount; ++trial) {
            QCOMPARE(entriesOf(run.history, trial), everyRecord);
        }
        QCOMPARE(run.statistics.totalWins, 0);
        QCOMPARE(run.statistics.noHitTrials, settings.trialCount);
        QCOMPARE(run.statistics.fewestWins, 0);
        QCOMPARE(invariantViolation(run), QString());
    }

    // fewestWins is the lowest count among trials that won at all: {0, 1, 0} gives 1, and it is 0
    // when no trial won. mostWinsTrial names the first trial with the highest count, 1 for {3, 6,
    // 6}.
    void fewestWinsEndRule_data() {
        QTest::addColumn<Entries>("winsPerTrial");
        QTest::addColumn<int>("mostWins");
        QTest::addColumn<int>("mostWinsTrial");
        QTest::addColumn<int>("fewestWins");
        QTest::newRow("weakest winning day 1") << Entries{5, 1, 7} << 7 << 2 << 1;
        QTest::newRow("weakest winning day 2") << Entries{5, 2, 7} << 7 << 2 << 2;
        QTest::newRow("weakest winning day 3") << Entries{5, 3, 7} << 7 << 2 << 3;
        QTest::newRow("5, 4, 7") << Entries{5, 4, 7} << 7 << 2 << 4;
        QTest::newRow("tie goes to the earlier trial") << Entries{3, 6, 6} << 6 << 1 << 3;
        QTest::newRow("no-hit days do not count, 1 win does") << Entries{0, 1, 0} << 1 << 1 << 1;
        QTest::newRow("no day won: 0") << Entries{0, 0} << 0 << 0 << 0;
    }
    void fewestWinsEndRule() {
        QFETCH(Entries, winsPerTrial);
        QFETCH(int, mostWins);
        QFETCH(int, mostWinsTrial);
        QFETCH(int, fewestWins);
        // Trials of 8 spins at 1/2 whose win counts are those wanted, one trial after another.
        const RunSettings settings{1, 2, 8, static_cast<std::int32_t>(winsPerTrial.size())};
        // One pattern spans the trials back to back, which relies on the window being chosen once
        // per run and the generator running on between trials. A count of 5 becomes five winning
        // spins, then three losing ones, so counts must not exceed 8.
        SpinPattern pattern;
        for (int wins : winsPerTrial) {
            for (int spin = 0; spin < 8; ++spin) {
                pattern.push_back(spin < wins);
            }
        }
        const Run run = play(settings, seedForFirstSpins(settings, pattern));
        QCOMPARE(run.statistics.mostWins, mostWins);
        QCOMPARE(run.statistics.mostWinsTrial, mostWinsTrial);
        QCOMPARE(run.statistics.fewestWins, fewestWins);
        QCOMPARE(invariantViolation(run), QString());
    }

    void invariantsHoldOverRandomRuns() {
        std::mt19937 random(20261216);
        for (int i = 0; i < 400; ++i) {
            const std::int32_t denominator = std::uniform_int_distribution<>(1, 12)(random);
            // Drawn after the denominator and kept below it, so a run always has losing values;
            // zero spins and zero trials are within the ranges that follow.
            const std::int32_t numerator =
                std::uniform_int_distribution<>(0, denominator - 1)(random);
            const std::int32_t spins = std::uniform_int_distribution<>(0, 40)(random);
            const std::int32_t trials = std::uniform_int_distribution<>(0, 30)(random);
            const RunSettings settings{numerator, denominator, spins, trials};
            const Run run = play(settings, static_cast<std::uint32_t>(random()));
            QCOMPARE(invariantViolation(run), QString());
            QCOMPARE(run.statistics.totalSpins, std::int64_t{spins} * trials);
            QCOMPARE(run.control.begun.size(), std::size_t(trials));
        }
    }

    void sameSeedSameRun() {
        const RunSettings settings{3, 319, 2000, 50};
        const Run first = play(settings, 45296789);
        const Run second = play(settings, 45296789);
        const Run other = play(settings, 45296790);
        QCOMPARE(first.statistics, second.statistics);
        bool historiesDiffer = false;
        for (std::int32_t trial = 0; trial < settings.trialCount; ++trial) {
            QCOMPARE(entriesOf(first.history, trial), entriesOf(second.history, trial));
            historiesDiffer |= entriesOf(first.history, trial) != entriesOf(other.history, trial);
        }
        QVERIFY(historiesDiffer);
    }

    void stopDuringATrial() {
        // Stopped at spin 250 of the fourth trial of ten.
        const RunSettings settings{1, 10, 1000, 10};
        const Run full = play(settings, 99);
        const Run run = play(settings, 99, 3, 250);
        QCOMPARE(run.end, RunEnd::stopped);
        QCOMPARE(run.control.begun, (std::vector<std::int32_t>{0, 1, 2, 3}));
        for (std::int32_t trial = 0; trial < 3; ++trial) {
            QCOMPARE(entriesOf(run.history, trial), entriesOf(full.history, trial));
        }
        for (std::int32_t trial = 4; trial < 10; ++trial) {
            QVERIFY(run.history.record(trial).empty());
        }
        // The cut trial counts the spin during which the stop was seen, undrawn.
        const Entries cut = entriesOf(run.history, 3);
        // The check for spin 250 comes before its draw: 249 spins are drawn, yet the record adds
        // up to 250, and so does this trial's share of totalSpins.
        QCOMPARE(std::accumulate(cut.begin(), cut.end(), 0), 250);
        QCOMPARE(run.statistics.totalSpins, 3 * 1000 + 250);
        const Entries fullFourth = entriesOf(full.history, 3);
        std::int32_t spinsBeforeCut = 0;
        // The last entry of the cut record is an open stretch with no win at its end, so it is
        // left out; the earlier ones must equal the full run's.
        for (std::size_t i = 0; i + 1 < cut.size(); ++i) {
            QCOMPARE(cut[i], fullFourth[i]);
            spinsBeforeCut += cut[i];
        }
        QVERIFY(spinsBeforeCut < 250);
        QCOMPARE(invariantViolation(run), QString());
    }

    void stopBeforeATrialBegins() {
        const RunSettings settings{1, 10, 100, 10};
        // A stop at spin 0 keeps trial 2 from being reported or given entries, unlike a stop at a
        // later spin.
        const Run run = play(settings, 5, 2, 0);
        QCOMPARE(run.control.begun, (std::vector<std::int32_t>{0, 1}));
        QVERIFY(run.history.record(2).empty());
        QCOMPARE(run.statistics.totalSpins, 200);
        QCOMPARE(invariantViolation(run), QString());
    }

    void outOfMemoryEndsLikeAStop() {
        // 1/2 over 10 trials of 100 spins wins about 500 times; 120 entries run out in trial 2.
        const RunSettings settings{1, 2, 100, 10};
        const Run full = play(settings, 31337);
        // A trial of 100 spins at 1/2 stores about 51 entries, its wins plus the closing one, so
        // two trials take around 102 and the cap falls in the third.
        const Run run = play(settings, 31337, INT32_MAX, 0, 120);
        QCOMPARE(run.end, RunEnd::outOfMemory);
        QVERIFY(run.history.entryCount() <= 120);
        QCOMPARE(invariantViolation(run), QString());
        // What was kept is the full run's prefix: complete trials, then one cut short.
        const std::int32_t begun = run.history.trialsBegun();
        QVERIFY(begun >= 1 && begun < 10);
        for (std::int32_t trial = 0; trial + 1 < begun; ++trial) {
            QCOMPARE(entriesOf(run.history, trial), entriesOf(full.history, trial));
        }
        const Entries cut = entriesOf(run.history, begun - 1);
        const Entries whole = entriesOf(full.history, begun - 1);
        // The comparison after this depends on it: std::equal with three iterators does not look
        // for the end of whole. The cut record's last entry is left out because the cap ended it,
        // not a win.
        QVERIFY(cut.size() < whole.size());
        QVERIFY(std::equal(cut.begin(), cut.end() - 1, whole.begin()));
    }

    void gatePausesNestAndStopWaitsForResume() {
        RunGate gate;
        QVERIFY(!gate.stopRequested(0, 1));
        // This must not be stored up: if a count went to -1 here, the two pauses and one resume
        // below would bring it to 0 and the gate would read as open.
        gate.resume();  // without a pause: no effect
        QVERIFY(!gate.isPaused());
        gate.pause();
        gate.pause();
        gate.resume();
        QVERIFY(gate.isPaused());
        gate.requestStop();

        std::atomic<bool> returned{false};
        bool stop = false;
        // stopRequested blocks while the gate is paused, so it needs its own thread. returned is
        // atomic because it is read while that thread runs; stop is read after join, which orders
        // the accesses.
        std::thread engine([&] {
            stop = gate.stopRequested(0, 1);
            returned = true;
        });
        // Gives the thread time to reach the gate. If it starts late, returned is still false, so
        // a slow machine cannot fail the check by mistake.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QVERIFY(!returned);  // still paused although a stop was asked
        gate.resume();
        engine.join();
        QVERIFY(returned);
        QVERIFY(stop);
        // Trials count from 0, so reporting trial 6 means that seven have begun.
        gate.trialBegun(6);
        QCOMPARE(gate.trialsBegun(), 7);
    }
};

QTEST_GUILESS_MAIN(ReferenceEngineTest)
#include "tst_reference_engine.moc"

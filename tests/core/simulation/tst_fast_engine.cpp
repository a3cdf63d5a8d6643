/*
 * Holds the fast engine to the literal one: both play the same settings and seed, and their
 * records, figures, end and reported trials must come out equal. Each data function fills a table
 * of settings and, for the engine tests, unit sizes; the test plays the reference, then playFast
 * for the entries of configurations(), and difference() describes a mismatch. Some seeds are
 * random, so the text from where() is what makes a failure repeatable. The jump test stands apart
 * and checks the generator's arithmetic alone.
 */
#include <QTest>
#include <random>
#include <vector>

#include "EngineProbes.h"
#include "simulation/LotteryJump.h"
#include "simulation/fast/FastEngine.h"
#include "support/EngineComparison.h"

using namespace ruvenka;
using namespace ruvenka::testing;
Q_DECLARE_METATYPE(RunSettings)

namespace {

struct Configuration {
    InstructionSet instructionSet;
    int threads;
};

// Every instruction set this machine can run, each on 1, 2 and 3 threads.
std::vector<Configuration> configurations() {
    std::vector<Configuration> all;
    // A set this machine lacks is skipped rather than failed, so the coverage depends on where the
    // tests run. With three supported sets the list has 3 * 3 = 9 entries.
    for (InstructionSet set :
         {InstructionSet::scalar, InstructionSet::avx2, InstructionSet::avx512}) {
        if (isSupported(set)) {
            for (int threads = 1; threads <= 3; ++threads) {
                all.push_back({set, threads});
            }
        }
    }
    return all;
}

// Goes through the same play() as the reference, so both sides receive cap and stop control in one
// way. control is taken by value; its final state comes back in Run::control and the caller's
// object stays as it was.
Run playFast(const RunSettings& settings, std::uint32_t seed, const Configuration& configuration,
             std::int32_t unitSpins, StopAt control = {}, std::int64_t entryLimit = -1) {
    const FastEngineOptions options{configuration.threads, configuration.instructionSet, unitSpins};
    return play(
        [&](const RunSettings& s, std::uint32_t from, WinHistory& history,
            RunStatistics& statistics,
            StopAt& stopAt) { return playFastRun(s, from, history, statistics, stopAt, options); },
        settings, seed, std::move(control), entryLimit);
}

// Empty when both runs left the same records and figures, ended the same way and reported the
// same trials as begun.
QString difference(const Run& fast, const Run& reference) {
    // runDifference gets the end, history and statistics but not the control, so the reported
    // trials are compared here. Where a stop was seen is not compared.
    if (fast.control.begun != reference.control.begun) {
        return "the trials reported as begun differ";
    }
    return QString::fromStdString(
        runDifference({fast.end, fast.history, fast.statistics},
                      {reference.end, reference.history, reference.statistics}));
}

QString where(const Configuration& configuration, std::uint32_t seed) {
    return QString("%1 on %2 threads, seed %3: ")
        .arg(instructionSetName(configuration.instructionSet))
        .arg(configuration.threads)
        .arg(seed);
}

// The generator is seeded once per process, so two test runs use different seeds. The range is the
// milliseconds of a day, 0 to 24 * 3,600,000 - 1.
std::uint32_t randomSeed() {
    static std::mt19937 random(std::random_device{}());
    return std::uniform_int_distribution<std::uint32_t>(0, 86'399'999)(random);
}

}  // namespace

class FastEngineTest : public QObject {
    Q_OBJECT

  private slots:
    void jumpsEqualSteps_data() {
        QTest::addColumn<quint64>("jump");
        QTest::addColumn<int>("steps");
        QTest::newRow("no step") << quint64{0} << 0;
        QTest::newRow("one step") << quint64{1} << 1;
        QTest::newRow("a vector's worth and one") << quint64{17} << 17;
        QTest::newRow("odd length") << quint64{1001} << 1001;
        // The state has 32 bits and the period is 2^32, so jumps count modulo that: 2^32 + 3 steps
        // equal 3. The parentheses keep the shift from being taken as one more value streamed into
        // the row.
        QTest::newRow("a whole period is no step") << (quint64{1} << 32) << 0;
        QTest::newRow("a period and three") << (quint64{1} << 32) + 3 << 3;
    }
    void jumpsEqualSteps() {
        QFETCH(quint64, jump);
        QFETCH(int, steps);
        // The start states take in both ends of the 32-bit range. Single steps are the yardstick
        // for power(), so the steps column must stay small enough to loop over.
        for (std::uint32_t state : {0u, 1u, 45296789u, 0xFFFF'FFFFu}) {
            LotteryGenerator generator(state);
            for (int step = 0; step < steps; ++step) {
                generator.step();
            }
            QCOMPARE(lotteryStep.power(jump).apply(state), generator.state());
            // Seen from a shifted origin, the same jump lands on the same state.
            const std::uint32_t origin = 0x9E37'79B9u;
            // Both subtractions wrap modulo 2^32: state 0 becomes 0x61C88647 in shifted terms. The
            // shifted step takes and returns such values, so the expected state is shifted as
            // well.
            QCOMPARE(lotteryStep.shiftedBy(origin).power(jump).apply(state - origin),
                     generator.state() - origin);
        }
    }

    void sameRunsAsTheLiteralEngine_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<int>("unitSpins");
        QTest::newRow("the window's default, 1/99") << RunSettings{1, 99, 1000, 365} << 0;
        QTest::newRow("1/319 in units of three trials") << RunSettings{1, 319, 2000, 40} << 6000;
        QTest::newRow("numerator 0 never wins") << RunSettings{0, 99, 500, 20} << 0;
        QTest::newRow("denominator - 1 as numerator") << RunSettings{98, 99, 300, 10} << 0;
        QTest::newRow("denominator 1") << RunSettings{0, 1, 50, 5} << 0;
        QTest::newRow("1/2, frequent wins") << RunSettings{1, 2, 1000, 50} << 0;
        QTest::newRow("2/3") << RunSettings{2, 3, 777, 30} << 0;
        QTest::newRow("1/3 in one-trial units") << RunSettings{1, 3, 100, 10} << 100;
        QTest::newRow("1/16, wins around the slot count") << RunSettings{1, 16, 4000, 20} << 0;
        QTest::newRow("1/40") << RunSettings{1, 40, 4000, 20} << 0;
        QTest::newRow("rare wins, 1/5000") << RunSettings{1, 5000, 200'000, 5} << 0;
        QTest::newRow("no spins") << RunSettings{1, 99, 0, 100} << 0;
        QTest::newRow("negative spins") << RunSettings{1, 99, -4, 3} << 0;
        QTest::newRow("17 spins, not a multiple of the lanes") << RunSettings{1, 5, 17, 100} << 0;
        QTest::newRow("63 spins") << RunSettings{3, 10, 63, 50} << 0;
        QTest::newRow("1001 spins") << RunSettings{1, 7, 1001, 40} << 0;
        QTest::newRow("no trials") << RunSettings{1, 99, 1000, 0} << 0;
        // A unit smaller than the trial splits it, so gaps must be joined across pieces: 100,000
        // spins in pieces of at most 4096 need at least 25, and at 1/9000 an average gap is longer
        // than 11 pieces of 777.
        QTest::newRow("long trials in pieces") << RunSettings{1, 50, 100'000, 3} << 4096;
        QTest::newRow("pieces of odd length, frequent wins")
            << RunSettings{1, 2, 10'007, 3} << 1000;
        QTest::newRow("pieces with wins rarer than a piece")
            << RunSettings{1, 9000, 100'000, 3} << 777;
        QTest::newRow("large denominator") << RunSettings{1000, 2147483647, 100'000, 4} << 0;
        QTest::newRow("numerator equal to the denominator: every spin wins")
            << RunSettings{99, 99, 100, 5} << 0;
        // A negative denominator counts as 2^32 plus itself, so draws span nearly the whole 32-bit
        // range. 1,000,000 winning values then give about 23 wins in 100,000 spins, and the next
        // row's 2^30 values win one spin in four.
        QTest::newRow("negative denominator with winning values")
            << RunSettings{1'000'000, -3, 100'000, 5} << 0;
        QTest::newRow("negative denominator, a quarter wins")
            << RunSettings{1 << 30, -3, 1000, 5} << 0;
        QTest::newRow("negative numerator and denominator") << RunSettings{-5, -1, 20, 3} << 0;
        QTest::newRow("denominator 0") << RunSettings{-1, 0, 20, 3} << 0;
        QTest::newRow("smallest numerator") << RunSettings{INT32_MIN, 7, 9, 2} << 0;
    }
    void sameRunsAsTheLiteralEngine() {
        QFETCH(RunSettings, settings);
        QFETCH(int, unitSpins);
        for (std::uint32_t seed : {0u, 45296789u, 86399999u, randomSeed(), randomSeed()}) {
            const Run reference = playReference(settings, seed);
            // The reference has to hold up by itself first; otherwise a fast run with the same
            // mistake would pass.
            QCOMPARE(invariantViolation(reference), QString());
            for (const Configuration& configuration : configurations()) {
                const Run fast = playFast(settings, seed, configuration, unitSpins);
                const QString found = difference(fast, reference);
                QVERIFY2(found.isEmpty(), qPrintable(where(configuration, seed) + found));
            }
        }
    }

    void stopsWhereTheLiteralEngineStops_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<int>("unitSpins");
        QTest::newRow("whole trials, three a unit") << RunSettings{1, 99, 1000, 200} << 3000;
        QTest::newRow("pieces, stops inside trials") << RunSettings{1, 7, 5000, 6} << 333;
        QTest::newRow("frequent wins in pieces") << RunSettings{1, 2, 3000, 4} << 64;
        QTest::newRow("rare wins in pieces") << RunSettings{1, 3000, 20'000, 4} << 1000;
        QTest::newRow("short trials, searched a unit at a time")
            << RunSettings{1, 3, 20, 500} << 100;
        QTest::newRow("no spins") << RunSettings{1, 99, 0, 50} << 7;
    }
    void stopsWhereTheLiteralEngineStops() {
        QFETCH(RunSettings, settings);
        QFETCH(int, unitSpins);
        std::mt19937 random(settings.spinsPerTrial);
        for (int round = 0; round < 12; ++round) {
            const std::uint32_t seed = randomSeed();
            StopAt target;
            // Both ranges include their upper end. Trials count from 0, so a target of trialCount
            // lies past the last one and the run may complete; spin 0 is the check before the
            // trial begins.
            target.trial =
                std::uniform_int_distribution<std::int32_t>(0, settings.trialCount)(random);
            target.spin =
                std::uniform_int_distribution<std::int32_t>(0, settings.spinsPerTrial)(random);
            for (const Configuration& configuration : configurations()) {
                const Run fast = playFast(settings, seed, configuration, unitSpins, target);
                QCOMPARE(invariantViolation(fast), QString());
                // The literal engine checks at every spin: stopped at the check where the fast
                // engine saw the stop, it must leave the same records.
                StopAt sameStop;
                // The fast engine may see the stop later than the target, at a place that can vary
                // with the configuration, hence one reference run for each. If no stop was seen,
                // stoppedTrial is still -1 and sameStop keeps INT32_MAX, so the reference plays to
                // the end.
                if (fast.control.stoppedTrial >= 0) {
                    sameStop.trial = fast.control.stoppedTrial;
                    sameStop.spin = fast.control.stoppedSpin;
                }
                const Run reference = playReference(settings, seed, sameStop);
                const QString found = difference(fast, reference);
                QVERIFY2(
                    found.isEmpty(),
                    qPrintable(where(configuration, seed) +
                               QString("stop at %1/%2: ").arg(sameStop.trial).arg(sameStop.spin) +
                               found));
            }
        }
    }

    void entryCapEndsWhereTheLiteralEngineEnds_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<int>("unitSpins");
        QTest::newRow("whole trials") << RunSettings{1, 10, 100, 50} << 1000;
        QTest::newRow("pieces") << RunSettings{1, 3, 4000, 5} << 500;
        QTest::newRow("frequent wins, default units") << RunSettings{1, 2, 2000, 20} << 0;
        QTest::newRow("short trials") << RunSettings{1, 2, 10, 200} << 50;
        QTest::newRow("no spins") << RunSettings{1, 99, 0, 30} << 4;
    }
    void entryCapEndsWhereTheLiteralEngineEnds() {
        QFETCH(RunSettings, settings);
        QFETCH(int, unitSpins);
        const std::uint32_t seed = randomSeed();
        const std::int64_t entries = playReference(settings, seed).history.entryCount();
        std::mt19937 random(seed);
        // The caps sit at both edges: 0 to 2 entries, one short of what the uncapped run stored,
        // and exactly that. For a count of 30 these are 0, 1, 2, 29 and 30, and eight random caps
        // from 0 to 30 follow.
        std::vector<std::int64_t> limits{0, 1, 2, entries - 1, entries};
        for (int round = 0; round < 8; ++round) {
            limits.push_back(std::uniform_int_distribution<std::int64_t>(0, entries)(random));
        }
        for (std::int64_t limit : limits) {
            // Unlike a stop, the cap must bite at the same entry in both engines, so one reference
            // serves the whole inner loop.
            const Run reference = playReference(settings, seed, {}, limit);
            QCOMPARE(invariantViolation(reference), QString());
            for (const Configuration& configuration : configurations()) {
                const Run fast = playFast(settings, seed, configuration, unitSpins, {}, limit);
                const QString found = difference(fast, reference);
                QVERIFY2(found.isEmpty(), qPrintable(where(configuration, seed) +
                                                     QString("cap %1: ").arg(limit) + found));
            }
        }
    }

    void longestTrialPositionsStayExact() {
        // Positions near 2^31 - 1 in one trial, played in pieces of the default size.
        const RunSettings settings{1, 100'000, INT32_MAX, 1};
        const std::uint32_t seed = randomSeed();
        // At 1/100,000 these 2,147,483,647 spins yield around 21,000 wins. INT32_MAX is the last
        // position a signed 32-bit value can hold; one step past it would overflow.
        const Run reference = playReference(settings, seed);
        for (const Configuration& configuration : configurations()) {
            if (configuration.threads > 2) {
                continue;
            }
            const Run fast = playFast(settings, seed, configuration, 0);
            const QString found = difference(fast, reference);
            QVERIFY2(found.isEmpty(), qPrintable(where(configuration, seed) + found));
        }
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The .moc include has to follow the
// class, since a Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
QTEST_GUILESS_MAIN(FastEngineTest)
#include "tst_fast_engine.moc"

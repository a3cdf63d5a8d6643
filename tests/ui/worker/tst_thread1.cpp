/*
 * Runs a worker thread through its life: a finished run, an empty one, nested pauses, a stop and
 * an abandonment. Each test starts a run through an Owner, which holds the records the worker
 * fills and notes how the end was served. The hand-over reaches the owner through the event loop,
 * so tests wait with QTRY macros or qWait where it may arrive, and use plain sleeps where only the
 * worker's progress matters. Records are checked against the run invariants or a reference run.
 */
#include <QPointer>
#include <QTest>
#include <chrono>
#include <thread>

#include "simulation/ReferenceEngine.h"
#include "support/EngineComparison.h"
#include "support/RunInvariants.h"
#include "worker/Unit_tyusen_Thread.h"
#include "worker/WorkerOwner.h"

using namespace ruvenka;
using namespace std::chrono_literals;

namespace {

// A run's owner, as the main window keeps it, and what it saw of the run's end.
struct Owner {
    // Declared before `workers`, so it is destroyed after it: a worker still playing when a test
    // leaves early never outlives the records it writes.
    RunRecords records;
    WorkerOwner workers;
    int endsServed = 0;
    bool servedOnGuiThread = false;
    // Meaningful only once `endsServed` is above zero, since the starting value is itself a valid
    // end.
    RunEnd lastEnd = RunEnd::completed;

    // The settings and seed must be in the records before the worker starts. The callback captures
    // `this`, so the Owner must not move during a run. The history is not cleared, so each run
    // here gets a fresh Owner.
    void start(RunSettings settings, std::uint32_t seed = 0) {
        records.settings = settings;
        records.seed = seed;
        records.statistics.clearExceptFewestWins();
        workers.start(settings.trialCount, records, [this](const Thread1&, RunEnd end) {
            ++endsServed;
            lastEnd = end;
            servedOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
    }
    Thread1* worker() const { return workers.worker(); }
    QString violation() const {
        return QString::fromStdString(
            testing::runInvariantViolation(records.settings, records.history, records.statistics));
    }
};

// Long trials, so that a paused worker is easy to tell from a slow one.
const RunSettings longRun{1, 99, 2'000'000, 100'000};

}  // namespace

class Thread1Test : public QObject {
    Q_OBJECT

  private slots:
    void runEndsWithTheHandOverHavingPlayedTheRecordsSeed() {
        Owner owner;
        const RunSettings settings{1, 99, 1000, 365};
        const std::uint32_t seed = 12'345'678;
        owner.start(settings, seed);
        QTRY_COMPARE(owner.endsServed, 1);
        QVERIFY(!owner.worker());
        QVERIFY(owner.servedOnGuiThread);
        QCOMPARE(owner.lastEnd, RunEnd::completed);
        QCOMPARE(owner.violation(), QString());

        WinHistory history;
        RunStatistics statistics;
        RunGate control;
        const RunEnd end = playReferenceRun(settings, seed, history, statistics, control);
        QCOMPARE(QString::fromStdString(testing::runDifference(
                     {owner.lastEnd, owner.records.history, owner.records.statistics},
                     {end, history, statistics})),
                 QString());
    }

    void runWithoutTrialsStillHandsOver() {
        Owner owner;
        owner.start({1, 99, 1000, 0});
        QTRY_COMPARE(owner.endsServed, 1);
        QCOMPARE(owner.records.history.size(), 0);
    }

    void pausesNest() {
        Owner owner;
        owner.start(longRun);
        QTRY_VERIFY(owner.worker()->trialsBegun() >= 1);
        owner.worker()->Suspend();
        owner.worker()->Suspend();
        // Gives the worker time to reach its pause before the count is sampled.
        std::this_thread::sleep_for(20ms);
        const std::int32_t pausedAt = owner.worker()->trialsBegun();
        std::this_thread::sleep_for(100ms);
        QCOMPARE(owner.worker()->trialsBegun(), pausedAt);
        // Two suspensions less one resume leave one outstanding, so the count must still stand.
        owner.worker()->Resume();
        std::this_thread::sleep_for(100ms);
        QCOMPARE(owner.worker()->trialsBegun(), pausedAt);
        owner.worker()->Resume();
        QTRY_VERIFY(owner.worker()->trialsBegun() > pausedAt);
        owner.worker()->Terminate();
        QTRY_COMPARE(owner.endsServed, 1);
        QCOMPARE(owner.lastEnd, RunEnd::stopped);
        QCOMPARE(owner.violation(), QString());
    }

    void abortWhilePausedEndsOnlyAfterResume() {
        Owner owner;
        owner.start(longRun);
        QTRY_VERIFY(owner.worker()->trialsBegun() >= 1);
        owner.worker()->Suspend();
        owner.worker()->Terminate();
        QVERIFY(owner.worker()->Terminated());
        // Keeps the event loop turning, so that a hand-over posted too early would be served and
        // counted.
        QTest::qWait(150);
        QCOMPARE(owner.endsServed, 0);
        owner.worker()->Resume();
        QTRY_COMPARE(owner.endsServed, 1);
        QCOMPARE(owner.violation(), QString());
        const std::int32_t begun = owner.records.history.trialsBegun();
        QVERIFY(begun < longRun.trialCount);
        // The last trial begun was cut short, so its record must hold nothing.
        QVERIFY(owner.records.history.record(begun).empty());
    }

    void abandonEndsAtOnceWithoutTheHandOver_data() {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void abandonEndsAtOnceWithoutTheHandOver() {
        QFETCH(bool, paused);
        Owner owner;
        owner.start(longRun);
        QTRY_VERIFY(owner.worker()->trialsBegun() >= 1);
        if (paused) {
            // Suspended twice, so abandoning has to end the worker through a nested pause.
            owner.worker()->Suspend();
            owner.worker()->Suspend();
        }
        // A QPointer turns null when its object is destroyed, which shows the release happened
        // before `abandon` returned.
        const QPointer<Thread1> abandoned = owner.worker();
        owner.workers.abandon();
        QVERIFY(abandoned.isNull());  // released
        QTest::qWait(50);
        QCOMPARE(owner.endsServed, 0);
        QCOMPARE(owner.violation(), QString());
    }

    void abandonRacingTheHandOverNeverDeadlocks() {
        // Runs that end at once: the hand-over may already be posted when the owner abandons.
        for (int i = 0; i < 200; ++i) {
            Owner owner;
            // Cycles through 0, 1 and 2 trials. Odd rounds also sleep 5 to 995 microseconds,
            // moving the abandonment across the run's end; round 5 plays 2 trials and waits 25.
            owner.start({1, 99, 10, i % 3});
            if (i % 2 == 1) {
                std::this_thread::sleep_for(std::chrono::microseconds(i * 5));
            }
            owner.workers.abandon();
            QCoreApplication::processEvents();
            QVERIFY(owner.endsServed <= 1);
        }
    }
};

// Supplies the QCoreApplication whose thread and event loop the hand-over relies on.
QTEST_GUILESS_MAIN(Thread1Test)
#include "tst_thread1.moc"

#include <QPointer>
#include <QTest>

#include "support/RunInvariants.h"
#include "worker/WorkerOwner.h"

using namespace ruvenka;

namespace {

// Long trials, so that a worker is still playing when the owner acts.
const RunSettings longRun{1, 99, 2'000'000, 100'000};
const RunSettings shortRun{1, 99, 1000, 30};

struct Ends {
    int served = 0;
    std::int32_t trialsBegun = -1;

    WorkerOwner::EndOfRun counter() {
        return [this](const Thread1& ended, RunEnd) {
            ++served;
            trialsBegun = ended.trialsBegun();
        };
    }
};

// Starts a run of `settings` on `records` as the window does, ending one still going before the
// records are touched, and counts its worker in `destroyed` once it is gone.
void startCounted(WorkerOwner& owner, RunRecords& records, const RunSettings& settings, Ends& ends,
                  int& destroyed) {
    owner.abandon();
    records.settings = settings;
    records.history.clear();
    records.statistics.clearExceptFewestWins();
    owner.start(settings.trialCount, records, ends.counter());
    QObject::connect(owner.worker(), &QObject::destroyed, [&destroyed] { ++destroyed; });
}

}  // namespace

class WorkerOwnerTest : public QObject {
    Q_OBJECT

  private slots:
    // The worker a new run replaces is gone (stopped, waited for, released) before the records
    // are prepared for the new one, so only one ever writes them; only the new run's end is
    // served, and its records are whole.
    void aNewRunReplacesTheRunningWorker_data() {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void aNewRunReplacesTheRunningWorker() {
        QFETCH(bool, paused);
        RunRecords records;
        WorkerOwner owner;
        Ends ends;
        int destroyed = 0;
        startCounted(owner, records, longRun, ends, destroyed);
        const QPointer<Thread1> first = owner.worker();
        QTRY_VERIFY(owner.worker()->trialsBegun() >= 1);
        if (paused) {
            owner.worker()->Suspend();
        }
        startCounted(owner, records, shortRun, ends, destroyed);
        QVERIFY(first.isNull());
        QCOMPARE(destroyed, 1);
        QVERIFY(owner.worker() != nullptr);
        QTRY_COMPARE(ends.served, 1);
        QCOMPARE(ends.trialsBegun, shortRun.trialCount);
        QVERIFY(!owner.worker());
        QCOMPARE(QString::fromStdString(testing::runInvariantViolation(
                     records.settings, records.history, records.statistics)),
                 QString());
    }

    // Whatever its workers are doing, every one of them is destroyed by the time the owner is:
    // none is left to write records that may go with the owner.
    void noWorkerOutlivesItsOwner_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("playing") << "playing";
        QTest::newRow("paused") << "paused";
        QTest::newRow("handed over, not yet released") << "handed over";
        QTest::newRow("replaced twice, the last one playing") << "replaced";
    }
    void noWorkerOutlivesItsOwner() {
        QFETCH(QString, state);
        RunRecords records;
        Ends ends;
        int started = 0;
        int destroyed = 0;
        {
            WorkerOwner owner;
            if (state == "handed over") {
                startCounted(owner, records, shortRun, ends, destroyed);
                ++started;
                // Served from the event loop; the worker's deferred release is not reached.
                QVERIFY(QTest::qWaitFor([&ends] { return ends.served == 1; }, 10000));
            } else {
                const int runs = state == "replaced" ? 3 : 1;
                for (int i = 0; i < runs; ++i) {
                    startCounted(owner, records, longRun, ends, destroyed);
                    ++started;
                }
                QTRY_VERIFY(owner.worker()->trialsBegun() >= 1);
                if (state == "paused") {
                    owner.worker()->Suspend();
                }
            }
        }
        QCOMPARE(destroyed, started);
        QCOMPARE(ends.served, state == "handed over" ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(WorkerOwnerTest)
#include "tst_worker_owner.moc"

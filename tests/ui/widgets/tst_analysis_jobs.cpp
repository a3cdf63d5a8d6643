// The hand-back of analysis jobs to the GUI thread: results are placed there, a result that
// arrives after a newer request or a cancel is dropped even when its job had already finished,
// memory running out reaches its own handler, and going away or cancelling with a result on its
// way leaves nothing to be shown; a result placed in parts keeps its lane pending until its last
// part, each part after what was posted before it, and a cancel, a newer run or going away drops
// the parts not placed yet. No widgets: it runs under the thread sanitizer too.

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "widgets/AnalysisJobs.h"

using namespace ruvenka;

namespace {

// What the GUI thread was shown.
struct Shown {
    std::vector<int> values;
    int outOfMemory = 0;
    bool allOnGuiThread = true;

    void note() {
        allOnGuiThread =
            allOnGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
};

void runReturning(AnalysisJobs& jobs, int value, Shown& shown) {
    jobs.run([value](std::stop_token) { return value; },
             [&shown](int result) {
                 shown.note();
                 shown.values.push_back(result);
             },
             [&shown] {
                 shown.note();
                 ++shown.outOfMemory;
             });
}

// Long enough for a job that returns at once to have finished and posted its result, which the
// GUI thread has not processed yet.
void letTheWorkerDeliver() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

class TestAnalysisJobs : public QObject {
    Q_OBJECT

  private slots:
    void aResultIsShownOnTheGuiThread() {
        AnalysisJobs jobs;
        Shown shown;
        runReturning(jobs, 5, shown);
        QVERIFY(jobs.pending());
        QTRY_VERIFY(!jobs.pending());
        QCOMPARE(shown.values, std::vector{5});
        QVERIFY(shown.allOnGuiThread);
    }

    void aFinishedResultOfASupersededRequestIsDropped() {
        AnalysisJobs jobs;
        Shown shown;
        runReturning(jobs, 1, shown);
        letTheWorkerDeliver();
        runReturning(jobs, 2, shown);
        QTRY_VERIFY(!jobs.pending());
        QCoreApplication::processEvents();
        QCOMPARE(shown.values, std::vector{2});
    }

    void aCancelDropsAResultOnItsWay() {
        AnalysisJobs jobs;
        Shown shown;
        runReturning(jobs, 1, shown);
        letTheWorkerDeliver();
        jobs.cancel();
        QVERIFY(!jobs.pending());
        QCoreApplication::processEvents();
        QVERIFY(shown.values.empty());
    }

    void memoryRunningOutReachesItsHandler() {
        AnalysisJobs jobs;
        Shown shown;
        jobs.run([](std::stop_token) -> int { throw std::bad_alloc(); },
                 [&shown](int value) { shown.values.push_back(value); },
                 [&shown] {
                     shown.note();
                     ++shown.outOfMemory;
                 });
        QTRY_COMPARE(shown.outOfMemory, 1);
        QVERIFY(shown.values.empty());
        QVERIFY(shown.allOnGuiThread);
    }

    // The owner's cancel and wait during a job: the work has stopped when it returns, and the
    // object can go with a result posted and unprocessed.
    void cancelAndWaitStopsTheWorkAndDestructionDropsWhatIsPosted() {
        auto jobs = std::make_unique<AnalysisJobs>();
        Shown shown;
        auto stopped = std::make_shared<std::atomic<bool>>(false);
        jobs->run(
            [stopped](std::stop_token stop) {
                while (!stop.stop_requested()) {
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
                stopped->store(true);
                throwIfStopped(stop);
                return 0;
            },
            [&shown](int value) { shown.values.push_back(value); });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        jobs->cancelAndWait();
        QVERIFY(stopped->load());
        QVERIFY(!jobs->pending());

        runReturning(*jobs, 3, shown);
        letTheWorkerDeliver();
        jobs.reset();
        QCoreApplication::processEvents();
        QVERIFY(shown.values.empty());
    }

    // A chart placed per turn: the parts come after the events posted before them (a chart's
    // layout and painting), in order, and the lane is pending until the last one is placed.
    void partsArePlacedInLaterTurnsInOrder() {
        AnalysisJobs jobs;
        QStringList placed;
        std::vector<bool> pendingWhilePlacing;
        const auto note = [&](const QString& what) {
            placed << what;
            pendingWhilePlacing.push_back(jobs.pending());
        };
        jobs.run([](std::stop_token) { return 0; },
                 [&](int) {
                     QMetaObject::invokeMethod(
                         &jobs, [&] { placed << "posted by show"; }, Qt::QueuedConnection);
                     jobs.thenPlace([&] {
                         note("first part");
                         QMetaObject::invokeMethod(
                             &jobs, [&] { placed << "posted by the first part"; },
                             Qt::QueuedConnection);
                     });
                     jobs.thenPlace([&] { note("last part"); });
                     note("show");
                 });
        QTRY_VERIFY(!jobs.pending());
        QCOMPARE(placed, QStringList({"show", "posted by show", "first part",
                                      "posted by the first part", "last part"}));
        QCOMPARE(pendingWhilePlacing, (std::vector<bool>{true, true, false}));
    }

    void partsNotPlacedYetAreDropped_data() {
        QTest::addColumn<QString>("by");
        QTest::newRow("a cancel") << "cancel";
        QTest::newRow("a newer run") << "run";
        QTest::newRow("the lane going away") << "destroy";
    }
    void partsNotPlacedYetAreDropped() {
        QFETCH(QString, by);
        auto jobs = std::make_unique<AnalysisJobs>();
        QStringList placed;
        jobs->run([](std::stop_token) { return 0; },
                  [&](int) {
                      placed << "show";
                      jobs->thenPlace([&] { placed << "part"; });
                  });
        // One turn at a time: the part comes in a turn after the result's.
        while (placed.isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCOMPARE(placed, QStringList{"show"});
        QVERIFY(jobs->pending());
        if (by == "cancel") {
            jobs->cancel();
        } else if (by == "run") {
            jobs->run([](std::stop_token) { return 1; }, [&](int) { placed << "newer"; });
        } else {
            jobs.reset();
        }
        if (jobs) {
            QVERIFY(jobs->pending() == (by == "run"));
            QTRY_VERIFY(!jobs->pending());
        }
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
        }
        QCOMPARE(placed, by == "run" ? QStringList({"show", "newer"}) : QStringList{"show"});
    }
};

QTEST_GUILESS_MAIN(TestAnalysisJobs)
#include "tst_analysis_jobs.moc"

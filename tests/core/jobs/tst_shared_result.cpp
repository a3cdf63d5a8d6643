// A result several jobs share: two callers at once compute it once, a computation that fails
// (cancelled, out of memory) leaves it to the waiting caller, a cancelled waiter leaves at once
// while the computation goes on, and the run's gap tally is counted again once cleared. Run under
// the thread sanitizer with the other core tests.

#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <new>
#include <semaphore>
#include <thread>

#include "analysis/charts/RunGapTally.h"
#include "jobs/SharedResult.h"
#include "support/HandMadeHistory.h"

using namespace ruvenka;
using namespace std::chrono_literals;

namespace {

// How the first caller's computation ends once the test lets it.
enum class FirstEnds { computed, cancelled, outOfMemory };

// Long enough for any wait that should end; a caller still blocked after it fails the test.
constexpr auto patience = 20s;

// Gives the second caller time to reach its wait; were it later, it would find the result or
// compute it, which the checks below catch as well.
void letSecondCallerWait() {
    std::this_thread::sleep_for(50ms);
}

}  // namespace

class SharedResultTest : public QObject {
    Q_OBJECT

  private slots:
    void callersArrivingDuringACountShareIt_data() {
        QTest::addColumn<FirstEnds>("firstEnds");
        QTest::addColumn<bool>("secondCancelled");
        QTest::addColumn<int>("computations");
        QTest::addColumn<int>("secondGets");

        QTest::newRow("the second caller waits for the first's count")
            << FirstEnds::computed << false << 1 << 1;
        QTest::newRow("a cancelled count leaves it to the waiter")
            << FirstEnds::cancelled << false << 2 << 2;
        QTest::newRow("a count out of memory leaves it to the waiter")
            << FirstEnds::outOfMemory << false << 2 << 2;
        // Its result is that of the first, which it did not wait for.
        QTest::newRow("a cancelled waiter leaves while the count goes on")
            << FirstEnds::computed << true << 1 << -1;
    }
    void callersArrivingDuringACountShareIt() {
        QFETCH(FirstEnds, firstEnds);
        QFETCH(bool, secondCancelled);
        QFETCH(int, computations);
        QFETCH(int, secondGets);

        SharedResult<int> shared;
        std::atomic<int> computed{0};
        std::binary_semaphore firstBegun{0};
        std::counting_semaphore<> firstMayEnd{0};
        std::stop_source firstStop;
        std::stop_source secondStop;

        auto first = std::async(std::launch::async, [&]() -> int {
            return shared.get(firstStop.get_token(), [&](const std::stop_token& stop) {
                ++computed;
                firstBegun.release();
                firstMayEnd.acquire();
                if (firstEnds == FirstEnds::outOfMemory) {
                    throw std::bad_alloc();
                }
                throwIfStopped(stop);
                return 1;
            });
        });
        firstBegun.acquire();
        auto second = std::async(std::launch::async, [&]() -> int {
            return shared.get(secondStop.get_token(), [&](const std::stop_token&) {
                ++computed;
                return 2;
            });
        });
        // A failed check returns early: nothing is left blocked for the futures to wait on.
        const auto unblock = qScopeGuard([&] {
            firstStop.request_stop();
            secondStop.request_stop();
            firstMayEnd.release();
        });
        letSecondCallerWait();
        if (secondCancelled) {
            secondStop.request_stop();
            // It leaves while the first still counts.
            QCOMPARE(second.wait_for(patience), std::future_status::ready);
            QVERIFY_THROWS_EXCEPTION(JobCancelled, second.get());
        }
        if (firstEnds == FirstEnds::cancelled) {
            firstStop.request_stop();
        }
        firstMayEnd.release();

        QCOMPARE(first.wait_for(patience), std::future_status::ready);
        switch (firstEnds) {
            case FirstEnds::computed:
                QCOMPARE(first.get(), 1);
                break;
            case FirstEnds::cancelled:
                QVERIFY_THROWS_EXCEPTION(JobCancelled, first.get());
                break;
            case FirstEnds::outOfMemory:
                QVERIFY_THROWS_EXCEPTION(std::bad_alloc, first.get());
                break;
        }
        if (!secondCancelled) {
            QCOMPARE(second.wait_for(patience), std::future_status::ready);
            QCOMPARE(second.get(), secondGets);
        }
        // Whoever asks next finds the result standing.
        const int standing = shared.get({}, [&](const std::stop_token&) {
            ++computed;
            return 3;
        });
        QCOMPARE(standing, firstEnds == FirstEnds::computed ? 1 : 2);
        QCOMPARE(computed.load(), computations);
    }

    // A new run's history in the same records: counted again once cleared, not before.
    void clearedTallyIsCountedAgain() {
        using testing::historyOf;
        WinHistory history = historyOf({{3, 1, 7}, {3, 0}});
        RunGapTally tally;
        const auto counts = [&] {
            std::vector<std::pair<std::int32_t, std::int64_t>> pairs;
            for (const GapCount& count : tally.get(history, {}).counts()) {
                pairs.emplace_back(count.gap, count.count);
            }
            return pairs;
        };
        using Counts = std::vector<std::pair<std::int32_t, std::int64_t>>;
        QCOMPARE(counts(), (Counts{{1, 1}, {3, 2}}));
        history = historyOf({{5, 5, 2}});
        QCOMPARE(counts(), (Counts{{1, 1}, {3, 2}}));
        tally.clear();
        QCOMPARE(counts(), (Counts{{5, 2}}));
    }
};

QTEST_GUILESS_MAIN(SharedResultTest)
#include "tst_shared_result.moc"

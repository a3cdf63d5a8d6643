// The job runner's rules: one job at a time, a newer request supersedes the older ones (the
// running one stopped, the queued one dropped unrun), a cancel delivers nothing, destruction
// stops and waits, and work that runs out of memory delivers nothing for its result. Run under
// the thread sanitizer with the other core tests.

#include <QTest>
#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "jobs/BackgroundRelease.h"
#include "jobs/JobRunner.h"

using namespace ruvenka;

namespace {

enum class Step {
    // A job that runs until it is stopped; the script goes on once it has begun.
    startLong,
    // Jobs that return their number at once.
    submitOne,
    submitTwo,
    submitThree,
    // A job whose work runs out of memory.
    submitOutOfMemory,
    cancel,
    destroy,
};

// What the jobs did, written from the worker thread.
struct Observed {
    std::mutex mutex;
    // Delivered results in order; -1 for a delivery without a result.
    std::vector<int> delivered;
    std::atomic<int> stoppedWorks{0};
    std::atomic<int> quickWorksRun{0};
};

class Script {
  public:
    explicit Script(Observed& observed) : observed_(observed) { runner_.emplace(); }

    // Records each delivery.
    auto deliver() {
        return [this](JobRunner::Ticket, std::optional<int> result) {
            const std::lock_guard lock(observed_.mutex);
            observed_.delivered.push_back(result.value_or(-1));
        };
    }

    void play(Step step) {
        switch (step) {
            case Step::startLong:
                startLong();
                break;
            case Step::submitOne:
                submitQuick(1);
                break;
            case Step::submitTwo:
                submitQuick(2);
                break;
            case Step::submitThree:
                submitQuick(3);
                break;
            case Step::submitOutOfMemory:
                runner_->submit([](std::stop_token) -> int { throw std::bad_alloc(); }, deliver());
                break;
            case Step::cancel:
                runner_->cancel();
                break;
            case Step::destroy:
                runner_.reset();
                break;
        }
    }

    void finish() {
        if (runner_) {
            runner_->wait();
            QVERIFY(!runner_->busy());
        }
    }

  private:
    void startLong() {
        auto begun = std::make_shared<std::latch>(1);
        runner_->submit(
            [this, begun](std::stop_token stop) {
                begun->count_down();
                // Ten seconds without a stop fail the row: the rule under test was broken.
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (std::chrono::steady_clock::now() < giveUp) {
                    if (stop.stop_requested()) {
                        ++observed_.stoppedWorks;
                        throwIfStopped(stop);
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
                return 0;
            },
            deliver());
        begun->wait();
    }

    void submitQuick(int value) {
        runner_->submit(
            [this, value](std::stop_token) {
                ++observed_.quickWorksRun;
                return value;
            },
            deliver());
    }

    Observed& observed_;
    std::optional<JobRunner> runner_;
};

}  // namespace

class TestJobRunner : public QObject {
    Q_OBJECT

  private slots:
    void rules_data() {
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<std::vector<int>>("delivered");
        QTest::addColumn<int>("stoppedWorks");
        QTest::addColumn<int>("quickWorksRun");

        QTest::newRow("a lone job delivers its result")
            << std::vector{Step::submitTwo} << std::vector{2} << 0 << 1;
        QTest::newRow("a second request during a first stops the first, delivers the second")
            << std::vector{Step::startLong, Step::submitTwo} << std::vector{2} << 1 << 1;
        QTest::newRow("requests queued during a job: only the last one runs and stays")
            << std::vector{Step::startLong, Step::submitOne, Step::submitTwo, Step::submitThree}
            << std::vector{3} << 1 << 1;
        QTest::newRow("a cancel during a job stops it and delivers nothing")
            << std::vector{Step::startLong, Step::cancel} << std::vector<int>{} << 1 << 0;
        QTest::newRow("a cancel drops the queued job unrun")
            << std::vector{Step::startLong, Step::submitOne, Step::cancel} << std::vector<int>{}
            << 1 << 0;
        QTest::newRow("a request after a cancel runs")
            << std::vector{Step::startLong, Step::cancel, Step::submitThree} << std::vector{3} << 1
            << 1;
        QTest::newRow("destruction with a job running and one queued stops and drops them")
            << std::vector{Step::startLong, Step::submitOne, Step::destroy} << std::vector<int>{}
            << 1 << 0;
        QTest::newRow("work out of memory delivers no result")
            << std::vector{Step::submitOutOfMemory} << std::vector{-1} << 0 << 0;
    }

    void rules() {
        QFETCH(std::vector<Step>, steps);
        QFETCH(std::vector<int>, delivered);
        QFETCH(int, stoppedWorks);
        QFETCH(int, quickWorksRun);

        Observed observed;
        {
            Script script(observed);
            for (const Step step : steps) {
                script.play(step);
            }
            script.finish();
        }
        // The runner is gone or idle: nothing writes the observations any more.
        QCOMPARE(observed.delivered, delivered);
        QCOMPARE(observed.stoppedWorks.load(), stoppedWorks);
        QCOMPARE(observed.quickWorksRun.load(), quickWorksRun);
    }

    // What a job captures is destroyed on the worker before wait() returns, so the owner may free
    // what the captures point into as soon as it has waited.
    void waitReturnsOnceTheJobsCapturesAreGone() {
        JobRunner runner;
        auto captured = std::make_shared<int>(7);
        const std::weak_ptr<int> watch = captured;
        runner.submit([captured = std::move(captured)](std::stop_token) { return *captured; },
                      [](JobRunner::Ticket, std::optional<int>) {});
        runner.wait();
        QVERIFY(watch.expired());
    }

    // A burst of requests from another thread while jobs run: every delivery is in ticket order and
    // the last request's result is the last delivered.
    void theLastOfABurstStays() {
        std::mutex mutex;
        std::vector<JobRunner::Ticket> tickets;
        JobRunner::Ticket last = 0;
        {
            JobRunner runner;
            for (int i = 0; i < 200; ++i) {
                last = runner.submit(
                    [](std::stop_token stop) {
                        for (int spin = 0; spin < 1000; ++spin) {
                            throwIfStopped(stop);
                        }
                        return 0;
                    },
                    [&](JobRunner::Ticket ticket, std::optional<int>) {
                        const std::lock_guard lock(mutex);
                        tickets.push_back(ticket);
                    });
            }
            runner.wait();
        }
        QVERIFY(!tickets.empty());
        QVERIFY(std::is_sorted(tickets.begin(), tickets.end()));
        QCOMPARE(tickets.back(), last);
    }

    // A value released in the background is destroyed, and not on the thread that released it.
    void aReleasedValueGoesOnAnotherThread() {
        struct Destroyed {
            std::mutex mutex;
            std::optional<std::thread::id> on;
        };
        struct Watched {
            explicit Watched(std::shared_ptr<Destroyed> watching)
                : destroyed(std::move(watching)) {}
            // Moved-from copies watch nothing: only the last one reports where it went.
            Watched(Watched&&) = default;
            std::shared_ptr<Destroyed> destroyed;
            ~Watched() {
                if (destroyed) {
                    const std::lock_guard lock(destroyed->mutex);
                    destroyed->on = std::this_thread::get_id();
                }
            }
        };
        const auto destroyed = std::make_shared<Destroyed>();
        Watched watched(destroyed);
        releaseInBackground(std::move(watched));
        const auto on = [&] {
            const std::lock_guard lock(destroyed->mutex);
            return destroyed->on;
        };
        QTRY_VERIFY(on().has_value());
        QVERIFY(*on() != std::this_thread::get_id());
    }
};

QTEST_GUILESS_MAIN(TestJobRunner)
#include "tst_job_runner.moc"

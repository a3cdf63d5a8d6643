#pragma once
// The windows' side of the analysis jobs: one lane of work (a JobRunner) whose results come back
// on the GUI thread. run() hands the work to the lane's worker; the result is placed by show() on
// the GUI thread through a queued call, unless a newer run() or a cancel() came first, in which
// case it is dropped. A window keeps one AnalysisJobs per independent piece of work (the charts,
// the history list, a page's figures), declared after whatever its jobs read, so that it is
// destroyed, cancelled and waited for first.
//
// Placing a result can take a good part of a frame (a chart laid out and painted by Qt Charts), so
// the results of every lane wait in one queue of the GUI thread and are placed one per turn of the
// event loop, the window answering and painting in between; a long placing (several charts) is
// cut into parts: show() places the first and queues the others with thenPlace().

#include <QObject>
#include <functional>
#include <memory>
#include <utility>

#include "jobs/JobRunner.h"

namespace ruvenka {

class AnalysisJobs : public QObject {
    Q_OBJECT

  public:
    explicit AnalysisJobs(QObject* parent = nullptr);
    // Cancels and waits: no job reads anything after this.
    ~AnalysisJobs() override;

    // work(std::stop_token) -> Result runs on the worker; show(Result) runs on the GUI thread if
    // this is still the last request by then. When the work runs out of memory, outOfMemory()
    // runs there instead (nothing when none is given).
    template <class Work, class Show>
    void run(Work work, Show show, std::function<void()> outOfMemory = {});

    // From show() or a part placed before: places `part` in a later turn of the event loop, once
    // what is queued before it (what the turn drew, its painting) is done. Parts are placed in
    // the order they were queued; a run() or cancel() drops those not placed yet.
    void thenPlace(std::function<void()> part);

    // No result of an earlier run() is shown after this, nor a part of one; the running work is
    // asked to stop.
    void cancel();
    // The same, and returns once no job reads anything: for an owner about to change or free what
    // the jobs read.
    void cancelAndWait();
    // A run() whose result has not been shown yet, or not all of its parts (nor dropped by a
    // cancel).
    bool pending() const { return awaited_ != 0 || queuedParts_ != 0; }
    // Whether a job of any AnalysisJobs of the process is queued or running, so that what jobs
    // read may not be written now. On the GUI thread.
    static bool anyBusy();
    // Whether no AnalysisJobs among `window`'s children, however deep, awaits a result: the window
    // shows all it was asked for. For the programs that drive the windows (tests, screenshots).
    static bool noneAwaitedIn(const QObject& window);

  private:
    // On the GUI thread: whether the result of `ticket` is still wanted; it is then no longer
    // awaited.
    bool take(JobRunner::Ticket ticket);
    // Takes this lane's parts out of the queue.
    void dropParts();
    // Places the part at the head of the queue; a zero timer calls it, so it comes once the events
    // posted before are handled (the last part's layout and painting among them).
    static void placeNextPart();

    JobRunner::Ticket awaited_ = 0;
    // This lane's parts in the queue.
    int queuedParts_ = 0;
    JobRunner runner_;
};

template <class Work, class Show>
void AnalysisJobs::run(Work work, Show show, std::function<void()> outOfMemory) {
    dropParts();
    awaited_ = runner_.submit(
        std::move(work), [this, show = std::move(show), outOfMemory = std::move(outOfMemory)](
                             JobRunner::Ticket ticket, auto result) mutable {
            // Posted to this object: should it be gone by then, Qt drops the call.
            QMetaObject::invokeMethod(
                this,
                [this, ticket, show = std::move(show), outOfMemory = std::move(outOfMemory),
                 result = std::move(result)]() mutable {
                    if (!take(ticket)) {
                        return;
                    }
                    // Held apart: a part is copied into the queue, a result may only move.
                    using Outcome = decltype(result);
                    struct Landed {
                        Show show;
                        std::function<void()> outOfMemory;
                        Outcome outcome;
                    };
                    const auto landed = std::make_shared<Landed>(
                        Landed{std::move(show), std::move(outOfMemory), std::move(result)});
                    thenPlace([landed] {
                        if (landed->outcome) {
                            landed->show(std::move(*landed->outcome));
                        } else if (landed->outOfMemory) {
                            landed->outOfMemory();
                        }
                    });
                },
                Qt::QueuedConnection);
        });
}

}  // namespace ruvenka

#pragma once
// The owner's side of Thread1. A worker plays the records on its own thread until its run ends or
// its owner abandons it: a new run replaces one still going, and an owner that goes away takes its
// workers with it. So at most one worker writes the records at any time, and none outlives the
// owner (who keeps the records alive at least as long).

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"
#include "worker/Unit_tyusen_Thread.h"

namespace ruvenka {

class WorkerOwner : public QObject {
    Q_OBJECT

  public:
    // Runs on the GUI thread once the records are final; never for an abandoned worker.
    using EndOfRun = std::function<void(const Thread1& ended, RunEnd end)>;

    explicit WorkerOwner(QObject* parent = nullptr);
    // Abandons the running worker and waits for those whose run has been handed over but whose
    // thread is still on its way out: every worker is gone once the owner is.
    ~WorkerOwner() override;

    // Starts a worker (a child of the owner, named "Thread1") that plays trialCount trials of the
    // records' settings from their seed, after abandoning one still running. The records are
    // prepared for the run before, so a caller abandons a running worker before it touches them.
    void start(std::int32_t trialCount, RunRecords& records, EndOfRun endOfRun);
    // Ends the running worker now: stopped, any pause lifted, its thread waited for, released,
    // without its end-of-run step. Nothing when no worker runs.
    void abandon();
    // The running worker (playing or paused) until its run has been handed over; else null.
    Thread1* worker() const { return worker_; }

  private:
    QPointer<Thread1> worker_;
};

}  // namespace ruvenka

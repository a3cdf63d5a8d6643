#pragma once
// Thread1, the worker that plays one run on a thread of its own. It starts at once, plays from
// the records' seed, fills the process's run records, and when it has written its last value
// hands the end of the run to the GUI thread and waits until that step has run. The object
// releases itself afterwards; its owner (WorkerOwner) releases one it abandons. It never touches a
// widget: progress is published as the number of trials begun, which the window reads at screen
// rate. It plays with the fast engine on every core, its history capped to the memory available
// when the run begins.

#include <QThread>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"
#include "simulation/fast/FastEngine.h"

namespace ruvenka {

class Thread1 : public QThread {
    Q_OBJECT

  public:
    // Runs on the GUI thread once the records are final; `worker` is the thread that ended.
    using EndOfRun = std::function<void(Thread1* worker, RunEnd end)>;

    // Starts playing trialCount trials of the records' settings from their seed at once. Created on
    // the GUI thread, where endOfRun will run, by its owner (WorkerOwner, the parent). The settings
    // are copied, so later edits cannot reach a running worker.
    Thread1(std::int32_t trialCount, RunRecords& records, EndOfRun endOfRun,
            QObject* parent = nullptr);
    ~Thread1() override;

    void Terminate() { gate_.requestStop(); }
    bool Terminated() const { return gate_.isStopRequested(); }
    void Suspend() { gate_.pause(); }
    void Resume() { gate_.resume(); }
    bool isSuspended() const { return gate_.isPaused(); }
    std::int32_t trialsBegun() const { return gate_.trialsBegun(); }

    // For an owner that must end the run now (closing the window, a new Start): stops the run,
    // lifts any pause and waits for the thread without serving the end-of-run step. The owner
    // then releases the worker.
    void abandon();

  private:
    void run() override;  // the thread body
    void handOverEndOfRun(RunEnd end);
    // The end-of-run step on the GUI thread. It is posted by name, so that the event is Qt's own
    // and the run's end crosses over under handOverMutex_, an order the thread checker can see.
    Q_INVOKABLE void serveEndOfRun();

    RunSettings settings_;
    std::uint32_t seed_;
    RunRecords& records_;
    EndOfRun endOfRun_;
    RunGate gate_;
    std::mutex handOverMutex_;
    std::condition_variable handOverDone_;
    bool abandoned_ = false;
    bool endOfRunServed_ = false;
    RunEnd runEnd_ = RunEnd::completed;
};

}  // namespace ruvenka

#include "worker/Unit_tyusen_Thread.h"

#include <QMetaObject>

namespace ruvenka {

Thread1::Thread1(std::int32_t trialCount, RunRecords& records, EndOfRun endOfRun, QObject* parent)
    : QThread(parent),
      settings_(records.settings),
      seed_(records.seed),
      records_(records),
      endOfRun_(std::move(endOfRun)) {
    setObjectName(QStringLiteral("Thread1"));
    settings_.trialCount = trialCount;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start();
}

void Thread1::run() {
    const RunEnd end = playWindowRun(settings_, seed_, records_.history, records_.statistics,
                                     RunControlRef(gate_));
    // The records are final from here on.
    handOverEndOfRun(end);
}

void Thread1::handOverEndOfRun(RunEnd end) {
    // A blocking queued call would deadlock with an owner that waits for this thread on the GUI
    // thread, so the step is posted and the worker waits for it or for the owner's abandon().
    {
        std::lock_guard lock(handOverMutex_);
        if (abandoned_) {
            return;
        }
        runEnd_ = end;
    }
    QMetaObject::invokeMethod(this, "serveEndOfRun", Qt::QueuedConnection);
    std::unique_lock lock(handOverMutex_);
    handOverDone_.wait(lock, [this] { return endOfRunServed_ || abandoned_; });
}

void Thread1::serveEndOfRun() {
    RunEnd end = RunEnd::completed;
    {
        std::lock_guard lock(handOverMutex_);
        if (abandoned_) {
            return;
        }
        end = runEnd_;
    }
    endOfRun_(this, end);
    std::lock_guard lock(handOverMutex_);
    endOfRunServed_ = true;
    handOverDone_.notify_all();
}

void Thread1::abandon() {
    {
        std::lock_guard lock(handOverMutex_);
        abandoned_ = true;
        handOverDone_.notify_all();
    }
    gate_.requestStop();
    gate_.releaseForever();
    wait();
}

Thread1::~Thread1() {
    // Whoever releases the worker has waited for its thread, which orders the whole run before
    // this; but that order is kept inside Qt, where the thread checker cannot see. The mutex the
    // run released last shows it the same order.
    std::lock_guard lock(handOverMutex_);
}

}  // namespace ruvenka

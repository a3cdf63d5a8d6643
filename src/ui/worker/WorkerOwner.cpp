#include "worker/WorkerOwner.h"

namespace ruvenka {

WorkerOwner::WorkerOwner(QObject* parent) : QObject(parent) {}

WorkerOwner::~WorkerOwner() {
    abandon();
    // A handed-over worker releases itself once its thread has finished; until then it is still
    // a child here, and a thread must have finished before its object is destroyed.
    for (Thread1* ended : findChildren<Thread1*>(Qt::FindDirectChildrenOnly)) {
        ended->wait();
    }
}

void WorkerOwner::start(std::int32_t trialCount, RunRecords& records, EndOfRun endOfRun) {
    abandon();
    worker_ = new Thread1(
        trialCount, records,
        [this, endOfRun = std::move(endOfRun)](Thread1* ended, RunEnd end) {
            // Only the running worker's end forgets it: a late end must never forget a newer one.
            if (worker_ == ended) {
                worker_ = nullptr;
            }
            endOfRun(*ended, end);
        },
        this);
}

void WorkerOwner::abandon() {
    if (worker_) {
        worker_->abandon();
        delete worker_;
    }
}

}  // namespace ruvenka

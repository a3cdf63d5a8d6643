/*
 * Runs jobs one at a time on a worker thread, with a single waiting slot that a newer job
 * overwrites. post() and cancel() change that slot and signal the current stop source under one
 * mutex, then wake serve(), which takes the job, runs it unlocked and reports the end to wait().
 */
#include "jobs/JobRunner.h"

namespace ruvenka {

JobRunner::JobRunner() : worker_([this](std::stop_token workerStop) { serve(workerStop); }) {}

JobRunner::~JobRunner() {
    cancelAndWait();
}

JobRunner::Ticket JobRunner::post(std::unique_ptr<Job> job) {
    std::unique_ptr<Job> superseded;
    Ticket ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        superseded = std::move(queued_);
        queued_ = std::move(job);
        ticket = queuedTicket_ = ++lastTicket_;
        runningStop_.request_stop();
    }
    changed_.notify_all();
    // `superseded` goes here, outside the lock: its captures may be large.
    return ticket;
}

void JobRunner::cancel() {
    std::unique_ptr<Job> dropped;
    {
        const std::lock_guard lock(mutex_);
        dropped = std::move(queued_);
        runningStop_.request_stop();
    }
    changed_.notify_all();
}

void JobRunner::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !queued_ && !running_; });
}

bool JobRunner::busy() const {
    const std::lock_guard lock(mutex_);
    return queued_ || running_;
}

void JobRunner::serve(std::stop_token workerStop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!changed_.wait(lock, workerStop, [this] { return queued_ != nullptr; })) {
            return;
        }
        std::unique_ptr<Job> job = std::move(queued_);
        const Ticket ticket = queuedTicket_;
        // A stop request cannot be withdrawn, and post() or cancel() may already have stopped the
        // old source, so each job gets a new one.
        runningStop_ = std::stop_source();
        const std::stop_token stop = runningStop_.get_token();
        running_ = true;
        lock.unlock();
        job->run(stop, ticket);
        // Destroyed before running_ falls, so wait() returns only once the job's captures are
        // gone.
        job.reset();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace ruvenka

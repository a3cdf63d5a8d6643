#pragma once
// Analysis jobs: work computed from a finished run, done on a worker thread instead of the thread
// that asks for it. A JobRunner is one lane of such work. It runs one job at a time on a thread of
// its own, and a newer request supersedes whatever came before it: a job not yet begun is
// dropped, the running one is asked to stop through its std::stop_token and its result is not
// delivered. Work checks its token at least every millisecond (JobCancelled.h), so a cancel ends
// the work, not just its result.
//
// A job runs work(stop) and hands its result to deliver(ticket, result) on the worker thread, as
// long as the job was not stopped meanwhile; a result of nothing means the work ran out of memory.
// A job may be superseded between its last check and its delivery, so a hand-back to another
// thread keeps only the result whose ticket is the last one submitted (AnalysisJobs does this for
// the windows).
//
// A job never outlives what it reads: whoever owns that data calls cancelAndWait() before
// changing or freeing it, and destroying the runner does the same.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>

#include "jobs/JobCancelled.h"

namespace ruvenka {

class JobRunner {
  public:
    // Numbers the submitted jobs from 1 up; 0 is no job.
    using Ticket = std::uint64_t;

    JobRunner();
    // Cancels and waits, then ends the worker thread.
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // Work: Result(std::stop_token), may throw JobCancelled or std::bad_alloc.
    // Deliver: void(Ticket, std::optional<Result>), the optional empty when memory ran out.
    // Both are moved to the worker; they and whatever they hold are destroyed there before the
    // runner counts as idle.
    template <class Work, class Deliver>
    Ticket submit(Work work, Deliver deliver);

    // Drops the job not yet begun and asks the running one to stop; returns at once.
    void cancel();
    // Waits until no job is queued or running.
    void wait();
    void cancelAndWait() {
        cancel();
        wait();
    }
    // A job is queued or running.
    bool busy() const;

  private:
    struct Job {
        virtual ~Job() = default;
        virtual void run(std::stop_token stop, Ticket ticket) = 0;
    };
    template <class Work, class Deliver>
    struct JobOf final : Job {
        JobOf(Work w, Deliver d) : work(std::move(w)), deliver(std::move(d)) {}
        void run(std::stop_token stop, Ticket ticket) override;
        Work work;
        Deliver deliver;
    };

    Ticket post(std::unique_ptr<Job> job);
    void serve(std::stop_token workerStop);

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::unique_ptr<Job> queued_;
    Ticket queuedTicket_ = 0;
    Ticket lastTicket_ = 0;
    bool running_ = false;
    std::stop_source runningStop_;
    // Last: it starts once the rest exists, and is joined before the rest goes.
    std::jthread worker_;
};

template <class Work, class Deliver>
JobRunner::Ticket JobRunner::submit(Work work, Deliver deliver) {
    return post(std::make_unique<JobOf<Work, Deliver>>(std::move(work), std::move(deliver)));
}

template <class Work, class Deliver>
void JobRunner::JobOf<Work, Deliver>::run(std::stop_token stop, Ticket ticket) {
    using Result = std::invoke_result_t<Work&, std::stop_token>;
    std::optional<Result> result;
    try {
        result.emplace(work(stop));
    } catch (const JobCancelled&) {
        return;
    } catch (const std::bad_alloc&) {
        // Delivered as nothing: the owner shows its memory message.
    }
    if (!stop.stop_requested()) {
        deliver(ticket, std::move(result));
    }
}

}  // namespace ruvenka

#pragma once
// One result that several analysis jobs need (the gaps of a run, counted for the charts and for
// the droughts): the first job to ask computes it, the others wait for it rather than compute it
// again. The computing job works outside the lock, so a waiter's own stop ends its wait at once;
// a computation that is cancelled or runs out of memory leaves the result to the next one to ask.
//
// The owner drops the result (clear()) when the data it was computed from changes, once no job
// that could hold a reference to it is left, as for the data itself.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

#include "jobs/JobCancelled.h"

namespace ruvenka {

template <class T>
class SharedResult {
  public:
    // The result, computed here by compute(stop) when no one has it and no one is computing it.
    // Throws JobCancelled once `stop` is requested, while waiting or computing, and passes on
    // what compute throws (std::bad_alloc).
    template <class Compute>
    const T& get(const std::stop_token& stop, Compute compute);

    // Drops the result; the next get() computes it again. No get() may be running.
    void clear() {
        const std::lock_guard lock(mutex_);
        result_.reset();
    }

  private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::optional<T> result_;
    bool computing_ = false;
};

template <class T>
template <class Compute>
const T& SharedResult<T>::get(const std::stop_token& stop, Compute compute) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait(lock, stop, [this] { return result_ || !computing_; })) {
        throw JobCancelled();
    }
    if (result_) {
        return *result_;
    }
    computing_ = true;
    lock.unlock();
    std::optional<T> computed;
    try {
        computed.emplace(compute(stop));
    } catch (...) {
        lock.lock();
        computing_ = false;
        // A waiter takes the computation over (not one that is itself leaving).
        changed_.notify_all();
        throw;
    }
    lock.lock();
    result_ = std::move(computed);
    computing_ = false;
    changed_.notify_all();
    return *result_;
}

}  // namespace ruvenka

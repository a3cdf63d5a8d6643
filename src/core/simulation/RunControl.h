#pragma once
// How an engine is steered while it plays: it asks stopRequested() at every stop check and
// reports each trial as it begins. stopRequested(trial, spin) is asked with spin 0 before trial
// `trial` begins and with spin s (1-based) at the s-th spin of that trial; an engine that checks
// less often must give exactly the result of a stop seen at the spin it reports.

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ruvenka {

// How a run ended.
enum class RunEnd {
    completed,
    stopped,
    // Memory for the records could not be had: the run ended like a stop at that spin.
    outOfMemory,
};

template <class C>
concept RunControl = requires(C& control, std::int32_t trial, std::int32_t spin) {
    { control.stopRequested(trial, spin) } -> std::same_as<bool>;
    control.trialBegun(trial);
};

// The control of a run on a worker thread: a stop request, pauses that nest, and the number of
// trials begun for the progress bar. Every member may be called from any thread; the engine's
// thread halts inside stopRequested() while paused.
class RunGate {
  public:
    void requestStop();
    // Pauses nest: the run goes on after as many resumes as pauses; a resume without a pause
    // does nothing.
    void pause();
    void resume();
    // Lets a paused run go on at once and keeps it going, for an owner that waits for its end.
    void releaseForever();

    bool isStopRequested() const { return stop_.load(std::memory_order_relaxed); }
    bool isPaused() const;
    std::int32_t trialsBegun() const { return trialsBegun_.load(std::memory_order_relaxed); }

    // The engine's side.
    bool stopRequested(std::int32_t, std::int32_t) {
        // One relaxed load per check while nothing is asked of the run.
        if (attention_.load(std::memory_order_relaxed)) {
            return attend();
        }
        return false;
    }
    void trialBegun(std::int32_t trial) {
        trialsBegun_.store(trial + 1, std::memory_order_relaxed);
    }

  private:
    bool attend();
    void updateAttention();

    std::atomic<bool> attention_{false};
    std::atomic<bool> stop_{false};
    std::atomic<std::int32_t> trialsBegun_{0};
    mutable std::mutex mutex_;
    std::condition_variable resumed_;
    int pauseDepth_ = 0;
    bool released_ = false;
};

static_assert(RunControl<RunGate>);

// A RunControl behind plain function pointers, so that an engine need not be a template.
class RunControlRef {
  public:
    template <RunControl Control>
    requires(!std::same_as<Control, RunControlRef>) explicit RunControlRef(Control& control)
        : control_(&control),
          stopRequested_([](void* c, std::int32_t trial, std::int32_t spin) {
              return static_cast<Control*>(c)->stopRequested(trial, spin);
          }),
          trialBegun_(
              [](void* c, std::int32_t trial) { static_cast<Control*>(c)->trialBegun(trial); }) {}

    bool stopRequested(std::int32_t trial, std::int32_t spin) {
        return stopRequested_(control_, trial, spin);
    }
    void trialBegun(std::int32_t trial) { trialBegun_(control_, trial); }

  private:
    void* control_;
    bool (*stopRequested_)(void*, std::int32_t, std::int32_t);
    void (*trialBegun_)(void*, std::int32_t);
};

}  // namespace ruvenka

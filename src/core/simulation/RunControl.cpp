/*
 * Keeps a run's stop, pause and release state under one mutex and condenses it into one flag that
 * the engine polls without locking. Each change to that state must therefore call updateAttention
 * before unlocking.
 */
#include "simulation/RunControl.h"

namespace ruvenka {

void RunGate::requestStop() {
    std::lock_guard lock(mutex_);
    stop_.store(true, std::memory_order_relaxed);
    updateAttention();
}

void RunGate::pause() {
    std::lock_guard lock(mutex_);
    ++pauseDepth_;
    updateAttention();
}

void RunGate::resume() {
    std::lock_guard lock(mutex_);
    if (pauseDepth_ > 0) {
        --pauseDepth_;
    }
    updateAttention();
    resumed_.notify_all();
}

void RunGate::releaseForever() {
    std::lock_guard lock(mutex_);
    released_ = true;
    updateAttention();
    resumed_.notify_all();
}

bool RunGate::isPaused() const {
    std::lock_guard lock(mutex_);
    return pauseDepth_ > 0 && !released_;
}

// The wait tests pauses and release, not the stop: a stop requested during a pause is returned
// once the wait ends.
bool RunGate::attend() {
    std::unique_lock lock(mutex_);
    resumed_.wait(lock, [this] { return pauseDepth_ == 0 || released_; });
    return stop_.load(std::memory_order_relaxed);
}

void RunGate::updateAttention() {
    attention_.store(stop_.load(std::memory_order_relaxed) || (pauseDepth_ > 0 && !released_),
                     std::memory_order_relaxed);
}

}  // namespace ruvenka

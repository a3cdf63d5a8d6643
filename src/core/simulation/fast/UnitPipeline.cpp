/*
 * Plays numbered units on several threads and hands the results over in ascending order. Threads
 * claim units from one shared counter, write each into slot unit % slotCount_, and publish it
 * through that slot's done. The caller alternates take and release; each release moves the window
 * of claimable units forward, so the slot can be reused.
 */
#include "simulation/fast/UnitPipeline.h"

#include <sys/mman.h>

#include <algorithm>
#include <system_error>

namespace ruvenka::fast {

void PageFaulter::faultAhead() {
    for (;;) {
        std::size_t next = next_.load(std::memory_order_relaxed);
        if (next >= storage_.size() ||
            next > committed_.load(std::memory_order_relaxed) + lookahead) {
            return;
        }
        // The exchange gives a chunk to one thread only; a loser loops and checks the limits
        // again.
        if (next_.compare_exchange_weak(next, next + chunk, std::memory_order_relaxed)) {
            madvise(storage_.data() + next, std::min(chunk, storage_.size() - next),
                    MADV_POPULATE_WRITE);
        }
    }
}

UnitPipeline::UnitPipeline(const RunPlan& plan, int threads, PageFaulter& faulter)
    : plan_(plan),
      faulter_(faulter),
      slotCount_(threads > 1 ? 2 * threads : 1),
      slots_(std::make_unique<Slot[]>(static_cast<std::size_t>(slotCount_))) {
    for (std::int64_t s = 0; s < slotCount_; ++s) {
        if (!slots_[s].output.allocate(plan)) {
            return;
        }
    }
    allocated_ = true;
    // The caller is a player too: 8 threads and 3 units start 2 helpers.
    const std::int64_t helpers = std::min<std::int64_t>(threads, plan.unitCount()) - 1;
    for (std::int64_t h = 0; h < helpers; ++h) {
        try {
            helpers_.emplace_back([this] { helpOut(); });
        } catch (const std::system_error&) {
            break;  // fewer helpers: the calling thread plays what they do not
        }
    }
}

UnitPipeline::~UnitPipeline() {
    quit_.store(true, std::memory_order_release);
    // A wait on released_ ends only once the value differs, so notifying alone would not do. quit_
    // is set first so that woken helpers find it.
    released_.fetch_add(slotCount_ + 1, std::memory_order_release);
    released_.notify_all();
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

UnitOutput& UnitPipeline::take(std::int64_t unit) {
    Slot& slot = slots_[unit % slotCount_];
    for (;;) {
        const std::int64_t done = slot.done.load(std::memory_order_acquire);
        if (done == unit) {
            return slot.output;
        }
        const std::int64_t claimed = claim(false);
        if (claimed >= 0) {
            play(claimed);
            continue;
        }
        // Nothing could be claimed, so with units released in order another thread already holds
        // this one. If done changed since it was read, the wait returns at once.
        slot.done.wait(done, std::memory_order_acquire);
    }
}

void UnitPipeline::release(std::int64_t unit) {
    released_.store(unit + 1, std::memory_order_release);
    released_.notify_all();
}

void UnitPipeline::helpOut() {
    for (;;) {
        faulter_.faultAhead();
        const std::int64_t unit = claim(true);
        if (unit < 0) {
            return;
        }
        play(unit);
    }
}

// The next unit nobody plays yet whose slot is free, or -1 when there is none (or, with `wait`,
// none will come).
std::int64_t UnitPipeline::claim(bool wait) {
    for (;;) {
        if (quit_.load(std::memory_order_acquire)) {
            return -1;
        }
        std::int64_t unit = nextUnit_.load(std::memory_order_acquire);
        if (unit >= plan_.unitCount()) {
            return -1;
        }
        const std::int64_t released = released_.load(std::memory_order_acquire);
        // A unit shares its slot with the one slotCount_ before it. With 8 slots and released_ at
        // 3, unit 10 may start, but 11 must wait for unit 3.
        if (unit >= released + slotCount_) {
            if (!wait) {
                return -1;
            }
            released_.wait(released, std::memory_order_acquire);
            continue;
        }
        if (nextUnit_.compare_exchange_weak(unit, unit + 1, std::memory_order_acq_rel)) {
            return unit;
        }
    }
}

void UnitPipeline::play(std::int64_t unit) {
    Slot& slot = slots_[unit % slotCount_];
    playUnit(plan_, plan_.unit(unit), slot.output);
    // Pairs with the acquire in take, so the caller sees the whole output once it sees the number.
    slot.done.store(unit, std::memory_order_release);
    slot.done.notify_all();
}

}  // namespace ruvenka::fast

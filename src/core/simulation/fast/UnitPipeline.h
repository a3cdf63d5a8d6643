#pragma once
// Playing units ahead on helper threads while the calling thread commits them in order. Each unit
// is played into one of a few scratch slots; a slot is reused once its unit has been committed,
// so the memory stays bounded however long the run. The calling thread is one of the players: it
// plays a unit itself rather than wait for one nobody has taken. Between units the helpers also
// fault in the history's next pages (PageFaulter), a cost the committing thread would otherwise
// pay as it writes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "simulation/PageBuffer.h"
#include "simulation/fast/RunPlan.h"
#include "simulation/fast/UnitOutput.h"

namespace ruvenka::fast {

// Faults in the history's reserved pages a little ahead of the commits, on the helper threads,
// so that the calling thread, which commits, does not wait for the kernel to clear fresh pages.
// Advice only: should the history grow elsewhere meanwhile, it lands where it does no harm.
class PageFaulter {
  public:
    explicit PageFaulter(std::span<std::byte> storage) : storage_(storage) {}

    // The history's entries now take `bytes` of the storage.
    void committed(std::size_t bytes) { committed_.store(bytes, std::memory_order_relaxed); }
    // Faults in the chunks up to a lookahead past the committed bytes that nobody has yet.
    void faultAhead();

  private:
    static constexpr std::size_t chunk = PageBuffer::hugePageBytes;
    static constexpr std::size_t lookahead = 8 * chunk;

    const std::span<std::byte> storage_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> committed_{0};
};

class UnitPipeline {
  public:
    UnitPipeline(const RunPlan& plan, int threads, PageFaulter& faulter);
    ~UnitPipeline();

    UnitPipeline(const UnitPipeline&) = delete;
    UnitPipeline& operator=(const UnitPipeline&) = delete;

    // False when the slots' memory could not be had; nothing is played then.
    bool allocated() const { return allocated_; }

    // Unit `unit`, played: by a helper, or now on this thread. Units are taken in order.
    UnitOutput& take(std::int64_t unit);
    // The taken unit has been committed: its slot may take another.
    void release(std::int64_t unit);

  private:
    struct Slot {
        UnitOutput output;
        std::atomic<std::int64_t> done{-1};
    };

    void helpOut();
    std::int64_t claim(bool wait);
    void play(std::int64_t unit);

    const RunPlan& plan_;
    PageFaulter& faulter_;
    const std::int64_t slotCount_;
    std::unique_ptr<Slot[]> slots_;
    bool allocated_ = false;
    std::atomic<std::int64_t> nextUnit_{0};
    std::atomic<std::int64_t> released_{0};
    std::atomic<bool> quit_{false};
    std::vector<std::thread> helpers_;
};

}  // namespace ruvenka::fast

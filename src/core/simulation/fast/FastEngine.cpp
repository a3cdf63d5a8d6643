/*
 * Plays a run by taking its units from helper threads one by one and committing them in order on
 * the calling thread. The history is reset first, then the winning window is drawn, and the
 * generator state left by those draws seeds the plan. The loop commits, releases and goes on until
 * a unit ends the run. The statistics are settled even when the pipeline could not be allocated.
 */
#include "simulation/fast/FastEngine.h"

#include <algorithm>
#include <thread>

#include "simulation/RunMemory.h"
#include "simulation/WinWindow.h"
#include "simulation/fast/RunCommitter.h"
#include "simulation/fast/RunPlan.h"
#include "simulation/fast/UnitPipeline.h"

namespace ruvenka {

FastEngineOptions windowRunOptions() {
    FastEngineOptions options;
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    options.threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, maxRunThreads);
    return options;
}

RunEnd playWindowRun(const RunSettings& settings, std::uint32_t seed, WinHistory& history,
                     RunStatistics& statistics, RunControlRef control) {
    history.setEntryLimit(runEntryLimit(settings));
    return playFastRunThrough(settings, seed, history, statistics, control, windowRunOptions());
}

RunEnd playFastRunThrough(const RunSettings& settings, std::uint32_t seed, WinHistory& history,
                          RunStatistics& statistics, RunControlRef control,
                          const FastEngineOptions& options) {
    if (!history.reset(settings.trialCount)) {
        return RunEnd::outOfMemory;
    }
    LotteryGenerator generator(seed);
    const std::int32_t windowStart = chooseWinWindowStart(generator, settings);
    statistics.beginRun();
    // Room for the likely records at once, so that they land on huge pages from the start;
    // under a tight cap the history grows as it fills instead.
    history.makeRoom(likelyEntryCount(settings));
    const fast::RunPlan plan(settings, generator.state(), windowStart, options);
    fast::RunCommitter committer(plan.spinsPerTrial(), history, statistics, control);
    RunEnd end = RunEnd::completed;
    // A run of zero trials has no units, so it completes without starting a pipeline.
    if (plan.unitCount() > 0) {
        fast::PageFaulter faulter(history.spareStorage());
        fast::UnitPipeline pipeline(plan, std::max(options.threads, 1), faulter);
        if (!pipeline.allocated()) {
            end = RunEnd::outOfMemory;
        }
        for (std::int64_t unit = 0; end == RunEnd::completed && unit < plan.unitCount(); ++unit) {
            const bool goOn = committer.commit(plan.unit(unit), pipeline.take(unit));
            // Released only after the commit, which still reads and rewrites the unit's buffers. A
            // unit that ended the run is released too.
            pipeline.release(unit);
            faulter.committed(static_cast<std::size_t>(history.entryCount()) *
                              sizeof(std::int32_t));
            if (!goOn) {
                end = committer.end();
            }
        }
    }
    statistics.settleRun(committer.spins());
    return end;
}

}  // namespace ruvenka

#pragma once
// The engine Thread1 plays runs with: exactly the records and figures of the literal engine for
// the same settings, seed and stop point, found without drawing spin by spin. The generator can
// jump ahead, so the state before any spin is known in advance: vector kernels test 8 or 16
// consecutive spins at once, and the run is cut into units (whole trials, or pieces of a long
// trial) that several threads play ahead into scratch buffers. The calling thread commits the
// units to the records in trial order; it alone talks to the control, so the stop checks, the
// pauses and the trials-begun reports happen in order, once per trial and once per piece, and
// whatever was played past a stop is thrown away.
//
// Inside, in fast/: InstructionSets (what this CPU runs), WinKernels (the inner loops, one file
// per instruction set), RunPlan (the units and the kernels' tables), UnitOutput (playing a unit),
// UnitPipeline (the helper threads), RunCommitter (the stop protocol and the statistics).

#include <cstdint>

// A run's seed is a generator state: seedFromClock() or seedFromTimeOfDay().
#include "simulation/LotteryGenerator.h"
#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"
#include "simulation/fast/InstructionSets.h"

namespace ruvenka {

// The most threads a run is worth: the engine's scratch memory is sized for this many.
inline constexpr int maxRunThreads = 8;

struct FastEngineOptions {
    // Threads that play units; the calling thread is one of them.
    int threads = 1;
    // The kernels to use; a set the CPU cannot run falls back to the best one it can.
    InstructionSet instructionSet = bestInstructionSet();
    // The most spins a unit plays, which bounds the time between two stop checks; 0 takes a
    // default that keeps it well under a millisecond.
    std::int32_t unitSpins = 0;
};

// How the windows play a run, and the command line after them, so that both leave the same
// records: as many threads as the machine has (past a few the run is bound by writing its records
// to memory), the best kernels, and the history capped to the memory available now.
FastEngineOptions windowRunOptions();
RunEnd playWindowRun(const RunSettings& settings, std::uint32_t seed, WinHistory& history,
                     RunStatistics& statistics, RunControlRef control);

RunEnd playFastRunThrough(const RunSettings& settings, std::uint32_t seed, WinHistory& history,
                          RunStatistics& statistics, RunControlRef control,
                          const FastEngineOptions& options);

// Plays a run of settings.trialCount trials from the generator state `seed`, like
// playReferenceRun. The statistics are expected cleared (all but fewestWins, which the run sets).
template <RunControl Control>
RunEnd playFastRun(const RunSettings& settings, std::uint32_t seed, WinHistory& history,
                   RunStatistics& statistics, Control& control,
                   const FastEngineOptions& options = {}) {
    return playFastRunThrough(settings, seed, history, statistics, RunControlRef(control), options);
}

}  // namespace ruvenka

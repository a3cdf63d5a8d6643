// The engines' section of the benchmark: the same runs through the literal engine and the fast
// engine, in one process, on one thread and on all of them, with a check that both left the
// same records. Every play writes into a fresh history and pays for its pages. On these virtual
// machines pages the process has never had cost several times more than reused ones, which the
// fast engine feels and the literal one hardly does, so an untimed play of each run warms them
// first.
//
// The virtual CPUs are not alike: from one moment to the next one of them may run vector code at
// two thirds of the other's speed while the literal engine, bound by the latency of its multiply,
// hardly notices. So each engine's time is its best over plays spread in time and taking the
// CPUs in turn: the one-thread plays of the fast engine and the literal engine's plays (one on
// each of two CPUs) are pinned, and the all-thread plays run where the system puts them.

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSections.h"

#include "simulation/ReferenceEngine.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"
#include "support/EngineComparison.h"

namespace {

using namespace ruvenka;

constexpr std::uint32_t seed = 45296789;
constexpr int fastPlays = 6;
constexpr int referencePlays = 2;

struct Case {
    const char* name;
    RunSettings settings;
};

struct Played {
    RunEnd end = RunEnd::completed;
    WinHistory history;
    RunStatistics statistics;
    double seconds = 0;
};

template <class Engine>
Played play(const RunSettings& settings, Engine engine) {
    Played played;
    RunGate gate;
    const auto begin = std::chrono::steady_clock::now();
    played.end = engine(settings, played.history, played.statistics, gate);
    played.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return played;
}

Played playReference(const RunSettings& settings) {
    return play(settings, [](const RunSettings& s, WinHistory& h, RunStatistics& st, RunGate& g) {
        return playReferenceRun(s, seed, h, st, g);
    });
}

Played playFast(const RunSettings& settings, int threads,
                InstructionSet instructionSet = bestInstructionSet()) {
    const FastEngineOptions options{threads, instructionSet, 0};
    return play(settings, [&](const RunSettings& s, WinHistory& h, RunStatistics& st, RunGate& g) {
        return playFastRun(s, seed, h, st, g, options);
    });
}

// The best time of the plays so far; the records kept are the last play's.
void keepBest(Played& best, Played&& latest) {
    const double seconds =
        best.seconds > 0 ? std::min(best.seconds, latest.seconds) : latest.seconds;
    best = std::move(latest);
    best.seconds = seconds;
}

bool sameRecords(const Played& played, const Played& reference) {
    return testing::runDifference({played.end, played.history, played.statistics},
                                  {reference.end, reference.history, reference.statistics})
        .empty();
}

// The CPUs this process may run on.
std::vector<int> allowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) {
                cpus.push_back(cpu);
            }
        }
    }
    return cpus;
}

// Keeps the calling thread on one CPU while it lives; a CPU it cannot have leaves it unpinned.
class PinnedTo {
  public:
    explicit PinnedTo(int cpu) {
        CPU_ZERO(&saved_);
        cpu_set_t only;
        CPU_ZERO(&only);
        CPU_SET(cpu, &only);
        pinned_ = sched_getaffinity(0, sizeof(saved_), &saved_) == 0 &&
                  sched_setaffinity(0, sizeof(only), &only) == 0;
    }
    ~PinnedTo() {
        if (pinned_) {
            sched_setaffinity(0, sizeof(saved_), &saved_);
        }
    }
    PinnedTo(const PinnedTo&) = delete;
    PinnedTo& operator=(const PinnedTo&) = delete;

  private:
    cpu_set_t saved_;
    bool pinned_ = false;
};

std::string cpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) == 0) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown";
}

}  // namespace

void ruvenka::bench::benchEngines() {
    const int threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::printf("cpu_model: %s\n", cpuModel().c_str());
    std::printf("instruction_set: %s\n", instructionSetName(bestInstructionSet()));
    std::printf("threads: %d\n", threads);
    std::printf("fast_plays_best_of: %d\n", fastPlays);
    std::printf("reference_plays_best_of: %d\n", referencePlays);
    const std::vector<int> cpus = allowedCpus();
    const auto cpuFor = [&cpus](int turn) {
        return cpus.empty() ? 0 : cpus[static_cast<std::size_t>(turn) % cpus.size()];
    };
    const Case cases[] = {
        {"1_99", {1, 99, 10'000, 100'000}},
        {"1_319", {1, 319, 10'000, 100'000}},
        {"1_2", {1, 2, 10'000, 10'000}},
    };
    double headline = 0;  // 1/99 on all threads, printed last
    for (const Case& c : cases) {
        const double spins = double(c.settings.spinsPerTrial) * c.settings.trialCount;
        playFast(c.settings, threads);
        Played one;
        Played all;
        Played reference;
        for (int round = 0; round < fastPlays; ++round) {
            if (round % (fastPlays / referencePlays) == 0) {
                const PinnedTo pin(cpuFor(round / (fastPlays / referencePlays)));
                keepBest(reference, playReference(c.settings));
            }
            {
                const PinnedTo pin(cpuFor(round));
                keepBest(one, playFast(c.settings, 1));
            }
            keepBest(all, playFast(c.settings, threads));
        }
        std::printf("reference_%s_seconds: %.3f\n", c.name, reference.seconds);
        std::printf("reference_%s_spins_per_second: %.4g\n", c.name, spins / reference.seconds);
        std::printf("fast_%s_one_thread_seconds: %.4f\n", c.name, one.seconds);
        std::printf("fast_%s_one_thread_spins_per_second: %.4g\n", c.name, spins / one.seconds);
        std::printf("fast_%s_all_threads_seconds: %.4f\n", c.name, all.seconds);
        std::printf("fast_%s_all_threads_spins_per_second: %.4g\n", c.name, spins / all.seconds);
        std::printf("same_records_%s: %s\n", c.name,
                    sameRecords(one, reference) && sameRecords(all, reference) ? "yes" : "NO");
        std::printf("speedup_%s_one_thread: %.1f\n", c.name, reference.seconds / one.seconds);
        // What a CPU without AVX-512 would get, where this one has it.
        if (bestInstructionSet() == InstructionSet::avx512) {
            Played avx2;
            for (int round = 0; round < fastPlays; ++round) {
                const PinnedTo pin(cpuFor(round));
                keepBest(avx2, playFast(c.settings, 1, InstructionSet::avx2));
            }
            std::printf("speedup_%s_avx2_one_thread: %.1f\n", c.name,
                        reference.seconds / avx2.seconds);
        }
        if (&c == &cases[0]) {
            headline = reference.seconds / all.seconds;
        } else {
            std::printf("speedup_%s_all_threads: %.1f\n", c.name, reference.seconds / all.seconds);
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_resident_mib: %.1f\n", usage.ru_maxrss / 1024.0);
    std::printf("speedup_1_99_all_threads: %.1f\n", headline);
}

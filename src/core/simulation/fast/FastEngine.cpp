#include "simulation/fast/FastEngine.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "simulation/LotteryJump.h"
#include "simulation/PageBuffer.h"
#include "simulation/RunMemory.h"

namespace ruvenka {
namespace {

const WinKernels& kernelsFor(InstructionSet set) {
    switch (isSupported(set) ? set : bestInstructionSet()) {
        case InstructionSet::avx512:
            return avx512Kernels;
        case InstructionSet::avx2:
            return avx2Kernels;
        case InstructionSet::scalar:
            break;
    }
    return scalarKernels;
}

// Units of the scalar kernels are smaller, so that they too end well within a millisecond.
std::int32_t defaultUnitSpins(InstructionSet set) {
    return set == InstructionSet::scalar ? 1 << 18 : 1 << 20;
}

// More trials in a unit would only delay its stop check: each trial costs a kernel call.
constexpr std::int32_t maxTrialsPerUnit = 4096;
// Shorter trials are searched a whole unit at a time, then split: a kernel call each would cost
// more than their spins.
constexpr std::int32_t shortTrialSpins = 64;

// What a unit covers: whole trials, or spins firstSpin ... lastSpin of one trial.
struct UnitSpan {
    std::int32_t firstTrial;
    std::int32_t trials;
    std::int32_t firstSpin;
    std::int32_t lastSpin;
    bool piece;
};

// Everything the units of a run share, fixed before its first trial.
class RunPlan {
  public:
    RunPlan(const RunSettings& settings, std::uint32_t stateAfterWindow, std::int32_t windowStart,
            const FastEngineOptions& options)
        : spinsPerTrial_(std::max(settings.spinsPerTrial, 0)),
          trialCount_(std::max(settings.trialCount, 0)),
          winsPossible_(settings.numerator >= 1 && spinsPerTrial_ > 0),
          kernels_(&kernelsFor(options.instructionSet)) {
        const std::int32_t unitSpins =
            options.unitSpins > 0 ? options.unitSpins : defaultUnitSpins(kernels_->instructionSet);
        if (winsPossible_) {
            prepareSearch(settings, stateAfterWindow, windowStart);
        }
        if (winsPossible_ && spinsPerTrial_ > unitSpins) {
            trialsPerUnit_ = 1;
            pieceSpins_ = unitSpins;
            piecesPerTrial_ = (spinsPerTrial_ - 1) / unitSpins + 1;
            unitCount_ = std::int64_t{trialCount_} * piecesPerTrial_;
        } else {
            const std::int32_t spins = winsPossible_ ? spinsPerTrial_ : 1;
            trialsPerUnit_ = std::clamp(unitSpins / spins, 1, maxTrialsPerUnit);
            unitCount_ = (std::int64_t{trialCount_} + trialsPerUnit_ - 1) / trialsPerUnit_;
        }
    }

    std::int32_t spinsPerTrial() const { return spinsPerTrial_; }
    std::int64_t unitCount() const { return unitCount_; }
    std::int32_t trialsPerUnit() const { return trialsPerUnit_; }

    // The most entries a unit can produce, kernel slack included.
    std::int64_t entriesPerUnit() const {
        const std::int64_t spins = piecesPerTrial_ > 1 ? pieceSpins_
                                                       : std::int64_t{trialsPerUnit_} *
                                                             (winsPossible_ ? spinsPerTrial_ : 0);
        return spins + trialsPerUnit_ + kernelSlack;
    }

    // The entries a unit is likely to produce, to choose its buffer's pages by.
    std::int64_t likelyEntriesPerUnit() const {
        const std::int64_t spins =
            piecesPerTrial_ > 1 ? pieceSpins_ : std::int64_t{trialsPerUnit_} * spinsPerTrial_;
        const double chance = winsPossible_ ? (search_.winMax + 1.0) / 4294967296.0 : 0.0;
        return static_cast<std::int64_t>(static_cast<double>(spins) * chance) + trialsPerUnit_;
    }

    UnitSpan unit(std::int64_t index) const {
        if (piecesPerTrial_ == 1) {
            const auto firstTrial = static_cast<std::int32_t>(index * trialsPerUnit_);
            return {firstTrial, std::min(trialsPerUnit_, trialCount_ - firstTrial), 1,
                    spinsPerTrial_, false};
        }
        const auto trial = static_cast<std::int32_t>(index / piecesPerTrial_);
        const auto piece = static_cast<std::int32_t>(index % piecesPerTrial_);
        const std::int32_t firstSpin = piece * pieceSpins_ + 1;
        const auto lastSpin =
            std::min<std::int64_t>(spinsPerTrial_, std::int64_t{firstSpin} - 1 + pieceSpins_);
        return {trial, 1, firstSpin, static_cast<std::int32_t>(lastSpin), true};
    }

    bool winsPossible() const { return winsPossible_; }
    bool shortTrials() const { return piecesPerTrial_ == 1 && spinsPerTrial_ < shortTrialSpins; }
    const WinSearch& search() const { return search_; }
    const WinKernels& kernels() const { return *kernels_; }
    AffineStep trialStep() const { return trialStep_; }

    // The offset before spin `spin` (from 1) of trial `trial`.
    std::uint32_t offsetBefore(std::int32_t trial, std::int32_t spin) const {
        const std::uint64_t spinsBefore =
            static_cast<std::uint64_t>(trial) * static_cast<std::uint64_t>(spinsPerTrial_) +
            static_cast<std::uint64_t>(spin - 1);
        return spinStep_.power(spinsBefore).apply(firstOffset_);
    }

  private:
    // The draw below n is the upper half of state * n, so the winning draws
    // windowStart ... windowStart + numerator - 1 are exactly the states in [low, high) with
    // low = ceil(windowStart * 2^32 / n) and high likewise. A negative n counts as 2^32 + n and a
    // negative windowStart as 2^32 + windowStart: the window then lies in the draws' upper half.
    void prepareSearch(const RunSettings& settings, std::uint32_t stateAfterWindow,
                       std::int32_t windowStart) {
        using Wide = unsigned __int128;
        const Wide values = static_cast<std::uint32_t>(settings.denominator);
        const auto firstWinning =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(windowStart));
        const std::uint64_t pastWinning =
            firstWinning + static_cast<std::uint64_t>(settings.numerator);
        const auto lowestState = [&](std::uint64_t draw) {
            return static_cast<std::uint64_t>(((Wide{draw} << 32) + values - 1) / values);
        };
        const std::uint64_t low = lowestState(firstWinning);
        const std::uint64_t high = lowestState(pastWinning);
        const auto origin = static_cast<std::uint32_t>(low);
        spinStep_ = lotteryStep.shiftedBy(origin);
        firstOffset_ = stateAfterWindow - origin;
        trialStep_ = spinStep_.power(static_cast<std::uint64_t>(spinsPerTrial_));
        search_.winMax = static_cast<std::uint32_t>(high - low - 1);
        for (int lane = 0; lane < 64; ++lane) {
            const AffineStep step = spinStep_.power(static_cast<std::uint64_t>(lane) + 1);
            search_.laneMultiplier[lane] = step.multiplier;
            search_.laneIncrement[lane] = step.increment;
        }
        for (int log2 = 0; log2 < 9; ++log2) {
            const AffineStep step = spinStep_.power(std::uint64_t{1} << log2);
            search_.powerMultiplier[log2] = step.multiplier;
            search_.powerIncrement[log2] = step.increment;
        }
    }

    std::int32_t spinsPerTrial_;
    std::int32_t trialCount_;
    bool winsPossible_;
    const WinKernels* kernels_;
    std::int32_t trialsPerUnit_ = 1;
    std::int32_t piecesPerTrial_ = 1;
    std::int32_t pieceSpins_ = 0;
    std::int64_t unitCount_ = 0;
    AffineStep spinStep_;
    AffineStep trialStep_;
    std::uint32_t firstOffset_ = 0;
    WinSearch search_{};
};

struct TrialGaps {
    std::int32_t smallestGap;  // INT32_MAX without a win
    std::int32_t largestEntry;
};

// A unit played ahead. Whole trials: their records back to back, with each record's end and
// gap range. A piece: the positions of its wins, the first one kept as a position (its gap
// depends on the pieces before) and the others turned into gaps.
class UnitOutput {
  public:
    bool allocate(const RunPlan& plan) {
        const auto trials = static_cast<std::size_t>(plan.trialsPerUnit());
        // Sized for every spin winning, but mostly only a corner is ever touched.
        const auto pages =
            plan.likelyEntriesPerUnit() * 4 >= std::int64_t{PageBuffer::hugeFromBytes}
                ? PageBuffer::Pages::hugeWhenLarge
                : PageBuffer::Pages::small;
        const bool searchedWhole = plan.shortTrials() && plan.winsPossible();
        return entries_.reserve(
                   static_cast<std::size_t>(plan.entriesPerUnit()) * sizeof(std::int32_t), pages) &&
               (!searchedWhole ||
                positions_.reserve(
                    static_cast<std::size_t>(plan.entriesPerUnit()) * sizeof(std::int32_t),
                    pages)) &&
               recordEnds_.reserve(trials * sizeof(std::int32_t)) &&
               trialGaps_.reserve(trials * sizeof(TrialGaps));
    }

    std::int32_t* entries() { return reinterpret_cast<std::int32_t*>(entries_.data()); }
    std::int32_t* positions() { return reinterpret_cast<std::int32_t*>(positions_.data()); }
    std::int32_t* recordEnds() { return reinterpret_cast<std::int32_t*>(recordEnds_.data()); }
    TrialGaps* trialGaps() { return reinterpret_cast<TrialGaps*>(trialGaps_.data()); }

    // A piece's figures.
    std::int32_t wins = 0;
    std::int32_t firstWin = 0;
    std::int32_t lastWin = 0;
    GapRange laterGaps{INT32_MAX, INT32_MIN};

  private:
    PageBuffer entries_;
    PageBuffer positions_;
    PageBuffer recordEnds_;
    PageBuffer trialGaps_;
};

void playPiece(const RunPlan& plan, const UnitSpan& span, UnitOutput& output) {
    const WinKernels& kernels = plan.kernels();
    std::int32_t* entries = output.entries();
    const std::int32_t* end =
        kernels.findWins(plan.search(), plan.offsetBefore(span.firstTrial, span.firstSpin),
                         span.firstSpin, span.lastSpin - span.firstSpin + 1, entries);
    output.wins = static_cast<std::int32_t>(end - entries);
    if (output.wins > 0) {
        output.firstWin = entries[0];
        output.lastWin = end[-1];
        output.laterGaps = kernels.positionsToGaps(entries + 1, output.wins - 1, entries[0]);
    }
}

// Each trial's wins found in place and turned into gaps.
void playLongTrials(const RunPlan& plan, const UnitSpan& span, UnitOutput& output) {
    const WinKernels& kernels = plan.kernels();
    const std::int32_t spins = plan.spinsPerTrial();
    std::uint32_t offset = plan.offsetBefore(span.firstTrial, 1);
    std::int32_t* entries = output.entries();
    std::int32_t* record = entries;
    for (std::int32_t k = 0; k < span.trials; ++k) {
        std::int32_t* trailing = kernels.findWins(plan.search(), offset, 1, spins, record);
        const auto wins = static_cast<std::int32_t>(trailing - record);
        const std::int32_t lastWin = wins > 0 ? trailing[-1] : 0;
        const GapRange gaps = kernels.positionsToGaps(record, wins, 0);
        offset = plan.trialStep().apply(offset);
        *trailing = spins - lastWin;
        record = trailing + 1;
        output.recordEnds()[k] = static_cast<std::int32_t>(record - entries);
        output.trialGaps()[k] = {gaps.smallest, std::max(gaps.largest, *trailing)};
    }
}

// The unit's wins found at once, positions counted from its first spin, then split by trial.
void playShortTrials(const RunPlan& plan, const UnitSpan& span, UnitOutput& output) {
    const std::int32_t spins = plan.spinsPerTrial();
    const std::int32_t* win = output.positions();
    const std::int32_t* pastWins = win;
    if (plan.winsPossible()) {
        pastWins = plan.kernels().findWins(plan.search(), plan.offsetBefore(span.firstTrial, 1), 1,
                                           span.trials * spins, output.positions());
    }
    std::int32_t* entries = output.entries();
    std::int32_t* record = entries;
    for (std::int32_t k = 0; k < span.trials; ++k) {
        const std::int64_t trialEnd = std::int64_t{k + 1} * spins;
        std::int64_t previous = trialEnd - spins;
        GapRange gaps{INT32_MAX, INT32_MIN};
        for (; win < pastWins && *win <= trialEnd; ++win) {
            const auto gap = static_cast<std::int32_t>(*win - previous);
            previous = *win;
            *record++ = gap;
            gaps.smallest = std::min(gaps.smallest, gap);
            gaps.largest = std::max(gaps.largest, gap);
        }
        const auto trailing = static_cast<std::int32_t>(trialEnd - previous);
        *record++ = trailing;
        output.recordEnds()[k] = static_cast<std::int32_t>(record - entries);
        output.trialGaps()[k] = {gaps.smallest, std::max(gaps.largest, trailing)};
    }
}

void playUnit(const RunPlan& plan, const UnitSpan& span, UnitOutput& output) {
    if (span.piece) {
        playPiece(plan, span, output);
    } else if (plan.shortTrials() || !plan.winsPossible()) {
        playShortTrials(plan, span, output);
    } else {
        playLongTrials(plan, span, output);
    }
}

// Faults in the history's reserved pages a little ahead of the commits, on the helper threads,
// so that the calling thread, which commits, does not wait for the kernel to clear fresh pages.
// Advice only: should the history grow elsewhere meanwhile, it lands where it does no harm.
class PageFaulter {
  public:
    explicit PageFaulter(std::span<std::byte> storage) : storage_(storage) {}

    void committed(std::size_t bytes) { committed_.store(bytes, std::memory_order_relaxed); }

    void faultAhead() {
        for (;;) {
            std::size_t next = next_.load(std::memory_order_relaxed);
            if (next >= storage_.size() ||
                next > committed_.load(std::memory_order_relaxed) + lookahead) {
                return;
            }
            if (next_.compare_exchange_weak(next, next + chunk, std::memory_order_relaxed)) {
                madvise(storage_.data() + next, std::min(chunk, storage_.size() - next),
                        MADV_POPULATE_WRITE);
            }
        }
    }

  private:
    static constexpr std::size_t chunk = PageBuffer::hugePageBytes;
    static constexpr std::size_t lookahead = 8 * chunk;

    const std::span<std::byte> storage_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> committed_{0};
};

// The units' scratch slots and the helper threads that fill them ahead of the calling thread,
// which takes them in order. A slot is reused once the unit in it has been committed.
class UnitPipeline {
  public:
    UnitPipeline(const RunPlan& plan, int threads, PageFaulter& faulter)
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
        const std::int64_t helpers = std::min<std::int64_t>(threads, plan.unitCount()) - 1;
        for (std::int64_t h = 0; h < helpers; ++h) {
            try {
                helpers_.emplace_back([this] { helpOut(); });
            } catch (const std::system_error&) {
                break;  // fewer helpers: the calling thread plays what they do not
            }
        }
    }

    ~UnitPipeline() {
        quit_.store(true, std::memory_order_release);
        released_.fetch_add(slotCount_ + 1, std::memory_order_release);
        released_.notify_all();
        for (std::thread& helper : helpers_) {
            helper.join();
        }
    }

    UnitPipeline(const UnitPipeline&) = delete;
    UnitPipeline& operator=(const UnitPipeline&) = delete;

    bool allocated() const { return allocated_; }

    // Unit `unit`, played: by a helper, or now on this thread. Units are taken in order.
    UnitOutput& take(std::int64_t unit) {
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
            slot.done.wait(done, std::memory_order_acquire);
        }
    }

    // The taken unit has been committed: its slot may take another.
    void release(std::int64_t unit) {
        released_.store(unit + 1, std::memory_order_release);
        released_.notify_all();
    }

  private:
    struct Slot {
        UnitOutput output;
        std::atomic<std::int64_t> done{-1};
    };

    void helpOut() {
        for (;;) {
            faulter_.faultAhead();
            const std::int64_t unit = claim(true);
            if (unit < 0) {
                return;
            }
            play(unit);
        }
    }

    // The next unit nobody plays yet whose slot is free, or -1 when there is none (or, with
    // `wait`, none will come).
    std::int64_t claim(bool wait) {
        for (;;) {
            if (quit_.load(std::memory_order_acquire)) {
                return -1;
            }
            std::int64_t unit = nextUnit_.load(std::memory_order_acquire);
            if (unit >= plan_.unitCount()) {
                return -1;
            }
            const std::int64_t released = released_.load(std::memory_order_acquire);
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

    void play(std::int64_t unit) {
        Slot& slot = slots_[unit % slotCount_];
        playUnit(plan_, plan_.unit(unit), slot.output);
        slot.done.store(unit, std::memory_order_release);
        slot.done.notify_all();
    }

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

// Writes played units into the records in trial order, with the control's checks and reports
// where the literal engine makes them, and keeps the statistics.
class RunCommitter {
  public:
    RunCommitter(const RunPlan& plan, WinHistory& history, RunStatistics& statistics,
                 RunControlRef control)
        : plan_(plan), history_(history), statistics_(statistics), control_(control) {}

    RunEnd end() const { return end_; }
    std::int64_t spins() const { return spins_; }

    // False once the run has ended.
    bool commit(const UnitSpan& span, UnitOutput& output) {
        return span.piece ? commitPiece(span, output) : commitTrials(span, output);
    }

  private:
    struct OpenTrial {
        std::int32_t wins = 0;
        std::int32_t firstGap = 0;
        std::int32_t smallestGap = INT32_MAX;
        std::int32_t largestEntry = 0;
        std::int32_t lastWin = 0;
    };

    bool commitTrials(const UnitSpan& span, UnitOutput& output) {
        const std::int32_t* entries = output.entries();
        const std::int32_t* recordEnds = output.recordEnds();
        if (!history_.makeRoom(recordEnds[span.trials - 1])) {
            return replayTrials(span, output);
        }
        std::int32_t begun = 0;
        for (std::int32_t begin = 0; begun < span.trials; begin = recordEnds[begun++]) {
            const std::int32_t trial = span.firstTrial + begun;
            if (control_.stopRequested(trial, 0)) {
                end_ = RunEnd::stopped;
                break;
            }
            control_.trialBegun(trial);
            const TrialGaps& gaps = output.trialGaps()[begun];
            settleTrial(trial, recordEnds[begun] - begin - 1, entries[begin], gaps.smallestGap,
                        gaps.largestEntry, plan_.spinsPerTrial());
        }
        history_.appendRecords(entries, recordEnds, begun);
        return end_ == RunEnd::completed;
    }

    // Near the entry cap or out of memory: the trials go in one entry at a time, so that the
    // run ends exactly where the literal engine's would.
    bool replayTrials(const UnitSpan& span, UnitOutput& output) {
        const std::int32_t* entries = output.entries();
        const std::int32_t* recordEnds = output.recordEnds();
        for (std::int32_t k = 0, begin = 0; k < span.trials; begin = recordEnds[k++]) {
            const std::int32_t trial = span.firstTrial + k;
            if (!beginTrial(trial)) {
                return false;
            }
            const std::int32_t trailing = recordEnds[k] - 1;
            if (!appendGaps(trial, entries + begin, trailing - begin)) {
                return false;
            }
            history_.closeRecord(entries[trailing]);
            settleRecord(trial);
        }
        return true;
    }

    bool commitPiece(const UnitSpan& span, UnitOutput& output) {
        const std::int32_t trial = span.firstTrial;
        if (span.firstSpin == 1) {
            if (!beginTrial(trial)) {
                return false;
            }
            open_ = OpenTrial{};
        } else if (control_.stopRequested(trial, span.firstSpin)) {
            // Stopped at the piece's first spin: it is counted, not drawn.
            closeOpenTrial(trial, span.firstSpin - open_.lastWin);
            end_ = RunEnd::stopped;
            return false;
        }
        if (output.wins > 0) {
            std::int32_t* gaps = output.entries();
            gaps[0] = output.firstWin - open_.lastWin;
            if (!appendGaps(trial, gaps, output.wins)) {
                return false;
            }
            if (open_.wins == 0) {
                open_.firstGap = gaps[0];
            }
            open_.wins += output.wins;
            open_.smallestGap = std::min({open_.smallestGap, gaps[0], output.laterGaps.smallest});
            open_.largestEntry = std::max({open_.largestEntry, gaps[0], output.laterGaps.largest});
            open_.lastWin = output.lastWin;
        }
        if (span.lastSpin == plan_.spinsPerTrial()) {
            closeOpenTrial(trial, span.lastSpin - open_.lastWin);
        }
        return true;
    }

    // The check before a trial and its record's beginning, as the literal engine makes them.
    bool beginTrial(std::int32_t trial) {
        if (control_.stopRequested(trial, 0)) {
            end_ = RunEnd::stopped;
            return false;
        }
        if (!history_.beginRecord()) {
            end_ = RunEnd::outOfMemory;
            return false;
        }
        control_.trialBegun(trial);
        return true;
    }

    // Appends gaps to the open record of `trial`. A gap that cannot be stored ends the run like a
    // stop at its winning spin: the spins since the last win become the trailing entry.
    bool appendGaps(std::int32_t trial, const std::int32_t* gaps, std::int32_t count) {
        if (history_.makeRoom(std::int64_t{count} + 1)) {
            history_.appendGaps(gaps, count);
            return true;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            if (!history_.appendGap(gaps[i])) {
                history_.closeRecord(gaps[i]);
                settleRecord(trial);
                end_ = RunEnd::outOfMemory;
                return false;
            }
        }
        return true;
    }

    void closeOpenTrial(std::int32_t trial, std::int32_t trailing) {
        history_.closeRecord(trailing);
        settleTrial(trial, open_.wins, open_.firstGap, open_.smallestGap,
                    std::max(open_.largestEntry, trailing), open_.lastWin + trailing);
    }

    // The figures of a record as it stands in the history.
    void settleRecord(std::int32_t trial) {
        const TrialRecord record = history_.record(trial);
        const auto wins = static_cast<std::int32_t>(record.size() - 1);
        std::int32_t smallestGap = INT32_MAX;
        std::int32_t largestEntry = 0;
        std::int64_t spins = 0;
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i + 1 < record.size()) {
                smallestGap = std::min(smallestGap, record[i]);
            }
            largestEntry = std::max(largestEntry, record[i]);
            spins += record[i];
        }
        settleTrial(trial, wins, record[0], smallestGap, largestEntry, spins);
    }

    // A trial's share of the statistics. The literal engine updates them win by win; the minima
    // and maxima come out the same taken per trial.
    void settleTrial(std::int32_t trial, std::int32_t wins, std::int32_t firstGap,
                     std::int32_t smallestGap, std::int32_t largestEntry, std::int64_t spins) {
        RunStatistics& s = statistics_;
        spins_ += spins;
        s.totalWins += wins;
        s.longestGap = std::max(s.longestGap, largestEntry);
        if (wins > 0) {
            s.shortestGap = s.shortestGap <= 0 ? smallestGap : std::min(s.shortestGap, smallestGap);
            s.slowestFirstWin = std::max(s.slowestFirstWin, firstGap);
            s.fastestFirstWin =
                s.fastestFirstWin <= 0 ? firstGap : std::min(s.fastestFirstWin, firstGap);
        }
        if (wins > s.mostWins) {
            s.mostWins = wins;
            s.mostWinsTrial = trial;
        }
        if (wins > 0 && wins < s.fewestWins) {
            s.fewestWins = wins;
        }
        if (wins == 0) {
            ++s.noHitTrials;
        }
    }

    const RunPlan& plan_;
    WinHistory& history_;
    RunStatistics& statistics_;
    RunControlRef control_;
    RunEnd end_ = RunEnd::completed;
    std::int64_t spins_ = 0;
    OpenTrial open_;
};

}  // namespace

bool isSupported(InstructionSet set) {
    __builtin_cpu_init();
    switch (set) {
        case InstructionSet::avx512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
                   isSupported(InstructionSet::avx2);
        case InstructionSet::avx2:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                   __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
        case InstructionSet::scalar:
            break;
    }
    return true;
}

InstructionSet bestInstructionSet() {
    static const InstructionSet best = [] {
        for (InstructionSet set : {InstructionSet::avx512, InstructionSet::avx2}) {
            if (isSupported(set)) {
                return set;
            }
        }
        return InstructionSet::scalar;
    }();
    return best;
}

const char* instructionSetName(InstructionSet set) {
    switch (set) {
        case InstructionSet::avx512:
            return "avx512";
        case InstructionSet::avx2:
            return "avx2";
        case InstructionSet::scalar:
            break;
    }
    return "scalar";
}

RunEnd playFastRunThrough(const RunSettings& settings, std::uint32_t seed, WinHistory& history,
                          RunStatistics& statistics, RunControlRef control,
                          const FastEngineOptions& options) {
    if (!history.reset(settings.trialCount)) {
        return RunEnd::outOfMemory;
    }
    LotteryGenerator generator(seed);
    const std::int32_t windowStart = chooseWinWindowStart(generator, settings);
    statistics.fewestWins = INT32_MAX;
    // Room for the likely records at once, so that they land on huge pages from the start;
    // under a tight cap the history grows as it fills instead.
    history.makeRoom(likelyEntryCount(settings));
    const RunPlan plan(settings, generator.state(), windowStart, options);
    RunCommitter committer(plan, history, statistics, control);
    RunEnd end = RunEnd::completed;
    if (plan.unitCount() > 0) {
        PageFaulter faulter(history.spareStorage());
        UnitPipeline pipeline(plan, std::max(options.threads, 1), faulter);
        if (!pipeline.allocated()) {
            end = RunEnd::outOfMemory;
        }
        for (std::int64_t unit = 0; end == RunEnd::completed && unit < plan.unitCount(); ++unit) {
            const bool goOn = committer.commit(plan.unit(unit), pipeline.take(unit));
            pipeline.release(unit);
            faulter.committed(static_cast<std::size_t>(history.entryCount()) *
                              sizeof(std::int32_t));
            if (!goOn) {
                end = committer.end();
            }
        }
    }
    if (statistics.fewestWins == INT32_MAX || statistics.fewestWins < 3) {
        statistics.fewestWins = 0;
    }
    statistics.totalSpins = committer.spins();
    return end;
}

}  // namespace ruvenka

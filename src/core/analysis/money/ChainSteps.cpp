/*
 * Lays out the steps of a chain and draws them. The constructor prepares the starts of both splits
 * and a table for each state; a state whose episode is endless or too long gets an empty table,
 * and its steps are drawn by drawByLogarithm instead. Both ways build their result with step(), so
 * they differ in how they spend the generator's output, not in what a step means. The chain is
 * held by reference and must outlive this object.
 */
#include "analysis/money/ChainSteps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace ruvenka {

namespace {

// An episode's first hits, each with its chance, and a miss last: one per 電サポ spin, one for its
// held spins. Nothing for 確変 or past `largest`.
struct EpisodeOutcomes {
    // Runs parallel to chances: entry i of one belongs to entry i of the other.
    std::vector<EpisodeHit> hits;
    std::vector<long double> chances;
};

// Carries the chance of having missed so far from segment to segment. With 2 電サポ spins and then 1
// held spin, all at 0.1, the chances are 0.1, 0.09 and 0.081, and the miss keeps 0.729; together
// they make 1.
EpisodeOutcomes episodeOutcomes(const ChainState& episode, std::size_t largest) {
    EpisodeOutcomes outcomes;
    // Starts at 1 for the closing miss. The whole count is taken before anything is stored, so a
    // long episode is turned down without filling the vectors.
    std::size_t count = 1;
    for (const SpinSegment& segment : episode.segments) {
        if (segment.spins < 0) {
            return {};
        }
        count += segment.support ? static_cast<std::size_t>(segment.spins) : 1;
    }
    if (count > largest) {
        return {};
    }
    long double missBefore = 1;
    for (std::size_t index = 0; index < episode.segments.size(); ++index) {
        const SpinSegment& segment = episode.segments[index];
        if (segment.support) {
            long double reach = missBefore;
            for (std::int64_t spin = 1; spin <= segment.spins; ++spin) {
                outcomes.hits.push_back({index, spin});
                outcomes.chances.push_back(reach * segment.win);
                reach *= 1 - segment.win;
            }
        } else {
            outcomes.hits.push_back({index, 1});
            outcomes.chances.push_back(missBefore * segment.hitChance());
        }
        missBefore *= 1 - segment.hitChance();
    }
    // A segment index one past the last is the mark of a miss, which step() and buildTable() test
    // for.
    outcomes.hits.push_back({episode.segments.size(), 0});
    outcomes.chances.push_back(missBefore);
    return outcomes;
}

}  // namespace

std::size_t drawOutcome(std::span<const SplitOutcome> split, StreakGenerator& generator) {
    // A single outcome must not touch the generator, or the draws after it would shift.
    if (split.size() == 1) {
        return 0;
    }
    // 32 bits times 10000 fits in 64 bits, and the shift brings the product down to 0..9999.
    const auto drawn = static_cast<std::int32_t>(((generator.next() >> 32) * 10000) >> 32);
    std::int32_t reached = 0;
    for (std::size_t i = 0; i + 1 < split.size(); ++i) {
        reached += split[i].shareHundredths;
        if (drawn < reached) {
            return i;
        }
    }
    // The last outcome takes what the others leave, and its share is not read. With shares 6500
    // and 3500, a draw of 6499 gives index 0 and 6500 gives index 1.
    return split.size() - 1;
}

ChainSteps::ChainSteps(const MachineChain& chain) : chain_(chain) {
    for (std::size_t outcome = 0; outcome < chain.spec().hesoSplit.size(); ++outcome) {
        hesoStarts_.push_back(start(true, outcome));
    }
    for (std::size_t outcome = 0; outcome < chain.spec().denchuSplit.size(); ++outcome) {
        denchuStarts_.push_back(start(false, outcome));
    }
    for (std::size_t state = 0; state < chain.states().size(); ++state) {
        tables_.push_back(buildTable(state));
    }
}

ChainStep ChainSteps::start(bool heso, std::size_t outcome) const {
    const SplitOutcome& drawn =
        (heso ? chain_.spec().hesoSplit : chain_.spec().denchuSplit)[outcome];
    ChainStep made;
    made.hit = true;
    made.balls = drawn.balls;
    made.rush = drawn.route == Route::rush;
    made.next = chain_.nextStates(heso)[outcome];
    return made;
}

ChainStep ChainSteps::step(std::size_t state, EpisodeHit hit, std::size_t outcome) const {
    const ChainState& episode = chain_.states()[state];
    // A miss keeps the defaults of ChainStep: no hit, no balls, and chainEnds as the next state.
    if (hit.segment >= episode.segments.size()) {
        ChainStep missed;
        missed.supportSpins = episode.supportSpinsOnMiss;
        return missed;
    }
    const SpinSegment& segment = episode.segments[hit.segment];
    ChainStep made = start(false, outcome);
    // Held spins add nothing of their own. After a first segment of 100 電サポ spins, a hit on spin 5
    // of a second such segment counts 105, while a hit in held spins there counts 100.
    made.supportSpins = segment.supportSpinsBefore + (segment.support ? hit.spin : 0);
    return made;
}

ChainSteps::Table ChainSteps::buildTable(std::size_t state) const {
    const std::vector<SplitOutcome>& split = chain_.spec().denchuSplit;
    // Dividing the limit by the number of outcomes keeps the product within largestSteps: with 3
    // outcomes at most 1365 entries pass, and 3 × 1365 = 4095. The max avoids a division by zero
    // for an empty split.
    const EpisodeOutcomes episode = episodeOutcomes(
        chain_.states()[state], largestSteps / std::max<std::size_t>(split.size(), 1));
    std::vector<ChainStep> steps;
    std::vector<long double> chances;
    for (std::size_t i = 0; i < episode.hits.size(); ++i) {
        // A miss draws no outcome, so it is one step with its whole chance.
        if (episode.hits[i].segment >= chain_.states()[state].segments.size()) {
            steps.push_back(step(state, episode.hits[i], 0));
            chances.push_back(episode.chances[i]);
            continue;
        }
        for (std::size_t outcome = 0; outcome < split.size(); ++outcome) {
            steps.push_back(step(state, episode.hits[i], outcome));
            chances.push_back(episode.chances[i] * split[outcome].shareHundredths / 10000.0L);
        }
    }
    Table made;
    if (steps.empty()) {
        return made;
    }
    // A power of two lets draw() pick a cell with a shift. At least 2 cells, since a single one
    // would need a shift by 64, which is undefined for a 64-bit value.
    const std::size_t count = std::max<std::size_t>(std::bit_ceil(steps.size()), 2);
    made.cellShift_ = 64 - std::countr_zero(count);
    steps.resize(count, steps.front());
    chances.resize(count, 0);

    // Vose: each cell holds one step's chance scaled by K, topped up from one larger step.
    long double total = 0;
    for (const long double chance : chances) {
        total += chance;
    }
    std::vector<long double> scaled(count);
    std::vector<std::size_t> small;
    std::vector<std::size_t> large;
    for (std::size_t i = 0; i < count; ++i) {
        // Dividing by the total removes rounding drift, so that the scaled chances average 1, a
        // full cell each.
        scaled[i] = chances[i] / total * static_cast<long double>(count);
        (scaled[i] < 1 ? small : large).push_back(i);
    }
    made.cells_.resize(count);
    constexpr long double twoTo64 = 18446744073709551616.0L;
    // Each round closes one small cell. With chances 0.25 and 0.75 in 2 cells, the scaled values
    // are 0.5 and 1.5: the first cell gets a share of 2^63 with the second step as its alias, and
    // the second step is left with 1.0, a whole cell.
    while (!small.empty() && !large.empty()) {
        const std::size_t lesser = small.back();
        small.pop_back();
        const std::size_t greater = large.back();
        // A small value is below 1, so the product stays below 2^64 and fits; the max catches a
        // value that rounding took below zero.
        made.cells_[lesser] = {static_cast<std::uint64_t>(std::max(scaled[lesser], 0.0L) * twoTo64),
                               {steps[lesser], steps[greater]}};
        scaled[greater] -= 1 - scaled[lesser];
        if (scaled[greater] < 1) {
            large.pop_back();
            small.push_back(greater);
        }
    }
    // What is left holds a whole cell, up to rounding.
    for (const auto& rest : {small, large}) {
        for (const std::size_t i : rest) {
            // Both entries are the same step, so the result does not depend on the comparison with
            // share.
            made.cells_[i] = {std::numeric_limits<std::uint64_t>::max(), {steps[i], steps[i]}};
        }
    }
    return made;
}

ChainStep ChainSteps::drawByLogarithm(std::size_t state, StreakGenerator& generator) const {
    // A segment that cannot hit keeps the running miss chance, one that always hits takes it to
    // 0 and has logMiss -inf (so that its first spin hits): no case of their own.
    const double u = generator.nextUniform();
    const std::vector<SpinSegment>& segments = chain_.states()[state].segments;
    std::size_t index = 0;
    // missThrough does not grow from one segment to the next, so the first one below u marks the
    // segment of the hit.
    while (index < segments.size() && u <= segments[index].missThrough) {
        ++index;
    }
    EpisodeHit hit{index, 1};
    if (index == segments.size()) {
        return step(state, hit, 0);
    }
    const SpinSegment& segment = segments[index];
    // Inverts the geometric law. In a first segment at 0.5, u = 0.2 gives ln 0.2 / ln 0.5 = 2.32,
    // truncated to 2, so spin 3. Held spins keep spin 1, as their position is not counted.
    if (segment.support) {
        // Rounding may leave ln u a hair above logMissBefore, or the quotient a hair past the
        // segment's spins: the truncation and the cap keep the spin within 1..spins.
        const auto spin =
            static_cast<std::int64_t>((std::log(u) - segment.logMissBefore) / segment.logMiss) + 1;
        hit.spin = segment.spins >= 0 ? std::min(spin, segment.spins) : spin;
    }
    return step(state, hit, drawOutcome(chain_.spec().denchuSplit, generator));
}

}  // namespace ruvenka

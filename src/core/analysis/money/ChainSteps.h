#pragma once
// A chain as the pricing walk plays it, one step per draw. A chain starts with a hit's outcome
// (the ヘソ split for a win of the records, the 電チュー split for a hit in 遊タイム); then each
// step plays an episode of the state it leads to (MachineChain.h) up to its first hit, and that
// hit's 電チュー outcome, or to its end when none of its spins hit.
//
// Draws, from the day's generator (MachinePricing.h), each a 64-bit output x:
// - A split of more than one outcome takes x's top 32 bits, scaled to 0..9999, and picks the
//   outcome whose running share passes it; a split of one outcome takes no draw.
// - An episode of finitely many spins, at most largestSteps steps (its 電サポ spins and its held
//   spins, where the spin of a hit does not matter, times the 電チュー outcomes, and a miss), is
//   one draw for the whole step: its steps, each with its exact chance, are laid out by Walker's
//   alias method (Vose's construction, in long double) in K cells, K the smallest power of two
//   (at least 2) that holds them, the rest holding steps of no chance. x's top log2 K
//   bits pick the cell; the bits below them keep the cell's own step when below the cell's share,
//   else take its alias. No logarithm, no multiplication, no branch on the outcome.
// - Another episode (確変, or a longer one) takes u in (0, 1] from x's top 53 bits: it misses
//   when u <= M, the chance that all its segments miss; otherwise its first hit is in the first
//   segment k whose running miss chance M(k) (that of segments 0 to k together) is below u, at
//   spin 1 + floor(ln(u / M(k - 1)) / ln(1 - w)) of it (M(-1) = 1): given u <= M(k - 1),
//   u / M(k - 1) is uniform in (0, 1], so each segment's hit follows its geometric law. A hit then
//   draws its 電チュー outcome as a split does.

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/money/MachineChain.h"
#include "analysis/money/StreakDraws.h"

namespace ruvenka {

// Where an episode's first hit fell: the segment, an index into the episode's segments (their
// count when none of its spins hit), and the spin within it, from 1. Only 電サポ spins are
// counted, so for held spins any hit may be given as the first.
struct EpisodeHit {
    std::size_t segment = 0;
    std::int64_t spin = 0;
};

// What a step did: the episode's 電サポ spins, and at a hit its payout, whether it leads to the
// RUSH, and the state it leads to (chainEnds when normal play resumes at once).
struct ChainStep {
    std::int64_t supportSpins = 0;
    std::int32_t balls = 0;
    std::int32_t next = chainEnds;
    bool hit = false;
    bool rush = false;
};

// The outcome a split draws (see the opening), an index into it.
std::size_t drawOutcome(std::span<const SplitOutcome> split, StreakGenerator& generator);

class ChainSteps {
  public:
    // The most steps a state's table holds: at most half a megabyte.
    static constexpr std::size_t largestSteps = 4096;

    // A state's steps laid out for the alias method (see the opening).
    class Table {
      public:
        const ChainStep& draw(StreakGenerator& generator) const {
            const std::uint64_t drawn = generator.next();
            const Cell& cell = cells_[drawn >> cellShift_];
            // An index rather than a branch, which would mispredict on every other draw.
            return cell.steps[(drawn << (64 - cellShift_)) >= cell.share];
        }

      private:
        friend class ChainSteps;
        struct Cell {
            // The cell's own step while the draw's low bits are below share (of 2^64), else its
            // alias; both in the cell, so that a draw reads one place.
            std::uint64_t share = 0;
            ChainStep steps[2];
        };
        std::vector<Cell> cells_;
        // 64 - log2 K.
        int cellShift_ = 63;
    };

    explicit ChainSteps(const MachineChain& chain);

    const MachineChain& chain() const { return chain_; }

    // The start of a chain by outcome `outcome` of the ヘソ or the 電チュー split.
    ChainStep start(bool heso, std::size_t outcome) const;
    // An episode of state `state` that hit at `hit` (or missed) and, at a hit, the 電チュー
    // outcome `outcome`.
    ChainStep step(std::size_t state, EpisodeHit hit, std::size_t outcome) const;

    // The same drawn from the day's generator: a state's step from its table when it has one
    // (nothing otherwise), else by logarithm.
    const ChainStep& drawStart(bool heso, StreakGenerator& generator) const {
        const MachineSpec& spec = chain_.spec();
        return (
            heso ? hesoStarts_
                 : denchuStarts_)[drawOutcome(heso ? spec.hesoSplit : spec.denchuSplit, generator)];
    }
    const Table* tableOf(std::size_t state) const {
        return tables_[state].cells_.empty() ? nullptr : &tables_[state];
    }
    ChainStep drawByLogarithm(std::size_t state, StreakGenerator& generator) const;

  private:
    Table buildTable(std::size_t state) const;

    const MachineChain& chain_;
    std::vector<ChainStep> hesoStarts_;
    std::vector<ChainStep> denchuStarts_;
    std::vector<Table> tables_;
};

}  // namespace ruvenka

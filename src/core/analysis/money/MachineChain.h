#pragma once
// A spec as a chain of episodes, the form that the checks, the pricing walk and the theory share.
// After each hit the machine is in one of a few states: the RUSH, a 時短 of m spins, 遊タイム's
// 時短, or back to normal after a hit under 電サポ (only the held spins are left). Each state is an
// episode of spin segments played in order (an ST, the 時短 after it, the held spins) that ends at
// the first hit, which goes by the 電チュー split to the next state, or after its last segment
// missed, which ends the chain.
//
// The expected hits, balls and RUSH entries from each state solve small linear systems, one row per
// state: from state s with hit chance h(s), E(s) = h(s) (gain + sum over outcomes o of w(o)
// E(next(o))). A system without a solution, or whose chains run on past
// specLimits::meanChainHits on average, is an endless chain.

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/money/MachineSpec.h"

namespace ruvenka {

struct SpinSegment {
    // The segment's spins; negative for 確変, which lasts until a hit.
    std::int64_t spins = 0;
    long double win = 0;
    // For the episode's one draw (ChainSteps.h), in double: log(1 - win); the log of the
    // chance that the episode's earlier segments all miss; the chance that they and this one all
    // miss (0 for 確変); and the 電サポ spins of the earlier segments.
    double logMiss = 0;
    double logMissBefore = 0;
    double missThrough = 0;
    std::int64_t supportSpinsBefore = 0;
    // 電サポ spins change the player's balls; held spins were paid when they were stored.
    bool support = false;
    // Misses at the normal odds count toward 遊タイム.
    bool countsTowardCeiling = false;

    // The chance that one of the spins hits, and the spins played on average (all of them on a
    // miss, up to the hit otherwise).
    long double hitChance() const;
    long double meanSpinsPlayed() const;
};

struct ChainState {
    std::vector<SpinSegment> segments;
    // 遊タイム's count when the episode ended without a hit: its normal-odds misses.
    std::int32_t missCount = 0;
    // Its 電サポ spins when none of its spins hit.
    std::int64_t supportSpinsOnMiss = 0;
    // The episode's chance of a hit, and its 電サポ spins on average.
    long double hitChance = 0;
    long double meanSupportSpins = 0;
};

// Where a chain goes after a hit's outcome.
inline constexpr int chainEnds = -1;

class MachineChain {
  public:
    // At normal odds `normalWin` (the run's, for pricing).
    MachineChain(const MachineSpec& spec, long double normalWin);

    const MachineSpec& spec() const { return spec_; }
    long double normalWin() const { return normalWin_; }
    const std::vector<ChainState>& states() const { return states_; }
    static constexpr int rushState = 0;
    static constexpr int afterSupportState = 1;
    // 遊タイム's 時短; nothing without 遊タイム.
    std::optional<int> ceilingState() const { return ceilingState_; }

    // The state an outcome leads to: from a ヘソ hit, normal play ends the chain at once; from a
    // hit under 電サポ, the held spins come first.
    int nextState(const SplitOutcome& outcome, bool heso) const;
    // The same for each outcome of the ヘソ or the 電チュー split, in the split's order.
    const std::vector<int>& nextStates(bool heso) const {
        return heso ? hesoNextStates_ : denchuNextStates_;
    }

    // Expected values per state (see the header's opening): hits after entering the state, net
    // balls (payouts and the 電サポ spins' change), 電サポ spins, the chance of entering the RUSH
    // later, and the chance of ending the chain in each state. Nothing when the chain is endless.
    struct Expectations {
        std::vector<long double> hits;
        std::vector<long double> balls;
        std::vector<long double> supportSpins;
        std::vector<long double> rushLater;
        // endsIn[s][t]: the chance that a chain in state s ends in state t's episode.
        std::vector<std::vector<long double>> endsIn;
    };
    std::optional<Expectations> expectations() const;

  private:
    int jitanState(std::int32_t spins);
    void addHeldSpins(ChainState& state) const;

    MachineSpec spec_;
    long double normalWin_;
    std::vector<ChainState> states_;
    std::vector<std::int32_t> jitanSpinsOfState_;
    std::optional<int> ceilingState_;
    std::vector<int> hesoNextStates_;
    std::vector<int> denchuNextStates_;
};

// The same four expectations for a chain started by a hit of `split` (the ヘソ one or, for
// 遊タイム, the 電チュー one): hits (the first included), balls, 電サポ spins, RUSH entered, and
// the chance of ending in each state (with the chance of ending at once, from a ヘソ hit that
// leads to normal play, last).
struct ChainStart {
    long double hits = 0;
    long double balls = 0;
    long double supportSpins = 0;
    long double rushEntered = 0;
    std::vector<long double> endsIn;
};
ChainStart chainStart(const MachineChain& chain, const MachineChain::Expectations& expected,
                      bool heso);

}  // namespace ruvenka

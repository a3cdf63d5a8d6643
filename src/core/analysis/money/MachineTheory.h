#pragma once
// A machine in closed form, in long double, for days of S paid spins at normal odds p: what a
// chain brings (MachineChain.h's linear systems over its episodes), and what 遊タイム adds.
//
// 遊タイム has no closed form: whether it fires depends on the spins since the last hit, which
// the day's hits keep resetting to the chain's closing count. So its count is followed spin by
// spin as a chain over the states 0..X-1 (armed) and "fired and missed" (waiting for a hit), from
// 0 in the morning: a paid spin hits with p (the ヘソ chain then leaves its closing count) or adds
// one, and reaching X fires it. The expected firings in S spins and the chance of at least one
// come from the distribution over those states after each spin; once it no longer changes (to
// 1e-24), every further spin adds the same, so long days cost no more than short ones.
//
// Everything per day then follows by linearity: S p ヘソ chains and F(S) firings, each bringing its
// expected balls, hits and RUSH entries.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/money/MachineSpec.h"
#include "analysis/money/PlayConditions.h"

namespace ruvenka {

// 遊タイム over a day: the expected firings and the chance of at least one.
struct CeilingDay {
    long double expectedFirings = 0;
    long double atLeastOnce = 0;
};

struct MachineTheory {
    std::int64_t spinsPerDay = 0;

    // Per ヘソ first hit: the chance of entering the RUSH (directly, by 時短 引き戻し or held
    // spins), hits (the first included) and net balls.
    long double rushEntryRate = 0;
    long double hesoChainHits = 0;
    long double hesoChainBalls = 0;
    // The RUSH's continuation: the c for which a RUSH, from the hit that enters it, makes
    // 1 / (1 - c) hits on average.
    long double rushContinuation = 0;

    // Per day: first hits (ヘソ and 遊タイム), RUSH entries, hits, 遊タイム, and net balls.
    long double firstHits = 0;
    long double rushEntries = 0;
    long double hits = 0;
    CeilingDay ceiling;
    long double ceilingHits = 0;
    // Net balls 遊タイム brings a day: its 電サポ spins and its chains.
    long double ceilingBalls = 0;
    long double netBalls = 0;

    // Per first hit, 遊タイム's included: RUSH entry, hits and net balls.
    long double rushEntryShare() const { return firstHits > 0 ? rushEntries / firstHits : 0; }
    long double meanChain() const { return firstHits > 0 ? hits / firstHits : 0; }
    long double ballsPerFirstHit() const { return firstHits > 0 ? netBalls / firstHits : 0; }

    // Net balls per paid spin, and the yen a paid spin makes on average: paid in cash, or with
    // held balls valued at the exchange.
    long double ballsPerPaidSpin() const {
        return netBalls / static_cast<long double>(spinsPerDay);
    }
    long double yenPerCashSpin(const PlayConditions& conditions) const;
    long double yenPerHeldSpin(const PlayConditions& conditions) const;
    // The day's expectation when a share h of its spins is paid with held balls.
    long double yenPerDay(const PlayConditions& conditions, long double heldShare) const;

    // 回転率 at which a cash spin breaks even: at par, and at the chosen exchange; with held balls
    // the exchange cancels, so it is the par border. Nothing when no spin pays.
    std::optional<long double> parBorder(const PlayConditions& conditions) const;
    std::optional<long double> cashBorder(const PlayConditions& conditions) const;
    std::optional<long double> heldBallBorder(const PlayConditions& conditions) const;

    // The chain-length distribution of a first hit, ヘソ and 遊タイム chains weighed by their
    // rates: share[k] for k hits (index 0 unused), the last index holding every longer chain.
    std::vector<long double> chainLengths;
};

// 遊タイム over S paid spins at normal odds p; zero when the spec has none.
CeilingDay ceilingDay(const MachineSpec& spec, long double normalWin, std::int64_t spins);

// The theory of days of `spinsPerDay` paid spins at normal odds `normalWin` (the run's), with
// chain lengths up to `longestLength`; nothing when the chain is endless at those odds.
std::optional<MachineTheory> machineTheory(const MachineSpec& spec, long double normalWin,
                                           std::int64_t spinsPerDay, std::int64_t longestLength);

}  // namespace ruvenka

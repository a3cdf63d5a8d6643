#pragma once
// A run priced with a machine. Each day is the run's S spins, every one a paid spin of normal
// play as players count them, and every win of its record a first hit that goes by the ヘソ
// split. What happens under 電サポ is not in the records: it is drawn, episode by episode
// (MachineChain.h), and the day's last chain is played out past its S spins.
//
// Draws. Each day has a generator of its own, so that the same run always prices to the same yen
// and days price in parallel: SplitMix64 (StreakDraws.h) whose state starts at the first output of
// a SplitMix64 started at (run seed << 32) | day, day counted from 0. A chain's first hit takes one
// output when its split has more than one outcome, each further step of it one output, and a step
// played by logarithm one more for its hit's outcome (ChainSteps.h): never a draw per spin.
//
// 遊タイム. Its count is the normal-odds misses since the last hit or the morning. When a record's
// gap (or the day's trailing spins) would take the count to X, the day plays the X - count paid
// spins that reach it, then 遊タイム's Y spins of 時短 and the held spins; a hit there starts a
// chain by the 電チュー split, counted as a first hit. The gap's remaining spins are then played
// as normal play (paid, and ending in the gap's win): normal play is memoryless, so the rest of a
// gap that has already missed X - count times is as good a sample of it as a fresh one.
//
// Money. Cash buys a spin for 1,000 / r yen. With 持ち玉遊技, held balls pay for a spin whenever
// they cover its 250 / r balls (1,000 / r at 1 yen); payouts and the 電サポ spins' change go to the
// held balls when their chain ends (no spin is paid during one). Each day's balls are exchanged at
// its end: the day's balance is its balls times 100 / x yen less its cash.

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/money/BalanceAnalysis.h"
#include "analysis/money/ChainSteps.h"
#include "analysis/money/MachineChain.h"
#include "analysis/money/PlayConditions.h"

namespace ruvenka {

// Where a day's chains come from: a test's fixed draws. Pricing a run takes the day's own
// generator, called directly rather than through this, so that it pays for no virtual call.
class ChainDraws {
  public:
    virtual ~ChainDraws() = default;
    // A chain's first hit, by the ヘソ split or (in 遊タイム) the 電チュー one.
    virtual ChainStep start(bool heso) = 0;
    // An episode of the chain's state `state`.
    virtual ChainStep step(std::size_t state) = 0;
};

// Counts of chains: by length in hits (the first included; index 0 unused, the last index also
// counting every longer chain) and by net balls in classes of chainBallsClass balls (a chain below
// 0 balls in the first class, the last class counting every larger one).
struct ChainTally {
    static constexpr std::int64_t longestLength = 200;
    static constexpr std::int64_t chainBallsClass = 100;
    static constexpr std::int64_t ballClasses = 1000;

    std::vector<std::int64_t> byLength = std::vector<std::int64_t>(longestLength + 1, 0);
    std::vector<std::int64_t> byBalls = std::vector<std::int64_t>(ballClasses, 0);

    void add(std::int64_t hits, double balls);
    void add(const ChainTally& other);
};

// What a day (or many) made of the machine.
struct MachineTotals {
    std::int64_t cashSpins = 0;
    std::int64_t heldBallSpins = 0;
    // Payouts, and the 電サポ spins that changed the balls by the spec's amount each.
    std::int64_t ballsPaid = 0;
    std::int64_t supportSpins = 0;
    // Chains: started by a win of the records or by a hit in 遊タイム.
    std::int64_t firstHits = 0;
    std::int64_t rushEntries = 0;
    std::int64_t hits = 0;
    std::int64_t ceilingReached = 0;
    std::int64_t ceilingHits = 0;
    // Net balls that 遊タイム brought: its spins' change and its chains.
    long double ceilingBalls = 0;

    long double netBalls(double supportBallsPerSpin) const {
        return static_cast<long double>(ballsPaid) +
               static_cast<long double>(supportSpins) * supportBallsPerSpin;
    }
    void add(const MachineTotals& other);
};

struct DayPrice {
    MachineTotals totals;
    // Balls held at the day's end, before the exchange; with 持ち玉遊技 off, the day's net balls.
    long double heldBalls = 0;
    long double balanceYen = 0;
};

// One day's record priced with `draws`, its chains counted into `tally`.
DayPrice priceDay(TrialRecord record, const MachineChain& chain, const PlayConditions& conditions,
                  ChainDraws& draws, ChainTally& tally);

struct MachineRunPrice {
    // Set when the stop token asked to stop; nothing else is then filled.
    bool cancelled = false;
    // Empty when the figures stand; else why there are none.
    std::string error;
    PlayedTrials trials;
    MachineTotals totals;
    ChainTally chains;
    // Each day's balance in yen, in day order, and their tally (best, worst, drawdown).
    std::vector<double> dayBalances;
    DayTally tally;
};

// Prices every day of the run over hardware_concurrency() threads, checking `stop` every few
// thousand records' entries. Memory that cannot be had is reported in `error`; its numbers are
// grouped with `groupSeparator`.
MachineRunPrice priceMachineRun(const RunRecords& records, const MachineSpec& spec,
                                const PlayConditions& conditions, std::string_view groupSeparator,
                                std::stop_token stop);

}  // namespace ruvenka

#include "analysis/money/MachinePricing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>
#include <thread>

namespace ruvenka {

namespace {

// Entries of a record walked between two looks at the stop token: far below a millisecond.
constexpr std::int64_t entriesBetweenStopChecks = 4096;
// Days a thread takes at a time.
constexpr std::int64_t daysPerGrab = 64;

const char* const outOfMemoryMessage = "メモリが不足したため、機種の収支を計算できませんでした";

// One day's walk: its paid spins, its chains and its held balls.
class DayWalk {
  public:
    DayWalk(const MachineChain& chain, const PlayConditions& conditions, ChainDraws& draws,
            ChainTally& tally)
        : chain_(chain),
          spec_(chain.spec()),
          conditions_(conditions),
          draws_(draws),
          tally_(tally),
          heldSpinCost_(static_cast<double>(conditions.ballsPerHeldSpin())) {}

    // False when `stop` asked to stop before the record was walked.
    bool walk(TrialRecord record, const std::stop_token& stop) {
        const auto entries = static_cast<std::int64_t>(record.size());
        std::int64_t count = 0;
        bool ceilingUsed = false;
        const CeilingSpec& ceiling = spec_.ceiling;
        for (std::int64_t i = 0; i < entries; ++i) {
            if (i % entriesBetweenStopChecks == entriesBetweenStopChecks - 1 &&
                stop.stop_requested()) {
                return false;
            }
            const bool gap = i + 1 < entries;
            std::int64_t remaining = record[static_cast<std::size_t>(i)];
            while (true) {
                const std::int64_t misses = gap ? remaining - 1 : remaining;
                if (ceiling.enabled && !ceilingUsed && count + misses >= ceiling.triggerSpins) {
                    const std::int64_t reach = ceiling.triggerSpins - count;
                    pay(reach);
                    remaining -= reach;
                    ceilingUsed = true;
                    if (const auto after = playCeiling()) {
                        count = *after;
                        ceilingUsed = false;
                    }
                    continue;
                }
                pay(remaining);
                if (gap) {
                    count = playChain(true).missCount;
                    ceilingUsed = false;
                } else {
                    count += remaining;
                }
                break;
            }
        }
        return true;
    }

    DayPrice price() const {
        DayPrice day;
        day.totals = totals_;
        day.heldBalls = held_;
        day.balanceYen = held_ * conditions_.yenPerBall() -
                         static_cast<long double>(totals_.cashSpins) * conditions_.yenPerCashSpin();
        return day;
    }

  private:
    struct ChainEnd {
        std::int64_t missCount = 0;
        double netBalls = 0;
    };

    void pay(std::int64_t spins) {
        std::int64_t fromHeld = 0;
        if (conditions_.playWithHeldBalls && held_ >= heldSpinCost_) {
            fromHeld = std::min<std::int64_t>(
                spins, static_cast<std::int64_t>(std::floor(held_ / heldSpinCost_)));
            held_ -= static_cast<double>(fromHeld) * heldSpinCost_;
        }
        totals_.heldBallSpins += fromHeld;
        totals_.cashSpins += spins - fromHeld;
    }

    void gain(std::int64_t balls, std::int64_t supportSpins, double& net) {
        totals_.ballsPaid += balls;
        totals_.supportSpins += supportSpins;
        const double change = static_cast<double>(balls) +
                              static_cast<double>(supportSpins) * spec_.supportBallsPerSpin;
        held_ += change;
        net += change;
    }

    // Plays an episode's segments; true at a hit. Its 電サポ spins are added to `supportSpins`.
    bool playEpisode(const ChainState& state, std::int64_t& supportSpins) {
        for (const SpinSegment& segment : state.segments) {
            const std::int64_t hit = draws_.firstHit(segment);
            if (segment.support) {
                supportSpins += hit > 0 ? hit : segment.spins;
            }
            if (hit > 0) {
                return true;
            }
        }
        return false;
    }

    // A chain from its first hit, drawn from the ヘソ split or (for 遊タイム) the 電チュー one.
    ChainEnd playChain(bool heso) {
        const auto& states = chain_.states();
        ChainEnd end;
        std::int64_t hits = 0;
        bool rush = false;
        bool fromHeso = heso;
        int state = chainEnds;
        do {
            const std::vector<SplitOutcome>& split = fromHeso ? spec_.hesoSplit : spec_.denchuSplit;
            const SplitOutcome& outcome = split[draws_.outcome(split)];
            ++hits;
            rush = rush || outcome.route == Route::rush;
            gain(outcome.balls, 0, end.netBalls);
            state = chain_.nextState(outcome, fromHeso);
            fromHeso = false;
            if (state == chainEnds) {
                break;
            }
            std::int64_t supportSpins = 0;
            const bool hit = playEpisode(states[static_cast<std::size_t>(state)], supportSpins);
            gain(0, supportSpins, end.netBalls);
            if (!hit) {
                end.missCount = states[static_cast<std::size_t>(state)].missCount;
                break;
            }
        } while (true);
        ++totals_.firstHits;
        totals_.hits += hits;
        totals_.rushEntries += rush ? 1 : 0;
        tally_.add(hits, end.netBalls);
        return end;
    }

    // 遊タイム: its 時短 and held spins, and the chain of a hit there. The count after it when it
    // hit; nothing when it missed.
    std::optional<std::int64_t> playCeiling() {
        ++totals_.ceilingReached;
        std::int64_t supportSpins = 0;
        const ChainState& state = chain_.states()[static_cast<std::size_t>(*chain_.ceilingState())];
        const bool hit = playEpisode(state, supportSpins);
        double net = 0;
        gain(0, supportSpins, net);
        std::optional<std::int64_t> count;
        if (hit) {
            ++totals_.ceilingHits;
            const ChainEnd end = playChain(false);
            net += end.netBalls;
            count = end.missCount;
        }
        totals_.ceilingBalls += net;
        return count;
    }

    const MachineChain& chain_;
    const MachineSpec& spec_;
    const PlayConditions& conditions_;
    ChainDraws& draws_;
    ChainTally& tally_;
    double heldSpinCost_;
    MachineTotals totals_;
    // Balls held, less what paid spins took of them; a double keeps them to far below a ball.
    double held_ = 0;
};

MachineRunPrice failedPrice(std::string error) {
    MachineRunPrice run;
    run.error = std::move(error);
    return run;
}

// What one thread priced: its totals and chains; the days' balances go into the run's array.
struct ThreadShare {
    MachineTotals totals;
    ChainTally chains;
};

}  // namespace

DayDraws::DayDraws(std::uint32_t runSeed, std::int64_t day)
    : generator_(StreakGenerator((std::uint64_t{runSeed} << 32) | static_cast<std::uint32_t>(day))
                     .next()) {}

std::int64_t DayDraws::firstHit(const SpinSegment& segment) {
    // A segment that cannot hit has missAll 1, one that always hits missAll 0 and logMiss -inf
    // (so that its first spin hits): no case of their own.
    const double u = generator_.nextUniform();
    if (u <= segment.missAll) {
        return 0;
    }
    if (!segment.support) {
        return 1;
    }
    const auto position = static_cast<std::int64_t>(std::log(u) / segment.logMiss) + 1;
    return segment.spins >= 0 ? std::min(position, segment.spins) : position;
}

std::size_t DayDraws::outcome(std::span<const SplitOutcome> split) {
    const auto drawn = static_cast<std::int32_t>(((generator_.next() >> 32) * 10000) >> 32);
    std::int32_t reached = 0;
    for (std::size_t i = 0; i + 1 < split.size(); ++i) {
        reached += split[i].shareHundredths;
        if (drawn < reached) {
            return i;
        }
    }
    return split.size() - 1;
}

void ChainTally::add(std::int64_t hits, double balls) {
    ++byLength[static_cast<std::size_t>(std::min(hits, longestLength))];
    // Truncation is the floor here: a chain below 0 balls goes to the first class anyway.
    const auto index =
        balls < 0 ? 0
                  : std::min(static_cast<std::int64_t>(balls) / chainBallsClass, ballClasses - 1);
    ++byBalls[static_cast<std::size_t>(index)];
}

void ChainTally::add(const ChainTally& other) {
    for (std::size_t i = 0; i < byLength.size(); ++i) {
        byLength[i] += other.byLength[i];
    }
    for (std::size_t i = 0; i < byBalls.size(); ++i) {
        byBalls[i] += other.byBalls[i];
    }
}

void MachineTotals::add(const MachineTotals& other) {
    cashSpins += other.cashSpins;
    heldBallSpins += other.heldBallSpins;
    ballsPaid += other.ballsPaid;
    supportSpins += other.supportSpins;
    firstHits += other.firstHits;
    rushEntries += other.rushEntries;
    hits += other.hits;
    ceilingReached += other.ceilingReached;
    ceilingHits += other.ceilingHits;
    ceilingBalls += other.ceilingBalls;
}

DayPrice priceDay(TrialRecord record, const MachineChain& chain, const PlayConditions& conditions,
                  ChainDraws& draws, ChainTally& tally) {
    DayWalk walk(chain, conditions, draws, tally);
    walk.walk(record, std::stop_token());
    return walk.price();
}

MachineRunPrice priceMachineRun(const RunRecords& records, const MachineSpec& spec,
                                const PlayConditions& conditions, std::stop_token stop) {
    MachineRunPrice run;
    const std::optional<SpinOdds> odds =
        SpinOdds::of(records.settings.numerator, records.settings.denominator);
    if (!odds) {
        run.error = "当選確率がないため、機種の収支を計算できません";
        return run;
    }
    if (std::string endless = endlessChainProblem(spec, odds->win()); !endless.empty()) {
        run.error = std::move(endless);
        return run;
    }
    try {
        const MachineChain chain(spec, odds->win());
        run.trials = playedTrials(records);
        const std::int64_t days = records.history.trialsBegun();
        run.dayBalances.assign(static_cast<std::size_t>(days), 0.0);
        const int threadCount = static_cast<int>(std::clamp<std::int64_t>(
            std::thread::hardware_concurrency(), 1, std::max<std::int64_t>(days / daysPerGrab, 1)));
        std::vector<ThreadShare> shares(static_cast<std::size_t>(threadCount));
        std::atomic<std::int64_t> nextDay{0};
        std::atomic<bool> failed{false};
        std::atomic<bool> stopped{false};
        const auto work = [&](ThreadShare& share) {
            try {
                while (!failed && !stopped) {
                    const std::int64_t first = nextDay.fetch_add(daysPerGrab);
                    if (first >= days) {
                        return;
                    }
                    if (stop.stop_requested()) {
                        stopped = true;
                        return;
                    }
                    for (std::int64_t day = first; day < std::min(first + daysPerGrab, days);
                         ++day) {
                        DayDraws draws(records.seed, day);
                        DayWalk walk(chain, conditions, draws, share.chains);
                        if (!walk.walk(records.history.record(static_cast<std::int32_t>(day)),
                                       stop)) {
                            stopped = true;
                            return;
                        }
                        const DayPrice price = walk.price();
                        share.totals.add(price.totals);
                        run.dayBalances[static_cast<std::size_t>(day)] =
                            static_cast<double>(price.balanceYen);
                    }
                }
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        };
        {
            std::vector<std::jthread> helpers;
            for (int t = 1; t < threadCount; ++t) {
                helpers.emplace_back(work, std::ref(shares[static_cast<std::size_t>(t)]));
            }
            work(shares[0]);
        }
        if (failed) {
            return failedPrice(outOfMemoryMessage);
        }
        if (stopped || stop.stop_requested()) {
            MachineRunPrice cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }
        for (const ThreadShare& share : shares) {
            run.totals.add(share.totals);
            run.chains.add(share.chains);
        }
        for (const double balance : run.dayBalances) {
            run.tally.add(balance);
        }
    } catch (const std::bad_alloc&) {
        return failedPrice(outOfMemoryMessage);
    } catch (const std::system_error&) {
        return failedPrice("計算用のスレッドを作れなかったため、機種の収支を計算できませんでした");
    }
    return run;
}

}  // namespace ruvenka

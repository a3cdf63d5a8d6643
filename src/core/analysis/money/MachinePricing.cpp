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

// The day's own draws (see the header's opening).
class DayDraws {
  public:
    DayDraws(std::uint32_t runSeed, std::int64_t day, const ChainSteps& steps)
        : generator_(
              StreakGenerator((std::uint64_t{runSeed} << 32) | static_cast<std::uint32_t>(day))
                  .next()),
          steps_(steps) {}

    const ChainStep& start(bool heso) { return steps_.drawStart(heso, generator_); }
    const ChainStep& step(std::size_t state) {
        // Chains mostly stay in one state: its table is looked up again only when the state
        // changes, a branch the processor predicts, so that a draw need not wait for the step
        // before it to name its state.
        if (state != tableState_) {
            tableState_ = state;
            table_ = steps_.tableOf(state);
        }
        if (table_ != nullptr) {
            return table_->draw(generator_);
        }
        byLogarithm_ = steps_.drawByLogarithm(state, generator_);
        return byLogarithm_;
    }

  private:
    StreakGenerator generator_;
    const ChainSteps& steps_;
    std::size_t tableState_ = static_cast<std::size_t>(-1);
    const ChainSteps::Table* table_ = nullptr;
    ChainStep byLogarithm_;
};

// One day's walk: its paid spins, its chains and its held balls. Draws is DayDraws when pricing
// a run, so that its calls are direct, and ChainDraws for the fixed draws of tests.
template <typename Draws>
class DayWalk {
  public:
    DayWalk(const MachineChain& chain, const PlayConditions& conditions, Draws& draws,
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
        for (std::int64_t i = 0, nextStopCheck = entriesBetweenStopChecks; i < entries; ++i) {
            if (i == nextStopCheck) {
                if (stop.stop_requested()) {
                    return false;
                }
                nextStopCheck += entriesBetweenStopChecks;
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
                    count = playChain(draws_.start(true)).missCount;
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

    // A chain's payouts and 電サポ spins, added once it has ended (no spin is paid meanwhile);
    // the change in balls.
    double gain(std::int64_t balls, std::int64_t supportSpins) {
        totals_.ballsPaid += balls;
        totals_.supportSpins += supportSpins;
        const double change = static_cast<double>(balls) +
                              static_cast<double>(supportSpins) * spec_.supportBallsPerSpin;
        held_ += change;
        return change;
    }

    // A chain from its first hit.
    ChainEnd playChain(const ChainStep& first) {
        ChainEnd end;
        std::int64_t hits = 1;
        std::int64_t balls = first.balls;
        std::int64_t supportSpins = 0;
        bool rush = first.rush;
        for (int state = first.next; state != chainEnds;) {
            const ChainStep& step = draws_.step(static_cast<std::size_t>(state));
            supportSpins += step.supportSpins;
            if (!step.hit) {
                end.missCount = chain_.states()[static_cast<std::size_t>(state)].missCount;
                break;
            }
            ++hits;
            balls += step.balls;
            rush = rush || step.rush;
            state = step.next;
        }
        end.netBalls = gain(balls, supportSpins);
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
        // A copy: the chain below draws again, which may overwrite a step drawn by logarithm.
        const ChainStep episode = draws_.step(static_cast<std::size_t>(*chain_.ceilingState()));
        double net = gain(0, episode.supportSpins);
        std::optional<std::int64_t> count;
        if (episode.hit) {
            ++totals_.ceilingHits;
            const ChainEnd end = playChain(episode);
            net += end.netBalls;
            count = end.missCount;
        }
        totals_.ceilingBalls += net;
        return count;
    }

    const MachineChain& chain_;
    const MachineSpec& spec_;
    const PlayConditions& conditions_;
    Draws& draws_;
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
    DayWalk<ChainDraws> walk(chain, conditions, draws, tally);
    walk.walk(record, std::stop_token());
    return walk.price();
}

MachineRunPrice priceMachineRun(const RunRecords& records, const MachineSpec& spec,
                                const PlayConditions& conditions, std::string_view groupSeparator,
                                std::stop_token stop) {
    MachineRunPrice run;
    const std::optional<SpinOdds> odds =
        SpinOdds::of(records.settings.numerator, records.settings.denominator);
    if (!odds) {
        run.error = "当選確率がないため、機種の収支を計算できません";
        return run;
    }
    if (std::string endless = endlessChainProblem(spec, odds->win(), groupSeparator);
        !endless.empty()) {
        run.error = std::move(endless);
        return run;
    }
    try {
        const MachineChain chain(spec, odds->win());
        const ChainSteps steps(chain);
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
                        DayDraws draws(records.seed, day, steps);
                        DayWalk<DayDraws> walk(chain, conditions, draws, share.chains);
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

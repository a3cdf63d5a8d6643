/*
 * Turns the expectations of a MachineChain into averages per day and prices them for a player. The
 * chain is solved first; the 遊タイム count is then followed through the day's spins, and the daily
 * totals combine ヘソ chains and 遊タイム firings, each as a rate times what one of them brings. Chain
 * lengths are worked out separately, hit by hit, and mixed by the same two rates. The yen and
 * border methods run on the finished theory and depend on the machine through its net balls per
 * paid spin.
 */
#include "analysis/money/MachineTheory.h"

#include <algorithm>
#include <cmath>

#include "analysis/money/MachineChain.h"

namespace ruvenka {

namespace {

// A change below this in every state's share means the day's distribution has settled.
constexpr long double settled = 1e-24L;

// The chance of each closing count of a chain below `x`: count -> share. A valid spec ends every
// chain started by a hit below X; only 遊タイム's own state counts past it (550 → 700), and no
// hit leads there: its share is the rounding of the chains' linear system, and its count must not
// index the day's states.
std::vector<std::pair<std::int64_t, long double>> closingCounts(const MachineChain& chain,
                                                                const ChainStart& start,
                                                                std::size_t x) {
    std::vector<std::pair<std::int64_t, long double>> counts;
    const auto& states = chain.states();
    for (std::size_t t = 0; t < start.endsIn.size(); ++t) {
        // An index past the last state stands for a chain that closes at count 0. Two entries may
        // carry the same count, so the callers add the shares up instead of assigning them.
        const std::int64_t count = t < states.size() ? states[t].missCount : 0;
        if (start.endsIn[t] > 0 && static_cast<std::size_t>(count) < x) {
            counts.emplace_back(count, start.endsIn[t]);
        }
    }
    return counts;
}

CeilingDay ceilingDayOf(const MachineChain& chain, const MachineChain::Expectations& expected,
                        std::int64_t spins) {
    const MachineSpec& spec = chain.spec();
    if (!spec.ceiling.enabled || spins <= 0) {
        return {};
    }
    // The guard above comes first because the ceiling state is dereferenced below, and armed[0]
    // and armed[x - 1] need a trigger of at least 1.
    const long double p = chain.normalWin();
    const auto x = static_cast<std::size_t>(spec.ceiling.triggerSpins);
    const long double ceilingHit =
        chain.states()[static_cast<std::size_t>(*chain.ceilingState())].hitChance;
    const auto afterHeso = closingCounts(chain, chainStart(chain, expected, true), x);
    const auto afterCeiling = closingCounts(chain, chainStart(chain, expected, false), x);
    // armed[c]: the count is c and 遊タイム has not fired since the last hit; used: it fired and
    // missed. unfired: the same, for the days on which it has not fired yet.
    std::vector<long double> armed(x, 0), next(x, 0), unfired(x, 0), nextUnfired(x, 0);
    armed[0] = 1;
    unfired[0] = 1;
    long double used = 0;
    long double unfiredMass = 1;
    CeilingDay day;
    for (std::int64_t spin = 0; spin < spins; ++spin) {
        // Starts from `used`, before this spin updates it: days waiting after a missed 遊タイム also
        // hit with p, although they can't fire again before that hit.
        long double armedMass = used;
        for (const long double share : armed) {
            armedMass += share;
        }
        std::fill(next.begin(), next.end(), 0.0L);
        std::fill(nextUnfired.begin(), nextUnfired.end(), 0.0L);
        for (std::size_t c = 0; c + 1 < x; ++c) {
            next[c + 1] = armed[c] * (1 - p);
            nextUnfired[c + 1] = unfired[c] * (1 - p);
        }
        // A miss at count X - 1 completes the X spins. With X = 3 and p = 0.1, armed[2] is 0.81
        // after two spins, so the third fires with 0.729.
        const long double firing = armed[x - 1] * (1 - p);
        day.expectedFirings += firing;
        const long double hesoHits = armedMass * p;
        for (const auto& [count, share] : afterHeso) {
            next[static_cast<std::size_t>(count)] += hesoHits * share;
        }
        // Only a 遊タイム that hits starts a chain and re-arms the count; one that misses moves to
        // `used` below.
        for (const auto& [count, share] : afterCeiling) {
            next[static_cast<std::size_t>(count)] += firing * ceilingHit * share;
        }
        used = used * (1 - p) + firing * (1 - ceilingHit);
        long double unfiredHits = 0;
        for (const long double share : unfired) {
            unfiredHits += share * p;
        }
        // Only normal hits return to the unfired days. Those that reach X leave for good, even
        // when 遊タイム hits, which is why unfiredMass shrinks by exactly that share.
        for (const auto& [count, share] : afterHeso) {
            nextUnfired[static_cast<std::size_t>(count)] += unfiredHits * share;
        }
        const long double previousUnfired = unfiredMass;
        unfiredMass -= unfired[x - 1] * (1 - p);
        long double change = 0;
        for (std::size_t c = 0; c < x; ++c) {
            // Compared before the swap, while `next` holds the state after this spin and `armed`
            // the one before it.
            change = std::max(change, std::fabs(next[c] - armed[c]));
            // The unfired days' shape, apart from their dwindling number.
            change = std::max(
                change, std::fabs(nextUnfired[c] / unfiredMass - unfired[c] / previousUnfired));
        }
        armed.swap(next);
        unfired.swap(nextUnfired);
        if (change < settled && spin + 1 < spins && unfiredMass > 0) {
            // Every further spin fires as this one did, and keeps the same share of the days
            // that have not fired.
            const auto rest = static_cast<long double>(spins - spin - 1);
            // If the 400th of 1,000 spins settles, rest is 600: the firings grow by 600 times this
            // spin's, and with 0.999 of the unfired days surviving a spin, unfiredMass is
            // multiplied by 0.999^600, about 0.55.
            day.expectedFirings += rest * firing;
            unfiredMass *= std::pow(unfiredMass / previousUnfired, rest);
            break;
        }
    }
    day.atLeastOnce = 1 - unfiredMass;
    return day;
}

// share[k] of chains of k hits from a chain's first hit.
std::vector<long double> chainLengthsFrom(const MachineChain& chain, bool heso,
                                          std::int64_t longestLength) {
    const auto& states = chain.states();
    const MachineSpec& spec = chain.spec();
    std::vector<long double> lengths(static_cast<std::size_t>(longestLength) + 1, 0);
    // in[s] is the share of chains that have made k hits and now play state s; chains already over
    // are in `lengths`.
    std::vector<long double> in(states.size(), 0), next(states.size(), 0);
    for (const SplitOutcome& outcome : heso ? spec.hesoSplit : spec.denchuSplit) {
        // The first hit is drawn from the ヘソ or 電チュー split, and an outcome without a following
        // state is a chain of one hit. A share of 5,000 hundredths of a percent counts as 0.5.
        const int state = chain.nextState(outcome, heso);
        (state == chainEnds ? lengths[1] : in[static_cast<std::size_t>(state)]) +=
            outcome.shareHundredths / 10000.0L;
    }
    for (std::int64_t k = 1; k < longestLength; ++k) {
        std::fill(next.begin(), next.end(), 0.0L);
        for (std::size_t s = 0; s < states.size(); ++s) {
            // A chain that misses in its state ends with k hits; one that hits draws the next
            // state from the 電チュー split and is counted at k + 1.
            lengths[static_cast<std::size_t>(k)] += in[s] * (1 - states[s].hitChance);
            for (const SplitOutcome& outcome : spec.denchuSplit) {
                next[static_cast<std::size_t>(chain.nextState(outcome, false))] +=
                    in[s] * states[s].hitChance * outcome.shareHundredths / 10000.0L;
            }
        }
        in.swap(next);
    }
    // What still runs has made longestLength hits and may make more, so it all goes to the last
    // index. With longestLength 1 the loop above doesn't run and everything lands in lengths[1].
    for (const long double share : in) {
        lengths.back() += share;
    }
    return lengths;
}

}  // namespace

long double MachineTheory::yenPerCashSpin(const PlayConditions& conditions) const {
    // At 14 net balls a spin, 25 balls per 100 yen and 18 spins per 1,000 yen, this is 14 × 4 -
    // 55.56, about 0.44 yen.
    return ballsPerPaidSpin() * conditions.yenPerBall() - conditions.yenPerCashSpin();
}

long double MachineTheory::yenPerHeldSpin(const PlayConditions& conditions) const {
    // The spin's cost is taken off in balls before the exchange, so a poorer exchange shrinks the
    // result but can't change its sign, unlike with cash.
    return (ballsPerPaidSpin() - conditions.ballsPerHeldSpin()) * conditions.yenPerBall();
}

long double MachineTheory::yenPerDay(const PlayConditions& conditions,
                                     long double heldShare) const {
    return static_cast<long double>(spinsPerDay) *
           ((1 - heldShare) * yenPerCashSpin(conditions) + heldShare * yenPerHeldSpin(conditions));
}

std::optional<long double> MachineTheory::cashBorder(const PlayConditions& conditions) const {
    const long double balls = ballsPerPaidSpin();
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(balls > 0)) {
        return std::nullopt;
    }
    // Solves balls × 100 / x = 1,000 / r for r: 14 balls a spin at x = 25 give 250 / 14, about
    // 17.9 spins.
    return 10.0L * static_cast<long double>(conditions.ballsPer100Yen) / balls;
}

std::optional<long double> MachineTheory::parBorder(const PlayConditions& conditions) const {
    PlayConditions atPar = conditions;
    atPar.ballsPer100Yen = parBallsPer100Yen(conditions.price);
    return cashBorder(atPar);
}

std::optional<long double> MachineTheory::heldBallBorder(const PlayConditions& conditions) const {
    const long double balls = ballsPerPaidSpin();
    if (!(balls > 0)) {
        return std::nullopt;
    }
    return conditions.lentBallsPerThousandYen() / balls;
}

CeilingDay ceilingDay(const MachineSpec& spec, long double normalWin, std::int64_t spins) {
    const MachineChain chain(spec, normalWin);
    // An endless chain has no expectations and gives zeros here, where machineTheory() gives
    // nothing.
    const auto expected = chain.expectations();
    return expected ? ceilingDayOf(chain, *expected, spins) : CeilingDay{};
}

std::optional<MachineTheory> machineTheory(const MachineSpec& spec, long double normalWin,
                                           std::int64_t spinsPerDay, std::int64_t longestLength) {
    const MachineChain chain(spec, normalWin);
    const auto expected = chain.expectations();
    if (!expected || spinsPerDay <= 0) {
        return std::nullopt;
    }
    const ChainStart heso = chainStart(chain, *expected, true);
    const ChainStart afterCeiling = chainStart(chain, *expected, false);
    MachineTheory theory;
    theory.spinsPerDay = spinsPerDay;
    theory.rushEntryRate = heso.rushEntered;
    theory.hesoChainHits = heso.hits;
    theory.hesoChainBalls = heso.balls;
    // The 1 is the hit that enters the RUSH. With 4 more expected after it, a RUSH makes 5 hits
    // and the continuation is 1 - 1/5 = 0.8.
    const long double rushHits = 1 + expected->hits[MachineChain::rushState];
    theory.rushContinuation = 1 - 1 / rushHits;

    // Each paid spin hits at normal odds, whatever the 遊タイム count: 2,000 spins at 1/320 start 6.25
    // chains.
    const long double hesoChains = static_cast<long double>(spinsPerDay) * normalWin;
    theory.ceiling = ceilingDayOf(chain, *expected, spinsPerDay);
    // Both stay 0 without a ceiling state, which zeroes every 遊タイム term below.
    long double ceilingHit = 0;
    long double ceilingSupportBalls = 0;
    if (const auto state = chain.ceilingState()) {
        const ChainState& episode = chain.states()[static_cast<std::size_t>(*state)];
        ceilingHit = episode.hitChance;
        ceilingSupportBalls = episode.meanSupportSpins * spec.supportBallsPerSpin;
    }
    const long double firings = theory.ceiling.expectedFirings;
    theory.ceilingHits = firings * ceilingHit;
    // The 電サポ spins count for every firing, hit or not; the chain's balls only for firings that
    // hit. netBalls takes this sum whole, so neither part may be added there again.
    theory.ceilingBalls = firings * ceilingSupportBalls + theory.ceilingHits * afterCeiling.balls;
    theory.firstHits = hesoChains + theory.ceilingHits;
    theory.rushEntries =
        hesoChains * heso.rushEntered + theory.ceilingHits * afterCeiling.rushEntered;
    theory.hits = hesoChains * heso.hits + theory.ceilingHits * afterCeiling.hits;
    theory.netBalls = hesoChains * heso.balls + theory.ceilingBalls;

    theory.chainLengths = chainLengthsFrom(chain, true, longestLength);
    if (theory.ceilingHits > 0) {
        const auto fromCeiling = chainLengthsFrom(chain, false, longestLength);
        for (std::size_t k = 0; k < theory.chainLengths.size(); ++k) {
            // Weighted mean by first hits: 6 ヘソ chains with share 0.5 and 2 from 遊タイム with 0.3
            // give 3.6 / 8 = 0.45. firstHits can't be 0 here, as ceilingHits is above 0.
            theory.chainLengths[k] =
                (hesoChains * theory.chainLengths[k] + theory.ceilingHits * fromCeiling[k]) /
                theory.firstHits;
        }
    }
    return theory;
}

}  // namespace ruvenka

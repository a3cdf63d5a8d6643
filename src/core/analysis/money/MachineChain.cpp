/*
 * Builds the states a chain can be in and solves their averages. The constructor first adds the
 * RUSH episode and the state of held spins alone, then a state per distinct 時短 length, then
 * resolves each split outcome to a state, and last fills in the values that depend on a state's
 * complete list of segments. expectations() solves linear equations over these states, and
 * chainStart() weights the solution by a split's shares to describe a whole chain from its first
 * hit.
 */
#include "analysis/money/MachineChain.h"

#include <algorithm>
#include <cmath>

namespace ruvenka {

namespace {

// A negative number of spins means the segment runs until it hits. log1p keeps precision for a
// small win, and a win of 1 gives -inf. The fields that depend on earlier segments are left to
// chainSegments().
SpinSegment segment(std::int64_t spins, long double win, bool support, bool countsTowardCeiling) {
    SpinSegment made;
    made.spins = spins;
    made.win = win;
    made.logMiss = static_cast<double>(std::log1p(-win));
    made.support = support;
    made.countsTowardCeiling = countsTowardCeiling;
    return made;
}

// The episode-wide fields of its segments, which depend on the segments before them.
void chainSegments(ChainState& state) {
    // Must run once the list of segments is complete. The "before" fields leave the segment itself
    // out, while missThrough includes it: for 10 spins and then 4, all at 0.1, missThrough is
    // 0.9^10 = 0.349 and then 0.9^14 = 0.229.
    long double logMissBefore = 0;
    std::int64_t supportSpinsBefore = 0;
    for (SpinSegment& spins : state.segments) {
        spins.logMissBefore = static_cast<double>(logMissBefore);
        spins.supportSpinsBefore = supportSpinsBefore;
        // Checked apart, so that a segment that always hits (log 0 = -inf) never multiplies it by
        // 0 spins; 確変 never misses.
        if (spins.spins < 0 || spins.win >= 1) {
            logMissBefore = -INFINITY;
        } else if (spins.win > 0) {
            logMissBefore += static_cast<long double>(spins.spins) * std::log1p(-spins.win);
        }
        // Summing logarithms and taking exp at the end keeps long products accurate; -inf becomes
        // exactly 0, a segment that cannot be missed.
        spins.missThrough = static_cast<double>(std::exp(logMissBefore));
        if (spins.support && spins.spins > 0) {
            supportSpinsBefore += spins.spins;
        }
    }
    state.supportSpinsOnMiss = supportSpinsBefore;
}

// Solves a x = b for each right-hand side by Gaussian elimination with partial pivoting; nothing
// when a is singular or a result is not finite.
std::optional<std::vector<std::vector<long double>>> solve(
    std::vector<std::vector<long double>> a, std::vector<std::vector<long double>> rightSides) {
    const std::size_t n = a.size();
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < n; ++row) {
            // The largest entry left in the column becomes the pivot, which keeps the factors at 1
            // or below in size and so limits rounding error.
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) {
                pivot = row;
            }
        }
        // Such a column counts as zero. It happens when a chain cannot end, as when the RUSH
        // always hits and each outcome leads back to it: its diagonal entry is then 1 - 1 = 0.
        if (std::fabs(a[pivot][column]) < 1e-15L) {
            return std::nullopt;
        }
        std::swap(a[column], a[pivot]);
        for (auto& b : rightSides) {
            std::swap(b[column], b[pivot]);
        }
        for (std::size_t row = column + 1; row < n; ++row) {
            const long double factor = a[row][column] / a[column][column];
            for (std::size_t k = column; k < n; ++k) {
                a[row][k] -= factor * a[column][k];
            }
            for (auto& b : rightSides) {
                b[row] -= factor * b[column];
            }
        }
    }
    for (auto& b : rightSides) {
        // Back substitution runs from the last row up, since a row needs the unknowns after it,
        // which by then have replaced the right side in b.
        for (std::size_t row = n; row-- > 0;) {
            long double sum = b[row];
            for (std::size_t k = row + 1; k < n; ++k) {
                sum -= a[row][k] * b[k];
            }
            b[row] = sum / a[row][row];
            if (!std::isfinite(b[row])) {
                return std::nullopt;
            }
        }
    }
    return rightSides;
}

}  // namespace

long double SpinSegment::hitChance() const {
    if (win <= 0) {
        return 0;
    }
    // This is 1 - (1 - w)^n, written with expm1 and log1p so that a tiny w does not vanish in the
    // subtraction. For w = 0.1 and n = 2 it gives 0.19.
    return spins < 0 ? 1.0L : -std::expm1(static_cast<long double>(spins) * std::log1p(-win));
}

long double SpinSegment::meanSpinsPlayed() const {
    if (win <= 0) {
        return spins < 0 ? INFINITY : static_cast<long double>(spins);
    }
    // Spins up to the first hit, capped at the segment's spins: (1 - (1 - w)^n) / w.
    return hitChance() / win;
}

MachineChain::MachineChain(const MachineSpec& spec, long double normalWin)
    : spec_(spec), normalWin_(normalWin) {
    const RushSpec& rush = spec.rush;
    ChainState rushEpisode;
    // No held spins follow here: a segment that runs until its hit leaves no miss after which they
    // would be played.
    if (rush.kind == RushKind::kakuhen) {
        rushEpisode.segments.push_back(segment(-1, rush.odds.win(), true, false));
    } else {
        rushEpisode.segments.push_back(segment(rush.stSpins, rush.odds.win(), true, false));
        if (rush.jitanSpins > 0) {
            rushEpisode.segments.push_back(segment(rush.jitanSpins, normalWin, true, true));
            // missCount takes in only spins that count toward the ceiling, so the ST spins are
            // left out.
            rushEpisode.missCount = rush.jitanSpins;
        }
        addHeldSpins(rushEpisode);
    }
    states_.push_back(rushEpisode);
    // The held spins on their own. Without held spins the state has no segments, and its chance to
    // hit comes out as 0.
    ChainState afterSupport;
    addHeldSpins(afterSupport);
    states_.push_back(afterSupport);
    // Runs parallel to states_. The two zeros hold the places of the first two states, and the
    // searches start past them so that neither is taken for a 時短 of 0 spins.
    jitanSpinsOfState_ = {0, 0};
    // Each 時短 state must exist before nextState() looks it up below.
    for (const auto* split : {&spec.hesoSplit, &spec.denchuSplit}) {
        for (const SplitOutcome& outcome : *split) {
            if (outcome.route == Route::jitan) {
                jitanState(outcome.jitanSpins);
            }
        }
    }
    if (spec.ceiling.enabled) {
        // Shares the state of an outcome with the same number of spins, if there is one.
        ceilingState_ = jitanState(spec.ceiling.jitanSpins);
    }
    for (const bool heso : {true, false}) {
        auto& next = heso ? hesoNextStates_ : denchuNextStates_;
        for (const SplitOutcome& outcome : heso ? spec.hesoSplit : spec.denchuSplit) {
            next.push_back(nextState(outcome, heso));
        }
    }
    // Waits until no more states are added. A segment is played only if those before it missed, so
    // its mean spins are weighted by the running miss chance.
    for (ChainState& state : states_) {
        chainSegments(state);
        long double miss = 1;
        for (const SpinSegment& spins : state.segments) {
            if (spins.support) {
                state.meanSupportSpins += miss * spins.meanSpinsPlayed();
            }
            miss *= 1.0L - spins.hitChance();
        }
        state.hitChance = 1.0L - miss;
    }
}

// Call it after the other segments are in place, because held spins are played last. They count
// toward the ceiling at normal odds but not at the RUSH's odds.
void MachineChain::addHeldSpins(ChainState& state) const {
    const HeldSpinsSpec& held = spec_.heldSpins;
    if (held.count <= 0) {
        return;
    }
    const bool normal = held.odds == HeldSpinOdds::normal;
    state.segments.push_back(
        segment(held.count, normal ? normalWin_ : spec_.rush.odds.win(), false, normal));
    if (normal) {
        state.missCount += held.count;
    }
}

// Finds or adds the state for this length, so that equal lengths share one. It returns an index
// because adding to states_ can move its elements.
int MachineChain::jitanState(std::int32_t spins) {
    const auto found = std::find(jitanSpinsOfState_.begin() + 2, jitanSpinsOfState_.end(), spins);
    if (found != jitanSpinsOfState_.end()) {
        return static_cast<int>(found - jitanSpinsOfState_.begin());
    }
    ChainState jitan;
    jitan.segments.push_back(segment(spins, normalWin_, true, true));
    jitan.missCount = spins;
    addHeldSpins(jitan);
    states_.push_back(jitan);
    jitanSpinsOfState_.push_back(spins);
    return static_cast<int>(states_.size()) - 1;
}

int MachineChain::nextState(const SplitOutcome& outcome, bool heso) const {
    switch (outcome.route) {
        case Route::rush:
            return rushState;
        case Route::jitan: {
            // Relies on the constructor having added a state for each 時短 length in the splits; the
            // search result is not checked.
            const auto found = std::find(jitanSpinsOfState_.begin() + 2, jitanSpinsOfState_.end(),
                                         outcome.jitanSpins);
            return static_cast<int>(found - jitanSpinsOfState_.begin());
        }
        case Route::normal:
            break;
    }
    // A normal outcome ends the chain when it comes from ヘソ, but from 電チュー it still leads to the
    // held spins.
    return heso ? chainEnds : afterSupportState;
}

// A state's average is its own contribution plus the averages of the states it leads to, each
// times the chance of going there; moving those to the left gives the matrix. For a state that
// hits with chance 0.5 and always returns to itself, the entry is 1 - 0.5 and the mean hits are
// 0.5 / 0.5 = 1, the sum 0.5 + 0.25 + ...
std::optional<MachineChain::Expectations> MachineChain::expectations() const {
    const std::size_t n = states_.size();
    std::vector<std::vector<long double>> a(n, std::vector<long double>(n, 0));
    // The chance of entering the RUSH later stops at the first entry, so its system leaves the
    // RUSH's outcomes out.
    std::vector<std::vector<long double>> untilRush(n, std::vector<long double>(n, 0));
    std::vector<std::vector<long double>> rushSide(1, std::vector<long double>(n, 0));
    // Right sides: hits, balls, 電サポ spins, then one per ending state.
    std::vector<std::vector<long double>> sides(3 + n, std::vector<long double>(n, 0));
    for (std::size_t s = 0; s < n; ++s) {
        const ChainState& state = states_[s];
        const long double h = state.hitChance;
        a[s][s] += 1;
        untilRush[s][s] += 1;
        sides[0][s] = h;
        sides[2][s] = state.meanSupportSpins;
        sides[1][s] = state.meanSupportSpins * spec_.supportBallsPerSpin;
        // A chain ends in a state exactly when that state's episode misses.
        sides[3 + s][s] = 1 - h;
        for (const SplitOutcome& outcome : spec_.denchuSplit) {
            const long double w = h * outcome.shareHundredths / 10000.0L;
            const auto next = static_cast<std::size_t>(nextState(outcome, false));
            // Subtracted, not assigned, since several outcomes may lead to the same state and a
            // state may lead to itself.
            a[s][next] -= w;
            sides[1][s] += w * outcome.balls;
            // Entering the RUSH adds its chance to the right side and nothing to the matrix, so
            // later entries of the same chain are not counted again.
            if (outcome.route == Route::rush) {
                rushSide[0][s] += w;
            } else {
                untilRush[s][next] -= w;
            }
        }
    }
    auto solved = solve(a, std::move(sides));
    auto rushLater = solve(untilRush, std::move(rushSide));
    if (!solved || !rushLater) {
        return std::nullopt;
    }
    auto& x = *solved;
    for (std::size_t s = 0; s < n; ++s) {
        // Bounds the mean length of a chain: a system close to singular can still be solved, but
        // with a huge or negative number of hits.
        if (x[0][s] < 0 || x[0][s] > specLimits::meanChainHits) {
            return std::nullopt;
        }
    }
    Expectations expected{x[0], x[1], x[2], (*rushLater)[0], {}};
    expected.endsIn.assign(n, std::vector<long double>(n, 0));
    for (std::size_t s = 0; s < n; ++s) {
        for (std::size_t t = 0; t < n; ++t) {
            // Turns the solution around: x is indexed by the ending state first, while endsIn is
            // indexed by the starting state first.
            expected.endsIn[s][t] = x[3 + t][s];
        }
    }
    return expected;
}

ChainStart chainStart(const MachineChain& chain, const MachineChain::Expectations& expected,
                      bool heso) {
    const MachineSpec& spec = chain.spec();
    const std::size_t n = chain.states().size();
    ChainStart start;
    // The hit that starts the chain. If half the share ends at once and half leads to a state with
    // 3 mean hits, the result is 1 + 0.5 × 3 = 2.5.
    start.hits = 1;
    // One slot more than there are states: the last collects the chains that end with their first
    // hit, which have no state to end in.
    start.endsIn.assign(n + 1, 0);
    for (const SplitOutcome& outcome : heso ? spec.hesoSplit : spec.denchuSplit) {
        const long double w = outcome.shareHundredths / 10000.0L;
        start.balls += w * outcome.balls;
        const int next = chain.nextState(outcome, heso);
        if (next == chainEnds) {
            start.endsIn[n] += w;
            continue;
        }
        const auto s = static_cast<std::size_t>(next);
        start.hits += w * expected.hits[s];
        start.balls += w * expected.balls[s];
        start.supportSpins += w * expected.supportSpins[s];
        // An outcome that leads to the RUSH counts as a certain entry; the others count the chance
        // of entering it later from their state.
        start.rushEntered += w * (outcome.route == Route::rush ? 1.0L : expected.rushLater[s]);
        for (std::size_t t = 0; t < n; ++t) {
            start.endsIn[t] += w * expected.endsIn[s][t];
        }
    }
    return start;
}

}  // namespace ruvenka

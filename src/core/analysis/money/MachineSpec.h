#pragma once
// A machine's spec sheet (スペック表), the machine only: the normal odds, the two splits of a hit
// (ヘソ in normal play, 電チュー under 電サポ), the RUSH, the held spins (残保留), the 遊タイム
// ceiling and the balls a spin under 電サポ gains or loses. How the player plays it (回転率,
// ball price, exchange, held balls) is PlayConditions.h; what a run makes of it is
// MachinePricing.h, what theory makes of it MachineTheory.h.
//
// The model a spec describes. A hit pays its outcome's balls (net, as players count them) and
// leads to one of three places: the RUSH, a 時短 of m spins at the normal odds, or normal play.
// The RUSH is an ST of n spins at 1/q, or 確変 at 1/q until the next hit; an ST may be followed by
// a 時短 of j spins. After the last 電サポ spin of an episode that missed (a RUSH, a 時短, a
// 遊タイム), and after a hit under 電サポ that leads to normal play, the held spins are drawn at
// the spec's choice of odds; a hit in any 電サポ episode or held spin goes by the 電チュー split. A
// chain is a first hit and every hit that follows it before normal play resumes.
//
// 遊タイム counts the normal-odds spins that missed since the last hit or the morning: paid spins
// of normal play, 時短 spins and held spins at the normal odds, never ST or 確変 spins. When it
// reaches X the machine gives Y spins of 時短 at the normal odds, at most once between hits. X must
// exceed the longest 時短 plus the held spins, so that it fires during normal play only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruvenka {

// Odds as the machine draws them: numerator / denominator, 205/65536 for 1/319.7.
struct OddsFraction {
    std::int32_t numerator = 1;
    std::int32_t denominator = 2;

    long double win() const {
        return static_cast<long double>(numerator) / static_cast<long double>(denominator);
    }
    bool operator==(const OddsFraction&) const = default;
};

enum class Route { rush, jitan, normal };

// One outcome of a split.
struct SplitOutcome {
    // The share in whole hundredths of a percent: 5000 is 50.00 %. A split's shares add up to
    // 10000 exactly.
    std::int32_t shareHundredths = 10000;
    // Net balls paid: 3R about 420, 10R about 1,400.
    std::int32_t balls = 0;
    Route route = Route::normal;
    // The 時短's spins when the route is Route::jitan; 0 otherwise.
    std::int32_t jitanSpins = 0;

    bool operator==(const SplitOutcome&) const = default;
};

enum class RushKind { st, kakuhen };

struct RushSpec {
    RushKind kind = RushKind::st;
    OddsFraction odds;
    // An ST's spins; not read for 確変.
    std::int32_t stSpins = 0;
    // The 時短 after an ST that missed, 0 for none; not read for 確変.
    std::int32_t jitanSpins = 0;

    bool operator==(const RushSpec&) const = default;
};

enum class HeldSpinOdds { rush, normal };

struct HeldSpinsSpec {
    std::int32_t count = 4;
    HeldSpinOdds odds = HeldSpinOdds::normal;

    bool operator==(const HeldSpinsSpec&) const = default;
};

// 遊タイム: Y = jitanSpins spins of 時短 after X = triggerSpins normal-odds misses.
struct CeilingSpec {
    bool enabled = false;
    std::int32_t triggerSpins = 0;
    std::int32_t jitanSpins = 0;

    bool operator==(const CeilingSpec&) const = default;
};

struct MachineSpec {
    std::string name;
    OddsFraction normalOdds;
    std::vector<SplitOutcome> hesoSplit;
    std::vector<SplitOutcome> denchuSplit;
    RushSpec rush;
    HeldSpinsSpec heldSpins;
    CeilingSpec ceiling;
    // Balls gained (positive) or lost (negative) per 電サポ spin.
    double supportBallsPerSpin = -0.5;

    bool operator==(const MachineSpec&) const = default;
};

// The limits of the fields, shared by the checks, the files and the dialog.
namespace specLimits {
inline constexpr std::size_t nameBytes = 200;
inline constexpr std::size_t splitRows = 16;
inline constexpr std::int32_t balls = 100'000;
inline constexpr std::int32_t spins = 100'000;
inline constexpr std::int32_t denominator = 1'000'000'000;
inline constexpr std::int32_t heldSpins = 4;
inline constexpr double supportBalls = 5.0;
// A chain longer than this on average is refused: no machine comes near it, and pricing such a
// machine would spend most of its time in one chain.
inline constexpr long double meanChainHits = 1000.0L;
}  // namespace specLimits

// A field that is wrong, named as the spec files name it ("heso[2].share", "rush.stSpins"), with
// the message that says so in words.
struct SpecProblem {
    std::string field;
    std::string message;

    bool operator==(const SpecProblem&) const = default;
};

// The key of a split's row (from 0) in the problems: "heso[2]" for the second row of "heso".
std::string splitRowKey(const std::string& split, std::size_t row);

// Every wrong field, in the order of the dialog; empty for a spec that can be priced at its own
// normal odds. The messages' numbers are grouped with `groupSeparator`.
std::vector<SpecProblem> specProblems(const MachineSpec& spec, std::string_view groupSeparator);

// Whether the machine's chains end at normal odds `normalWin` (the run's): empty when a first hit
// makes at most specLimits::meanChainHits hits on average, else the message.
std::string endlessChainProblem(const MachineSpec& spec, long double normalWin,
                                std::string_view groupSeparator);

}  // namespace ruvenka

/*
 * Builds a fixed table of machine specs once and answers lookups in it by id. Small helpers turn
 * shares, balls and spins into split outcomes, and machine() assembles these with odds, rush and
 * ceiling into one spec. The list and the lookup both read the same static table, so pointers
 * handed out refer to its entries.
 */
#include "analysis/money/MachinePresets.h"

#include <algorithm>

namespace ruvenka {

namespace {

// Net balls of a 3-round and a 10-round hit.
constexpr std::int32_t threeRounds = 420;
// Both come to 140 net balls a round: 420 / 3 and 1400 / 10.
constexpr std::int32_t tenRounds = 1400;

// Odds as machines draw them: 1/319.7, 1/199.8 and 1/99.9 out of 65,536.
constexpr OddsFraction middleOdds{205, 65536};
constexpr OddsFraction lightMiddleOdds{328, 65536};
constexpr OddsFraction amadejiOdds{656, 65536};

// Shares are hundredths of a percent, so 5000 is 50%; the shares of each split below add up to
// 10000.
SplitOutcome toRush(std::int32_t shareHundredths, std::int32_t balls) {
    return {shareHundredths, balls, Route::rush, 0};
}

SplitOutcome toJitan(std::int32_t shareHundredths, std::int32_t balls, std::int32_t spins) {
    return {shareHundredths, balls, Route::jitan, spins};
}

// Fields not assigned here keep what MachineSpec gives them, so a change to its defaults reaches
// each preset built this way.
MachineSpec machine(std::string name, OddsFraction odds, std::vector<SplitOutcome> heso,
                    RushSpec rush, std::vector<SplitOutcome> denchu, CeilingSpec ceiling) {
    MachineSpec spec;
    spec.name = std::move(name);
    spec.normalOdds = odds;
    spec.hesoSplit = std::move(heso);
    spec.rush = rush;
    spec.denchuSplit = std::move(denchu);
    spec.ceiling = ceiling;
    return spec;
}

std::vector<MachinePreset> presets() {
    const std::vector<SplitOutcome> halfRushHalfJitan{toRush(5000, threeRounds),
                                                      toJitan(5000, threeRounds, 100)};
    // Serves as both the ヘソ and the 電チュー split of the loop machine, so an edit changes first hits
    // and later hits alike.
    const std::vector<SplitOutcome> loop{toRush(5400, tenRounds), toJitan(4600, tenRounds, 100)};
    return {
        {std::string(simpleModelId), "単純モデル", std::nullopt},
        {"middle-st", "ミドル ST",
         machine("ミドル ST", middleOdds, halfRushHalfJitan, {RushKind::st, {10, 999}, 160, 0},
                 {toRush(10000, tenRounds)}, {})},
        {"light-middle-st", "ライトミドル ST",
         machine("ライトミドル ST", lightMiddleOdds, halfRushHalfJitan,
                 {RushKind::st, {10, 799}, 100, 0},
                 {toRush(7000, tenRounds), toRush(3000, threeRounds)}, {true, 550, 700})},
        {"amadeji-st-jitan", "甘デジ ST＋時短",
         machine("甘デジ ST＋時短", amadejiOdds, {toRush(10000, threeRounds)},
                 {RushKind::st, {10, 99}, 5, 45},
                 {toRush(7500, threeRounds), toRush(2500, tenRounds)}, {true, 280, 350})},
        {"middle-kakuhen-loop", "ミドル 確変ループ",
         machine("ミドル 確変ループ", middleOdds, loop, {RushKind::kakuhen, {10, 319}, 0, 0}, loop,
                 {true, 950, 350})},
    };
}

}  // namespace

const std::vector<MachinePreset>& machinePresets() {
    // Built on the first call, which C++ makes safe between threads, and never changed afterwards,
    // so element addresses stay valid.
    static const std::vector<MachinePreset> all = presets();
    return all;
}

const MachinePreset* findMachinePreset(std::string_view id) {
    // Must stay a reference: with a copy, the returned pointer would dangle.
    const auto& all = machinePresets();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](const MachinePreset& preset) { return preset.id == id; });
    return found == all.end() ? nullptr : &*found;
}

}  // namespace ruvenka

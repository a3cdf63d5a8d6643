#pragma once
// The machines offered before any spec is written: generic kinds, each with an ASCII id for files
// and the command line. 単純モデル is no spec: it prices every win as a streak at the money page's
// 出玉 and 継続率 (BalanceAnalysis.h), as the page always has, so its figures stay what they were.
// The others hold 4 held spins at the normal odds and lose 0.5 balls a 電サポ spin.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/money/MachineSpec.h"

namespace ruvenka {

inline constexpr std::string_view simpleModelId = "simple";

struct MachinePreset {
    std::string id;
    std::string name;
    // Nothing for 単純モデル.
    std::optional<MachineSpec> spec;
};

// 単純モデル first, then ミドル ST, ライトミドル ST, 甘デジ ST＋時短 and ミドル 確変ループ.
const std::vector<MachinePreset>& machinePresets();

// The preset of that id; nothing for an unknown one.
const MachinePreset* findMachinePreset(std::string_view id);

}  // namespace ruvenka

#pragma once
// A spec as the 機種設定 dialog shows it: every field as a text the player edits, and the reading
// of those texts back into a spec with every wrong field named. A text that is no number of its
// kind reads as a value the field's check refuses, so that the player sees the same message for
// "abc" as for a number out of range, keyed as the spec files key it ("heso[2].share").

#include <string>
#include <vector>

#include "analysis/money/MachineSpec.h"

namespace ruvenka {

struct SplitRowTexts {
    // Percent in steps of 0.01: "50", "33.33".
    std::string share;
    std::string balls;
    Route route = Route::normal;
    // Read only for Route::jitan.
    std::string jitanSpins;

    bool operator==(const SplitRowTexts&) const = default;
};

struct MachineSpecTexts {
    std::string name;
    std::string normalNumerator;
    std::string normalDenominator;
    std::vector<SplitRowTexts> heso;
    std::vector<SplitRowTexts> denchu;
    RushKind rushKind = RushKind::st;
    std::string rushNumerator;
    std::string rushDenominator;
    std::string stSpins;
    std::string rushJitanSpins;
    std::string heldCount;
    HeldSpinOdds heldOdds = HeldSpinOdds::normal;
    bool ceilingEnabled = false;
    std::string ceilingTrigger;
    std::string ceilingJitan;
    // Balls per 電サポ spin, "-0.5".
    std::string supportBalls;

    bool operator==(const MachineSpecTexts&) const = default;
};

MachineSpecTexts machineSpecTexts(const MachineSpec& spec);

struct MachineSpecTextReading {
    MachineSpec spec;
    // specProblems() of the spec read, their numbers grouped with the separator given; empty when
    // it can be priced.
    std::vector<SpecProblem> problems;
};

MachineSpecTextReading readMachineSpecTexts(const MachineSpecTexts& texts,
                                            std::string_view groupSeparator);

}  // namespace ruvenka

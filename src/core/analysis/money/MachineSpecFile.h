#pragma once
// Spec files: a MachineSpec as a JSON object, one key per field, in UTF-8 (the name may be
// Japanese), with the format's version:
//
//   {"version": 1, "name": "ミドル ST", "normalOdds": {"numerator": 205, "denominator": 65536},
//    "heso": [{"share": 50, "balls": 420, "route": "rush"},
//             {"share": 50, "balls": 420, "route": "jitan", "jitanSpins": 100}],
//    "denchu": [...], "rush": {"kind": "st", "odds": {...}, "stSpins": 160, "jitanSpins": 0},
//    "heldSpins": {"count": 4, "odds": "normal"},
//    "ceiling": {"enabled": false, "triggerSpins": 0, "jitanSpins": 0},
//    "supportBallsPerSpin": -0.5}
//
// Shares are percentages in steps of 0.01; routes are "rush", "jitan" or "normal"; the RUSH's kind
// "st" or "kakuhen"; the held spins' odds "rush" or "normal". Reading checks every value's type and
// range before taking it, then the spec's own checks (MachineSpec.h); any fault refuses the whole
// file with a message naming the key. Files over a mebibyte are refused before they are parsed.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/money/MachineSpec.h"
#include "export/AtomicFile.h"

namespace ruvenka {

inline constexpr int machineSpecFileVersion = 1;
inline constexpr std::size_t machineSpecFileLimit = std::size_t{1} << 20;

std::string machineSpecJson(const MachineSpec& spec);

// The spec, or the message that says why there is none.
struct MachineSpecReading {
    std::optional<MachineSpec> spec;
    std::string error;
};

// A spec that breaks a rule of specProblems() is refused with its message, grouped with
// `groupSeparator`.
MachineSpecReading readMachineSpecJson(std::string_view text, std::string_view groupSeparator);

// Reads a regular file of at most machineSpecFileLimit bytes; anything else is refused unread.
MachineSpecReading loadMachineSpecFile(const std::filesystem::path& path,
                                       std::string_view groupSeparator);

// The name a save suggests for the spec's file: its name with ".json", every character that would
// lead out of the chosen folder or that file systems refuse (/ \ : * ? " < > | and controls)
// replaced by "_", and no leading period; "machine.json" for a name left empty.
std::string machineSpecFileName(const MachineSpec& spec);

AtomicWriteResult saveMachineSpecFile(const std::filesystem::path& path, const MachineSpec& spec);

}  // namespace ruvenka

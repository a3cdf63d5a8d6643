#pragma once
// The command line's values, read by the readers the windows use: the odds, spins and days as
// the main window reads its four fields, the seed as the replay field reads it, 回転率 and 交換率
// as the money page reads them, a machine as the machine dialog loads it. Every refusal is one
// line in the windows' words, naming the option.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "analysis/money/MachineSpec.h"
#include "analysis/money/PlayConditions.h"
#include "simulation/RunRecords.h"

namespace ruvenka::cli {

// A value the command cannot take; what() is the line shown to the user.
class ArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "1/319" as numerator "1" and denominator "319"; "1/319.7" scaled to whole numbers, "10" and
// "3197", since the main window draws whole-number odds only.
struct OddsTexts {
    std::string numerator;
    std::string denominator;
};
OddsTexts splitOdds(const std::string& odds);

// The run's settings. Without odds, the machine's own; with neither, the odds are refused.
RunSettings readRunSettings(const std::optional<std::string>& odds, const std::string& spins,
                            const std::string& days, const MachineSpec* machine);

// The seed given, or one from the clock as the window picks it.
std::uint32_t readSeed(const std::optional<std::string>& seed);

// A preset's ASCII id, else a spec file's path.
struct LoadedMachine {
    std::string id;
    MachineSpec spec;
};
LoadedMachine loadMachine(const std::string& presetOrFile);

struct ConditionTexts {
    std::string spinsPerThousandYen = "18";
    std::string yen = "4";
    // Par for the ball price when not given.
    std::optional<std::string> ballsPer100Yen;
    bool playWithHeldBalls = false;
    std::string spinsPerHour = "200";
};
PlayConditions readConditions(const ConditionTexts& texts);

// A CSV target whose folder exists and can be written, checked before anything is played so that
// a bad path writes nothing.
void checkWritableTarget(const std::string& option, const std::string& path);

}  // namespace ruvenka::cli

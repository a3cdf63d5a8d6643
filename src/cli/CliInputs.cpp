/*
 * Turns the command's option texts into typed values, and answers a text it cannot take by
 * throwing ArgumentError with the line to show. The functions share no state, but readRunSettings
 * may need the spec that loadMachine returned, so a machine is loaded before the run's settings
 * are read. Nothing is played or written here: checkWritableTarget merely asks the file system
 * about a path. Callers therefore run these readers first and start the costly work once none has
 * thrown.
 */
#include "CliInputs.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "CliReports.h"
#include "analysis/money/BalanceInputs.h"
#include "analysis/money/MachinePresets.h"
#include "analysis/money/MachineSpecFile.h"
#include "numbers/TextToInteger.h"
#include "simulation/LotteryGenerator.h"
#include "simulation/ReplaySeed.h"
#include "simulation/RunInputs.h"
#include "simulation/RunMemory.h"

namespace ruvenka::cli {

namespace {

// Numbers may be grouped as the windows write them ("2,000"), whatever the system's locale.
constexpr std::string_view groupSeparator = ",";

std::string named(std::string_view option, std::string_view message) {
    return std::string(option) + ": " + std::string(message);
}

// "319.7" to "3197" and 1 decimal; a text with no period as it is.
std::pair<std::string, std::size_t> withoutPeriod(std::string text) {
    const std::size_t period = text.find('.');
    // Only the first period is handled; a second one stays in the text and goes on to the number
    // reader.
    if (period == std::string::npos) {
        return {text, 0};
    }
    // Counted before the erase shortens the text: "319.7" has size 5 and its period at 3, so 5 - 3
    // - 1 = 1.
    const std::size_t decimals = text.size() - period - 1;
    text.erase(period, 1);
    return {text, decimals};
}

}  // namespace

OddsTexts splitOdds(const std::string& odds) {
    const std::size_t slash = odds.find('/');
    // Exactly one slash is asked for, so "319" and "1/2/3" are both refused here. An empty side,
    // as in "/319", passes and is left to the reader in readRunSettings.
    if (slash == std::string::npos || odds.find('/', slash + 1) != std::string::npos) {
        throw ArgumentError(named("--odds", "確率は 1/319 や 205/65536 のように入力してください"));
    }
    auto [numerator, numeratorDecimals] = withoutPeriod(odds.substr(0, slash));
    auto [denominator, denominatorDecimals] = withoutPeriod(odds.substr(slash + 1));
    // Both sides scaled by the same power of ten keep the quotient: 1/319.7 is 10/3197.
    numerator.append(
        denominatorDecimals > numeratorDecimals ? denominatorDecimals - numeratorDecimals : 0, '0');
    // At most one of the two appends adds zeros. "0.5/3" splits into "05" with 1 decimal and "3"
    // with 0, so the denominator becomes "30".
    denominator.append(
        numeratorDecimals > denominatorDecimals ? numeratorDecimals - denominatorDecimals : 0, '0');
    return {numerator, denominator};
}

RunSettings readRunSettings(const std::optional<std::string>& odds, const std::string& spins,
                            const std::string& days, const MachineSpec* machine) {
    OddsTexts oddsTexts;
    // Odds given by the user win over the machine's own.
    if (odds) {
        oddsTexts = splitOdds(*odds);
    } else if (machine) {
        oddsTexts = {std::to_string(machine->normalOdds.numerator),
                     std::to_string(machine->normalOdds.denominator)};
    } else {
        throw ArgumentError(named("--odds", "確率か機種（--machine）を指定してください"));
    }
    const RunInputReading reading =
        RunInputTexts{oddsTexts.numerator, oddsTexts.denominator, spins, days}.read(groupSeparator);
    if (reading.refused != StartRefusal::none) {
        throw ArgumentError(reading.refusal);
    }
    // Asked after the refusal check, because the settings count once the four texts have been
    // accepted.
    if (!recordsFitInMemory(reading.settings)) {
        throw ArgumentError(std::string(runTooLargeMessage));
    }
    return reading.settings;
}

std::uint32_t readSeed(const std::optional<std::string>& seed) {
    // Only a missing option falls back to the clock; an empty text still goes to the reader.
    if (!seed) {
        return seedFromClock();
    }
    const SeedReading reading = readReplaySeed(*seed, groupSeparator);
    if (!reading.seed) {
        throw ArgumentError(named("--seed", reading.refusal));
    }
    return *reading.seed;
}

LoadedMachine loadMachine(const std::string& presetOrFile) {
    // Presets are looked up first, so a file is considered only when no preset is found for the
    // text.
    if (const MachinePreset* preset = findMachinePreset(presetOrFile)) {
        if (!preset->spec) {
            throw ArgumentError(
                named("--machine", preset->name + "はスペックを持たないため使えません"));
        }
        return {preset->id, *preset->spec};
    }
    // With an error_code, exists returns false on a failed lookup instead of throwing, so that
    // case ends in the same refusal.
    std::error_code error;
    if (!std::filesystem::exists(presetOrFile, error)) {
        throw ArgumentError(
            named("--machine", "「" + presetOrFile + "」というプリセットもファイルもありません"));
    }
    MachineSpecReading reading = loadMachineSpecFile(presetOrFile, commandSeparators.group);
    if (!reading.spec) {
        throw ArgumentError(named("--machine", presetOrFile + ": " + reading.error));
    }
    return {presetOrFile, std::move(*reading.spec)};
}

PlayConditions readConditions(const ConditionTexts& texts) {
    BallPrice price = BallPrice::fourYen;
    // The price is compared as text: " 1 " is taken, "1.0" is refused.
    if (withoutBlanksAround(texts.yen) == "1") {
        price = BallPrice::oneYen;
    } else if (withoutBlanksAround(texts.yen) != "4") {
        throw ArgumentError(named("--yen", "貸玉は4か1（円）で指定してください"));
    }
    // Par depends on the ball price, so the price has to be settled before this line.
    const std::string par = std::to_string(parBallsPer100Yen(price));
    // 出玉 and 継続率 belong to 単純モデル and are not asked for here.
    const BalanceInputReading reading = readBalanceInputs(
        {texts.spinsPerThousandYen, texts.ballsPer100Yen.value_or(par), "0", "0", price},
        commandSeparators.group);
    if (!reading.inputs) {
        throw ArgumentError(reading.error);
    }
    const std::optional<std::int32_t> perHour = readIntegerBetweenBlanks(texts.spinsPerHour);
    // An empty optional is a text that is no integer; zero and negative numbers need the second
    // test.
    if (!perHour || *perHour <= 0) {
        throw ArgumentError(named("--per-hour", "1時間の回転数には1以上の整数を入力してください"));
    }
    PlayConditions conditions;
    conditions.spinsPerThousandYen = reading.inputs->spinsPerThousandYen;
    conditions.price = price;
    conditions.ballsPer100Yen = reading.inputs->ballsPer100Yen;
    conditions.playWithHeldBalls = texts.playWithHeldBalls;
    conditions.spinsPerHour = *perHour;
    return conditions;
}

void checkWritableTarget(const std::string& option, const std::string& path) {
    const std::filesystem::path target(path);
    std::error_code error;
    // A bare "days.csv" has no parent path, so the current folder is the one checked.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The write permission tested is the folder's, not that of a file already at the path. A query
    // that fails counts as "not a directory", which refuses a folder that cannot be looked up.
    if (path.empty() || std::filesystem::is_directory(target, error) ||
        !std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), W_OK) != 0) {
        throw ArgumentError(named(option, "「" + path + "」には書き込めません"));
    }
}

}  // namespace ruvenka::cli

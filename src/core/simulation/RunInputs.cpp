/*
 * Turns the four typed texts into RunSettings or into the Japanese message that refuses them, and
 * words the figures shown beside them. Reading goes in passes over all fields: blanks, then
 * digits, then the 32-bit range, then the rules between the values, and the first failure ends it.
 * The first three passes refuse without settings, the later ones return the settings along with
 * the message. The probability label parses its texts the same way but applies only the 32-bit
 * range. The progress text gets its time left from the remaining-time wording.
 */
#include "simulation/RunInputs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "numbers/CheckedExtended.h"
#include "numbers/NumberFormat.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

namespace {

// "1から2,147,483,647までの数を入力してください".
std::string rangeRequest(std::int64_t least, std::string_view groupSeparator) {
    // The upper bound is the same for every field, because each setting is a 32-bit integer.
    return groupedWholeNumber(least, groupSeparator) + "から" +
           groupedWholeNumber(INT32_MAX, groupSeparator) + "までの数を入力してください";
}

// "試行回数には1から2,147,483,647までの数を入力してください".
std::string rangeMessage(std::string_view caption, std::int64_t least,
                         std::string_view groupSeparator) {
    return std::string(caption) + "には" + rangeRequest(least, groupSeparator);
}

}  // namespace

RunInputReading RunInputTexts::read(std::string_view groupSeparator) const {
    struct Field {
        const std::string& text;
        std::string_view caption;
        std::int32_t RunSettings::*setting;
        // The least count the field takes.
        std::int32_t least;
    };
    // The order here is the order in which faults are reported within a pass. The member pointer
    // lets the passes below store and check a value without naming its setting.
    const Field fields[] = {
        {numerator, "分子", &RunSettings::numerator, 0},
        {denominator, "分母", &RunSettings::denominator, 1},
        {spinsPerTrial, "抽選回数", &RunSettings::spinsPerTrial, 1},
        {trialCount, "試行回数", &RunSettings::trialCount, 1},
    };
    // An empty field is reported before any unreadable one, whichever comes first.
    for (const Field& field : fields) {
        if (withoutBlanksAround(field.text).empty()) {
            return {{}, std::string(emptyFieldMessage), StartRefusal::noSettings};
        }
    }
    // All four texts are parsed before any range is checked, so an unreadable 試行回数 is reported
    // ahead of a 分子 of 3,000,000,000.
    std::int64_t values[std::size(fields)];
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::optional<std::int64_t> value =
            readGroupedInteger(fields[i].text, groupSeparator);
        if (!value) {
            return {{},
                    std::string(fields[i].caption) + "に数値として読めない文字があります",
                    StartRefusal::noSettings};
        }
        values[i] = *value;
    }
    RunSettings settings;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // Checked in 64 bits before the cast, which would turn 2,147,483,648 into a negative
        // number.
        if (values[i] < INT32_MIN || values[i] > INT32_MAX) {
            return {{},
                    rangeMessage(fields[i].caption, fields[i].least, groupSeparator),
                    StartRefusal::noSettings};
        }
        settings.*fields[i].setting = static_cast<std::int32_t>(values[i]);
    }
    // Comes before the range pass, where a 分母 of 0 would get the ordinary range message instead.
    if (settings.denominator == 0) {
        return {settings, "分母が0では当選確率を計算できません。" + rangeRequest(1, groupSeparator),
                StartRefusal::settingsRefused};
    }
    for (const Field& field : fields) {
        const std::int32_t value = settings.*field.setting;
        // A negative 試行回数 is refused after the numerator rule, once the window is cleared.
        const bool negativeTrialCount = field.setting == &RunSettings::trialCount && value < 0;
        // A 試行回数 of exactly 0 is still refused here; only values below 0 pass on to the last
        // check.
        if (value < field.least && !negativeTrialCount) {
            return {settings, rangeMessage(field.caption, field.least, groupSeparator),
                    StartRefusal::settingsRefused};
        }
    }
    // Both are known to be in range by now, so 0 of 1 passes and 5 of 5 is refused.
    if (settings.numerator >= settings.denominator) {
        return {settings, std::string(numeratorNotBelowDenominatorMessage),
                StartRefusal::settingsRefused};
    }
    if (settings.trialCount < 0) {
        return {settings, rangeMessage("試行回数", 1, groupSeparator),
                StartRefusal::negativeTrialCount};
    }
    return {settings, {}, StartRefusal::none};
}

std::string probabilityLabelText(std::string_view numeratorText, std::string_view denominatorText,
                                 const LocaleSeparators& separators) {
    const std::optional<std::int64_t> numerator =
        readGroupedInteger(numeratorText, separators.group);
    const std::optional<std::int64_t> denominator =
        readGroupedInteger(denominatorText, separators.group);
    const auto within32Bits = [](std::int64_t value) {
        return value >= INT32_MIN && value <= INT32_MAX;
    };
    if (!numerator || !denominator || !within32Bits(*numerator) || !within32Bits(*denominator)) {
        return "-";
    }
    // 10 and 3197 give 319.7. A zero in either text makes one of the two divisions a division by
    // zero, so one check after both is enough.
    const CheckedExtended spinsPerWin =
        CheckedExtended(1) / (CheckedExtended(static_cast<long double>(*numerator)) /
                              CheckedExtended(static_cast<long double>(*denominator)));
    if (spinsPerWin.failed()) {
        return "-";
    }
    return reciprocalForm(spinsPerWin.value(), separators.decimal);
}

std::string progressText(std::int64_t trialsBegun, std::int64_t trialCount, double runningSeconds,
                         std::string_view groupSeparator) {
    // The rate of the first moments is no guide to the rest of the run.
    constexpr double secondsBeforeEstimate = 2.0;
    if (trialCount <= 0) {
        return "0%";
    }
    // Multiplied before dividing, since the integer share alone would be 0 until the end. 1,419 of
    // 1,420 gives 99, not 100.
    std::string text = std::to_string(trialsBegun * 100 / trialCount) + "%";
    if (runningSeconds >= secondsBeforeEstimate && trialsBegun > 0 && trialsBegun < trialCount) {
        const double remaining = runningSeconds * static_cast<double>(trialCount - trialsBegun) /
                                 static_cast<double>(trialsBegun);
        text += "　残り" + remainingTimeText(remaining, groupSeparator);
    }
    return text;
}

// Rounds up to whole seconds before choosing the unit, so 59.2 seconds reads "約1分0秒" and never
// "約60秒". Negative times count as 0.
std::string remainingTimeText(double seconds, std::string_view groupSeparator) {
    constexpr std::int64_t minute = 60;
    constexpr std::int64_t hour = 60 * minute;
    // Past a thousand years the estimate says no more, and the count stays within 64 bits.
    const std::int64_t whole =
        static_cast<std::int64_t>(std::ceil(std::clamp(seconds, 0.0, 3.2e10)));
    if (whole < minute) {
        return "約" + std::to_string(whole) + "秒";
    }
    if (whole < hour) {
        return "約" + std::to_string(whole / minute) + "分" + std::to_string(whole % minute) + "秒";
    }
    // Rounded up once more, to whole minutes: 7,261 seconds become 122 minutes, "約2時間2分".
    const std::int64_t minutes = (whole + minute - 1) / minute;
    return "約" + groupedWholeNumber(minutes / 60, groupSeparator) + "時間" +
           std::to_string(minutes % 60) + "分";
}

std::string runEndStatus(RunEnd end, std::int32_t trialsPlayed, std::string_view groupSeparator) {
    if (end != RunEnd::stopped) {
        return {};
    }
    // With no day played there is no last day to name.
    if (trialsPlayed <= 0) {
        return "中止しました";
    }
    return "中止しました（" + groupedWholeNumber(trialsPlayed, groupSeparator) + "日目まで）";
}

}  // namespace ruvenka

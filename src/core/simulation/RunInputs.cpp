#include "simulation/RunInputs.h"

#include <optional>

#include "numbers/CheckedExtended.h"
#include "numbers/NumberFormat.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

RunInputReading RunInputTexts::read() const {
    struct Field {
        const std::string& text;
        std::string_view caption;
        std::int32_t RunSettings::*setting;
    };
    const Field fields[] = {
        {numerator, "分子", &RunSettings::numerator},
        {denominator, "分母", &RunSettings::denominator},
        {spinsPerTrial, "抽選回数", &RunSettings::spinsPerTrial},
        {trialCount, "試行回数", &RunSettings::trialCount},
    };
    // An empty field is reported before any unreadable one, whichever comes first.
    for (const Field& field : fields) {
        if (withoutBlanksAround(field.text).empty()) {
            return {{}, std::string(emptyFieldMessage), StartRefusal::unreadable};
        }
    }
    RunSettings settings;
    for (const Field& field : fields) {
        const std::optional<std::int32_t> value = readIntegerBetweenBlanks(field.text);
        if (!value) {
            return {{},
                    std::string(field.caption) + "に数値として読めない文字があります",
                    StartRefusal::unreadable};
        }
        settings.*field.setting = *value;
    }
    if (settings.numerator >= settings.denominator) {
        return {settings, std::string(numeratorNotBelowDenominatorMessage),
                StartRefusal::numeratorNotBelowDenominator};
    }
    if (settings.trialCount < 0) {
        return {settings, std::string(negativeTrialCountMessage), StartRefusal::negativeTrialCount};
    }
    return {settings, {}, StartRefusal::none};
}

std::string probabilityLabelText(std::string_view numeratorText, std::string_view denominatorText,
                                 std::string_view decimalSeparator) {
    const std::optional<std::int32_t> numerator = readIntegerBetweenBlanks(numeratorText);
    const std::optional<std::int32_t> denominator = readIntegerBetweenBlanks(denominatorText);
    if (!numerator || !denominator) {
        return "-";
    }
    const CheckedExtended spinsPerWin =
        CheckedExtended(1) / (CheckedExtended(*numerator) / CheckedExtended(*denominator));
    if (spinsPerWin.failed()) {
        return "-";
    }
    return reciprocalForm(spinsPerWin.value(), decimalSeparator);
}

std::string runEndStatus(RunEnd end, std::int32_t trialsPlayed, std::string_view groupSeparator) {
    if (end != RunEnd::stopped) {
        return {};
    }
    if (trialsPlayed <= 0) {
        return "中止しました";
    }
    return "中止しました（" + groupedWholeNumber(trialsPlayed, groupSeparator) + "日目まで）";
}

}  // namespace ruvenka

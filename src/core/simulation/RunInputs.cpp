#include "simulation/RunInputs.h"

#include "numbers/CheckedExtended.h"
#include "numbers/NumberFormat.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

bool RunInputTexts::anyEmpty() const {
    return numerator.empty() || denominator.empty() || spinsPerTrial.empty() || trialCount.empty();
}

RunSettings RunInputTexts::settings() const {
    return {textToInteger(numerator, 1), textToInteger(denominator, 1),
            textToInteger(spinsPerTrial, 1), textToInteger(trialCount, 1)};
}

std::string probabilityLabelText(std::string_view numeratorText, std::string_view denominatorText,
                                 std::string_view decimalSeparator) {
    const CheckedExtended numerator(textToInteger(numeratorText, 1));
    const CheckedExtended denominator(textToInteger(denominatorText, 1));
    const CheckedExtended spinsPerWin = CheckedExtended(1) / (numerator / denominator);
    if (spinsPerWin.failed()) {
        return "-";
    }
    return reciprocalForm(spinsPerWin.value(), decimalSeparator);
}

}  // namespace ruvenka

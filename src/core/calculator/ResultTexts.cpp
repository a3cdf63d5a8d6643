/*
 * Appends the unit to a figure formatted by twoDecimalNumber, giving the calculators one spelling
 * of each result.
 */
#include "calculator/ResultTexts.h"

#include "numbers/NumberFormat.h"

namespace ruvenka {

std::string percentText(long double percent, std::string_view decimalSeparator) {
    return twoDecimalNumber(percent, decimalSeparator) + " ％";
}

std::string countText(long double count, std::string_view decimalSeparator) {
    return twoDecimalNumber(count, decimalSeparator) + " 回";
}

}  // namespace ruvenka

#include "analysis/charts/MarkFormat.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ruvenka {

namespace {

// The value with at most `decimals` decimals, trailing zero decimals dropped, the integer part
// grouped when asked.
std::string decimalMark(long double value, int decimals, bool grouped,
                        const LocaleSeparators& separators) {
    const SignificantDigits significant = significantDigits(value);
    // Non-finite and huge values take the two-decimal number's "-" and scientific forms.
    if (!std::isfinite(value) || significant.exponent >= 18) {
        return twoDecimalNumber(value, separators.decimal);
    }
    // The significant digit of weight 10^-decimals is digits[kept - 1]; digits[kept] rounds.
    const int kept = significant.exponent + decimals + 1;
    const int available = static_cast<int>(significant.digits.size());
    std::string units = "0";
    if (kept > 0) {
        units = significant.digits.substr(0, std::min(kept, available));
        units.resize(kept, '0');
    }
    const char roundingDigit = kept >= 0 && kept < available ? significant.digits[kept] : '0';
    if (roundingDigit >= '5') {
        incrementDigits(units);
    }
    if (static_cast<int>(units.size()) <= decimals) {
        units.insert(0, decimals + 1 - units.size(), '0');
    }

    const std::size_t split = units.size() - decimals;
    std::string fraction = units.substr(split);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    // At most 18 digits before the point here, so the integer part fits 64 bits.
    const std::int64_t whole = std::stoll(units.substr(0, split));
    std::string result =
        grouped ? groupedWholeNumber(whole, separators.group) : plainWholeNumber(whole);
    if (!fraction.empty()) {
        result += separators.decimal;
        result += fraction;
    }
    const bool isZero = whole == 0 && fraction.empty();
    return (std::signbit(value) && !isZero ? "-" : "") + result;
}

}  // namespace

std::string valueMark(long double value, const LocaleSeparators& separators) {
    return decimalMark(value, 3, true, separators);
}

std::string percentMark(long double value, const LocaleSeparators& separators) {
    return decimalMark(value, 1, false, separators) + "%";
}

std::string spacedPercentMark(long double value, const LocaleSeparators& separators) {
    return decimalMark(value, 2, false, separators) + " %";
}

}  // namespace ruvenka

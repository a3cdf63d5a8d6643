#include <cfloat>
#include <cmath>

#include "calculator/Calculators.h"
#include "calculator/ResultTexts.h"
#include "numbers/CheckedExtended.h"
#include "numbers/NumberFormat.h"
#include "numbers/RealNumber.h"

namespace ruvenka {

StreakTableShape streakTableShape(long double c) {
    // Compared in floating point: a pasted c may lie far beyond the int range.
    const long double k = std::trunc(c);
    if (!(k >= 0.0L && k <= 100.0L)) {
        return {};
    }
    if (k <= 50.0L) {
        return {10, 1};
    }
    if (k <= 70.0L) {
        return {20, 1};
    }
    return {20, k <= 90.0L ? 2 : 5};
}

std::string threeSignificantDigits(long double value, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) {
        return "-";
    }
    if (std::fabs(value) < LDBL_MIN) {
        return "0";
    }
    const SignificantDigits significant = significantDigits(value);
    std::string digits = significant.digits.substr(0, 3);
    int exponent = significant.exponent;
    if (significant.digits[3] >= '5') {
        incrementDigits(digits);
        // "999" became "1000": the same digits, one place higher.
        if (digits.size() > 3) {
            digits.pop_back();
            ++exponent;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string result = std::signbit(value) ? "-" : "";
    if (exponent >= -4 && exponent <= 2) {
        if (exponent < 0) {
            return result + "0" + std::string(decimalSeparator) + std::string(-exponent - 1, '0') +
                   digits;
        }
        const std::size_t integerLength = exponent + 1;
        if (digits.size() <= integerLength) {
            return result + digits + std::string(integerLength - digits.size(), '0');
        }
        return result + digits.substr(0, integerLength) + std::string(decimalSeparator) +
               digits.substr(integerLength);
    }
    result += digits[0];
    if (digits.size() > 1) {
        result += std::string(decimalSeparator) + digits.substr(1);
    }
    return result + "E" + std::to_string(exponent);
}

namespace {

// Writes the results in the order the user sees them; false at the first failure, leaving what
// was written before it (lines of the table) in place.
bool fillKakuhenResults(std::string_view cText, std::string_view tText,
                        std::string_view decimalSeparator, KakuhenResults& results) {
    const std::optional<long double> c = readRealNumber(cText, decimalSeparator);
    if (!c) {
        return false;
    }
    const std::optional<long double> t = readRealNumber(tText, decimalSeparator);
    if (!t) {
        return false;
    }

    const CheckedExtended rate = CheckedExtended(*c) / 100.0L;
    const StreakTableShape shape = streakTableShape(*c);
    for (int i = 1; i <= shape.lines; ++i) {
        const int streak = i * shape.step;
        const CheckedExtended percent = power(rate, streak) * 100.0L;
        if (percent.failed()) {
            return false;
        }
        results.streakTable.push_back(std::to_string(streak) + "連 - " +
                                      threeSignificantDigits(percent.value(), decimalSeparator) +
                                      "%");
    }

    // The table stands beside these messages: it is written first.
    if (*c > 100.0L) {
        results.error = "エラー（確変継続確率が100％を上回っています）";
        return true;
    }
    if (*t > *c) {
        results.error = "エラー（突確確率が確変継続確率を上回っています）";
        return true;
    }

    // c lies within the extended range and at most 100 here: 100 - c cannot overflow.
    results.fallBackProbability = percentText(100.0L - *c, decimalSeparator);

    const CheckedExtended average = CheckedExtended(1.0L) / (1.0L - rate);
    if (average.failed()) {
        return false;
    }
    results.averageCount = countText(average.value(), decimalSeparator);

    // The continuation probability when totsukaku wins, which pay nothing, are not counted.
    const CheckedExtended paidRate = (CheckedExtended(*c) - *t) * 100.0L / (100.0L - *t);
    const CheckedExtended paidAverage = CheckedExtended(1.0L) / (1.0L - paidRate / 100.0L);
    if (paidAverage.failed()) {
        return false;
    }
    results.averagePaidCount = countText(paidAverage.value(), decimalSeparator);
    return true;
}

}  // namespace

KakuhenResults kakuhenContinuation(std::string_view cText, std::string_view tText,
                                   std::string_view decimalSeparator) {
    KakuhenResults results;
    if (!fillKakuhenResults(cText, tText, decimalSeparator, results)) {
        // assign(1, '-'): g++ 12 at -O3 warns falsely (-Wrestrict) on assigning the literal.
        results.fallBackProbability.assign(1, '-');
    }
    return results;
}

}  // namespace ruvenka

/*
 * Turns numbers into display text by working on decimal digit strings rather than on binary
 * fractions. significantDigits() supplies 18 digits and an exponent, the formatters cut these
 * where they need to, and incrementDigits() carries out the rounding. The grouped, reciprocal and
 * percent forms build on twoDecimalNumber(), so they share its rounding.
 */
#include "numbers/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ruvenka {

namespace {

// `number` with the leading digits after its sign (if any) grouped in threes.
std::string groupedLeadingDigits(std::string_view number, std::string_view groupSeparator) {
    const std::size_t signLength = number.starts_with('-') ? 1 : 0;
    // Without a non-digit the search gives npos, which min() turns into the end of the text.
    const std::size_t digitCount =
        std::min(number.find_first_not_of("0123456789", signLength), number.size()) - signLength;
    std::string result(number.substr(0, signLength));
    for (std::size_t i = 0; i < digitCount; ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 gets one before
        // the 2 (six left) and one before the 5 (three left).
        if (i > 0 && (digitCount - i) % 3 == 0) {
            result += groupSeparator;
        }
        result += number[signLength + i];
    }
    result += number.substr(signLength + digitCount);
    return result;
}

}  // namespace

std::string groupedWholeNumber(std::int64_t value, std::string_view groupSeparator) {
    return groupedLeadingDigits(plainWholeNumber(value), groupSeparator);
}

std::string groupedTwoDecimalNumber(long double value, std::string_view groupSeparator,
                                    std::string_view decimalSeparator) {
    const std::string number = twoDecimalNumber(value, decimalSeparator);
    // The scientific form keeps its one leading digit.
    return number.find('E') == std::string::npos ? groupedLeadingDigits(number, groupSeparator)
                                                 : number;
}

std::string plainWholeNumber(std::int64_t value) {
    return std::to_string(value);
}

SignificantDigits significantDigits(long double value) {
    // "%.17Le" gives exactly 18 correctly rounded significant digits: d.ddddddddddddddddde±x.
    char buffer[64];
    // The sign is dropped here and left to the caller. The value must be finite, because the loop
    // below runs until it meets the 'e' of the exponent.
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    SignificantDigits result;
    result.digits.reserve(18);
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            result.digits += *p;
        }
    }
    result.exponent = std::atoi(p + 1);
    return result;
}

void incrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        // A 9 becomes 0 and the carry moves one digit left; the loop runs out only when every
        // digit was 9.
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string twoDecimalNumber(long double value, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) {
        return "-";
    }
    const SignificantDigits significant = significantDigits(value);
    const std::string& digits = significant.digits;
    const std::string sign = std::signbit(value) ? "-" : "";

    // With exponent 17 the 18 digits just reach the units place; beyond that, a plain form would
    // have to invent digits.
    if (significant.exponent >= 18) {
        std::string fraction = digits.substr(1);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        std::string result = sign + digits[0];
        if (!fraction.empty()) {
            result += decimalSeparator;
            result += fraction;
        }
        return result + "E" + std::to_string(significant.exponent);
    }

    // All digits up to the third decimal, as one string of whole hundredths plus a rounding digit.
    std::string integerPart;
    std::string fraction;
    if (significant.exponent >= 0) {
        integerPart = digits.substr(0, significant.exponent + 1);
        fraction = digits.substr(significant.exponent + 1);
    } else {
        integerPart = "0";
        // Restores the zeros between the point and the first digit: 0.05 has exponent -2, so one
        // zero goes in front and the fraction starts "050".
        fraction = std::string(-significant.exponent - 1, '0') + digits;
    }
    // Cuts or pads to exactly three decimals; at exponent 17 the fraction is empty and becomes
    // "000".
    fraction.resize(3, '0');
    std::string hundredths = integerPart + fraction.substr(0, 2);
    // Rounds the magnitude, so negative halves move away from zero. 100.125 gives "10012" and a 5,
    // hence "10013".
    if (fraction[2] >= '5') {
        incrementDigits(hundredths);
    }
    // Tested after rounding, so that -0.004 prints as "0.00" without a sign.
    const bool isZero = hundredths.find_first_not_of('0') == std::string::npos;
    // Counted from the end because a carry may have lengthened the string: 9.995 goes from "999"
    // to "1000" and prints as "10.00".
    const std::size_t split = hundredths.size() - 2;
    return (isZero ? "" : sign) + hundredths.substr(0, split) + std::string(decimalSeparator) +
           hundredths.substr(split);
}

std::string reciprocalForm(long double value, std::string_view decimalSeparator) {
    return "1/" + twoDecimalNumber(value, decimalSeparator);
}

std::string shareAsPercent(long double share, std::string_view decimalSeparator) {
    const long double percent = share * 100.0L;
    // The product is tested, not the share, so an overflow in the multiplication gives "-" as
    // well.
    return std::isfinite(percent) ? twoDecimalNumber(percent, decimalSeparator) + "%" : "-";
}

std::string powerOfTenForm(long double log10Value, std::string_view decimalSeparator) {
    // floor() keeps the fraction non-negative for negative logarithms too: -2.3 splits into -3 and
    // 0.7.
    long double exponent = std::floor(log10Value);
    // The mantissa from the logarithm's fraction: 1 <= m < 10, up to its last bits.
    SignificantDigits mantissa = significantDigits(std::pow(10.0L, log10Value - exponent));
    std::string digits = mantissa.digits.substr(0, 3);
    if (mantissa.digits[3] >= '5') {
        incrementDigits(digits);
    }
    // Normally adds 0; it adds 1 when the power came out as 10 after rounding.
    exponent += static_cast<long double>(mantissa.exponent);
    if (digits.size() > 3) {  // 9.995 became 10.0
        digits.pop_back();
        exponent += 1;
    }
    char exponentText[32];
    std::snprintf(exponentText, sizeof exponentText, "%.0Lf", exponent);
    return digits.substr(0, 1) + std::string(decimalSeparator) + digits.substr(1) + "×10^" +
           exponentText;
}

}  // namespace ruvenka

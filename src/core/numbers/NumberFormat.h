#pragma once
// The program's fixed number formats. Separators come from the user's locale and are passed in,
// so nothing here depends on the C locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace ruvenka {

// The user's locale's separators, read once by the windows and passed to every formatter.
struct LocaleSeparators {
    std::string group = ",";
    std::string decimal = ".";
};

// 365000 -> "365,000" with groupSeparator ",".
std::string groupedWholeNumber(std::int64_t value, std::string_view groupSeparator);

// 365000 -> "365000".
std::string plainWholeNumber(std::int64_t value);

// The value taken to 18 significant digits (to nearest), then rounded half-up at the second
// decimal: 100.125 -> "100.13". Zero is never signed. From 1E18 on, the scientific form
// "1.20095990063213227E18" (at most 18 digits, trailing zeros dropped). A value that is not
// finite gives "-", the program's mark for a figure that cannot be shown.
std::string twoDecimalNumber(long double value, std::string_view decimalSeparator);

// twoDecimalNumber() with its whole part grouped: 2288.4 -> "2,288.40".
std::string groupedTwoDecimalNumber(long double value, std::string_view groupSeparator,
                                    std::string_view decimalSeparator);

// "1/" followed by the two-decimal number: 99 -> "1/99.00".
std::string reciprocalForm(long double value, std::string_view decimalSeparator);

// A positive number given by its decimal logarithm, in three significant digits and a power of
// ten: 3.6565e1363 -> "3.66×10^1363". The logarithm may lie far beyond the extended type's range.
std::string powerOfTenForm(long double log10Value, std::string_view decimalSeparator);

// A share of 1 as a two-decimal percentage: 0.523 -> "52.30%". A share that is not finite gives
// "-".
std::string shareAsPercent(long double share, std::string_view decimalSeparator);

// The 18 significant decimal digits of |value| rounded to nearest, and the decimal exponent of
// the first one: 100.125 -> {"100125000000000000", 2}. Shared by the fixed-digit formats.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};
SignificantDigits significantDigits(long double value);

// Adds one unit in the last place of a string of decimal digits; a carry out of the first digit
// prepends "1" ("999" -> "1000").
void incrementDigits(std::string& digits);

}  // namespace ruvenka

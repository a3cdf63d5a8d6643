#include "numbers/RealNumber.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "numbers/FullWidthDigits.h"

namespace ruvenka {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

}  // namespace

std::optional<long double> readRealNumber(std::string_view fieldText,
                                          std::string_view decimalSeparator) {
    const std::string asciiText = withAsciiDigits(fieldText);
    const std::string_view text = asciiText;
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
    };
    const auto takeDigits = [&](std::string& out) {
        while (i < text.size() && isDigit(text[i])) {
            out += text[i++];
        }
    };

    // The text is checked here and rebuilt in the C form ("-0.5e3") for the conversion, so the
    // conversion never sees the locale's separator nor anything it would read on its own
    // ("inf", "0x1p3").
    std::string number;
    skipSpaces();
    if (i < text.size() && isSign(text[i])) {
        number += text[i++];
    }
    std::string integerDigits;
    takeDigits(integerDigits);
    bool hasSeparator = false;
    std::string fractionDigits;
    if (!decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
        hasSeparator = true;
        i += decimalSeparator.size();
        takeDigits(fractionDigits);
    }
    if (integerDigits.empty() && !hasSeparator) {
        return std::nullopt;
    }
    // A leading 0 makes the separator alone, "5." and ".5" ordinary C numbers.
    number += "0" + integerDigits + "." + fractionDigits;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        number += text[i++];
        if (i < text.size() && isSign(text[i])) {
            number += text[i++];
        }
        std::string exponentDigits;
        takeDigits(exponentDigits);
        if (exponentDigits.empty()) {
            return std::nullopt;
        }
        number += exponentDigits;
    }
    skipSpaces();
    if (i != text.size()) {
        return std::nullopt;
    }

    // The windows set LC_NUMERIC, but a test or a library may not have: convert in the C locale
    // explicitly. strtold rounds correctly and underflows to a tiny value or zero.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const long double value = strtold_l(number.c_str(), nullptr, cLocale);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace ruvenka

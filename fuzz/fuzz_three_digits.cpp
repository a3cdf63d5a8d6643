// threeSignificantDigits (the streak table's percentages) read back: at most three significant
// digits, within half a unit of the third (after the value's own 18-digit rounding), positional
// exactly from 0.0001 up to below 1000, "0" below the smallest normal value, "-" for a value that
// is not finite.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "calculator/Calculators.h"

using namespace ruvenka;
using namespace ruvenka::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    const FormattedValue formatted =
        formattedValue(input, [](long double value, std::string_view separator) {
            return threeSignificantDigits(value, separator);
        });
    if (!finiteOrDash(formatted)) {
        return 0;
    }
    const auto& [separatorChoice, separator, value, text, where] = formatted;
    const long double magnitude = std::fabs(value);
    if (magnitude < LDBL_MIN) {
        if (text != "0") {
            fail("zero and values below the smallest normal are 0", where);
        }
        return 0;
    }

    // Positional: digits with no leading zero before the separator and no trailing zero after
    // it; scientific: one digit, the others after the separator, and an exponent.
    static const SeparatorRegexes positional([](const std::string& separator) {
        return "-?(0" + separator + "0*[1-9][0-9]*|[1-9][0-9]*(" + separator + "[0-9]*[1-9])?)";
    });
    static const SeparatorRegexes scientific([](const std::string& separator) {
        return "-?[1-9](" + separator + "[0-9]*[1-9])?E-?[1-9][0-9]*";
    });
    const bool isPositional = positional.matches(text, separatorChoice);
    if (!isPositional && !scientific.matches(text, separatorChoice)) {
        fail("the text has one of the two forms", where);
    }
    std::string mantissa = text.substr(0, text.find('E'));
    mantissa.erase(0, mantissa.find_first_not_of("-0"));
    if (const std::size_t at = mantissa.find(separator); at != std::string::npos) {
        mantissa.erase(at, separator.size());
    }
    mantissa.erase(0, mantissa.find_first_not_of('0'));
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.size() > 3) {
        fail("at most three significant digits", where);
    }

    const ReadBack back = readBack(text, separator);
    const long double positionalMagnitude = std::fabs(back.mantissa);
    if (isPositional ? !(positionalMagnitude >= 0.0001L && positionalMagnitude < 1000.0L)
                     : back.exponent > -5 && back.exponent < 3) {
        fail("positional exactly from 0.0001 up to below 1000", where);
    }
    // Half a unit of the third significant digit of the value, plus the 18-digit rounding and
    // the reading back.
    const long double thirdDigit = std::pow(10.0L, std::floor(std::log10(magnitude)) - 2);
    if (!back.within(value, 0.5L * thirdDigit * (1 + 1e-12L) + magnitude * 6e-18L)) {
        fail("the text reads back within half a unit of the third digit", where);
    }
    if (text.starts_with("-") != (value < 0)) {
        fail("a sign exactly on a negative value", where);
    }
    return 0;
}

// twoDecimalNumber read back: below 10^18 exactly two decimals within half a hundredth (after the
// value's own 18-digit rounding), no sign on a zero; from there on the scientific form, within
// half a unit of its 18th digit; "-" for a value that is not finite.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "numbers/NumberFormat.h"

using namespace ruvenka;
using namespace ruvenka::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    const FormattedValue formatted =
        formattedValue(input, [](long double value, std::string_view separator) {
            return twoDecimalNumber(value, separator);
        });
    if (!finiteOrDash(formatted)) {
        return 0;
    }
    const auto& [separatorChoice, separator, value, text, where] = formatted;

    static const SeparatorRegexes positional(
        [](const std::string& separator) { return "-?(0|[1-9][0-9]*)" + separator + "[0-9]{2}"; });
    static const SeparatorRegexes scientific([](const std::string& separator) {
        return "-?[1-9](" + separator + "[0-9]*[1-9])?E[1-9][0-9]*";
    });

    const long double magnitude = std::fabs(value);
    const ReadBack back = readBack(text, separator);
    const bool negativeText = text.starts_with("-");
    if (positional.matches(text, separatorChoice)) {
        if (magnitude >= 1e18L) {
            fail("from 10^18 on the form is scientific", where);
        }
        // Half a hundredth, the 18-digit rounding before it, and reading the text back.
        if (!back.within(value, 0.005L * (1 + 1e-12L) + magnitude * 6e-18L)) {
            fail("the text reads back within half a hundredth", where);
        }
        if (negativeText != (back.mantissa != 0 && value < 0)) {
            fail("a sign exactly on a negative value that does not round to zero", where);
        }
        return 0;
    }
    if (scientific.matches(text, separatorChoice)) {
        const std::size_t digits =
            text.find('E') - (negativeText ? 1 : 0) -
            (text.find(separator) == std::string::npos ? 0 : separator.size());
        // 999999999999999999.5 is the least value whose 18 digits round up to 10^18.
        if (magnitude < 999999999999999999.0L || back.exponent < 18) {
            fail("below 10^18 the form is positional", where);
        }
        if (digits > 18) {
            fail("at most 18 digits", where);
        }
        if (!back.within(value, magnitude * 6e-18L)) {
            fail("the text reads back within half a unit of its 18th digit", where);
        }
        if (negativeText != (value < 0)) {
            fail("a sign exactly on a negative value", where);
        }
        return 0;
    }
    fail("the text has one of the two forms", where);
}

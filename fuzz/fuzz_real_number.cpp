// readRealNumber against the rules. A real number is accepted exactly when the grammar (a regular
// expression here) accepts the text and its value lies within the extended range, and its value
// agrees with one worked out from the digits without strtold. Full-width digits and the
// full-width period count as their ASCII forms.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "numbers/RealNumber.h"

using namespace ruvenka;
using namespace ruvenka::fuzz;

namespace {

bool matchesRealGrammar(std::string_view text, std::uint8_t separatorChoice) {
    static const SeparatorRegexes grammar([](const std::string& separator) {
        return " *[+-]?([0-9]+(" + separator + "[0-9]*)?|" + separator +
               "[0-9]*)([eE][+-]?[0-9]+)? *";
    });
    return grammar.matches(text, separatorChoice);
}

// The value of a text the grammar accepts, as digits d.ddd (at most 19 of them, exact in 64
// bits) times ten to `exponent`; zero when every digit is zero.
struct DecimalValue {
    bool negative = false;
    bool zero = true;
    long double mantissa = 0;  // the first 19 significant digits as an integer
    int mantissaDigits = 0;
    long long exponent = 0;  // of the first significant digit
};

DecimalValue decimalValue(std::string_view text, std::string_view separator) {
    DecimalValue value;
    std::size_t i = text.find_first_not_of(' ');
    if (text[i] == '+' || text[i] == '-') {
        value.negative = text[i++] == '-';
    }
    long long digitsBeforePoint = 0;
    long long position = 0;  // of the next digit, counted from the first
    long long firstSignificant = -1;
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        if (text.substr(i).starts_with(separator)) {
            afterPoint = true;
            i += separator.size() - 1;
            continue;
        }
        const char c = text[i];
        if (c < '0' || c > '9') {
            break;
        }
        if (!afterPoint) {
            ++digitsBeforePoint;
        }
        if (firstSignificant < 0 && c != '0') {
            firstSignificant = position;
        }
        if (firstSignificant >= 0 && value.mantissaDigits < 19) {
            value.mantissa = value.mantissa * 10 + (c - '0');
            ++value.mantissaDigits;
        }
        ++position;
    }
    long long written = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = text[i] == '-';
        if (text[i] == '+' || text[i] == '-') {
            ++i;
        }
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Beyond a billion the value is far outside the range either way.
            written = std::min(written * 10 + (text[i] - '0'), 1'000'000'000LL);
        }
        written = negativeExponent ? -written : written;
    }
    if (firstSignificant >= 0) {
        value.zero = false;
        value.exponent = written + digitsBeforePoint - firstSignificant - 1;
    }
    return value;
}

void checkRealNumber(std::string_view fieldText, std::uint8_t separatorChoice) {
    const std::string_view separator = separatorFor(separatorChoice);
    const std::optional<long double> actual = readRealNumber(fieldText, separator);
    const std::string where = "text " + quoted(fieldText) + ", separator " + quoted(separator);
    const std::string text = asciiForms(fieldText);
    if (!matchesRealGrammar(text, separatorChoice)) {
        if (actual) {
            fail("no real number outside the grammar", where + " read as " + shown(*actual));
        }
        return;
    }
    const DecimalValue expected = decimalValue(text, separator);
    if (expected.zero) {
        if (!actual || *actual != 0.0L) {
            fail("zero digits read as zero", where);
        }
        return;
    }
    // The mantissa as d.ddd: the largest extended value is 1.18973149535723176502e4932.
    const long double leading = expected.mantissa / std::pow(10.0L, expected.mantissaDigits - 1);
    const bool beyondRange =
        expected.exponent > 4932 || (expected.exponent == 4932 && leading > 1.189732L);
    const bool withinRange =
        expected.exponent < 4932 || (expected.exponent == 4932 && leading < 1.189731L);
    if (beyondRange && actual) {
        fail("a value beyond the extended range fails", where + " read as " + shown(*actual));
    }
    if (withinRange && !actual) {
        fail("a value within the extended range is read", where);
    }
    if (!actual || *actual == 0.0L) {
        // Only an underflow may give zero.
        if (actual && expected.exponent >= -4931) {
            fail("a normal value does not read as zero", where);
        }
        return;
    }
    if (std::signbit(*actual) != expected.negative) {
        fail("the sign is kept", where + " read as " + shown(*actual));
    }
    const long double magnitude = std::fabs(*actual);
    if (expected.exponent < -4931) {
        // Below the normal range the value is a multiple of the smallest subnormal.
        if (magnitude > 2 * std::pow(10.0L, expected.exponent + 1) + LDBL_TRUE_MIN) {
            fail("an underflow gives a tiny value", where + " read as " + shown(*actual));
        }
        return;
    }
    // 19 digits and one correctly rounded conversion leave far less than 1e-16 of difference.
    const long double approximate = leading * std::pow(10.0L, expected.exponent);
    if (std::fabs(magnitude - approximate) > approximate * 1e-16L) {
        fail("the value agrees with the digits",
             where + ": expected about " + shown(approximate) + ", got " + shown(*actual));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    const std::uint8_t separatorChoice = input.byte();
    const std::string_view text = input.rest();
    checkRealNumber(text, separatorChoice);
    return 0;
}

#pragma once
// Reading the calculator's input fields and forming whole powers. Pasted text reaches the fields
// unfiltered, so every reading can fail; a failure is an empty optional, never a default.

#include <cstdint>
#include <optional>
#include <string_view>

#include "numbers/CheckedExtended.h"

namespace ruvenka {

// Optional leading spaces, an optional sign, digits with at most one decimal separator, an
// optional exponent ("E" or "e", an optional sign, digits), optional trailing spaces. The
// separator alone reads 0, "5." 5 and ".5" 0.5. A value beyond the extended range fails; one
// below it underflows silently to a tiny value or zero. Full-width digits and the full-width
// period count as their ASCII forms, so "．" is the separator where the separator is ".".
std::optional<long double> readRealNumber(std::string_view text, std::string_view decimalSeparator);

// Optional leading spaces, an optional sign and digits within the signed 32-bit range.
std::optional<std::int32_t> readWholeNumber(std::string_view text);

// base to the power exponent by repeated squaring; a negative exponent gives 1 divided by the
// positive power, so 0 to a negative power is a division by zero. 0 to the power 0 is 1. The
// exponent is 64 bits wide so that a sum of two field values needs no splitting.
CheckedExtended power(CheckedExtended base, std::int64_t exponent);

}  // namespace ruvenka

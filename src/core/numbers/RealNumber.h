#pragma once
// Reading a real number from a field's text. Pasted text reaches the fields unfiltered, so the
// reading can fail; a failure is an empty optional, never a default.

#include <optional>
#include <string_view>

namespace ruvenka {

// Optional leading spaces, an optional sign, digits with at most one decimal separator, an
// optional exponent ("E" or "e", an optional sign, digits), optional trailing spaces. The
// separator alone reads 0, "5." 5 and ".5" 0.5. A value beyond the extended range fails; one
// below it underflows silently to a tiny value or zero. Full-width digits and the full-width
// period count as their ASCII forms, so "．" is the separator where the separator is ".".
std::optional<long double> readRealNumber(std::string_view text, std::string_view decimalSeparator);

}  // namespace ruvenka

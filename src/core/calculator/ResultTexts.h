#pragma once
// The calculators' result texts: every figure is a two-decimal number followed by its unit.

#include <string>
#include <string_view>

namespace ruvenka {

// A percentage: "63.40 ％" (a space and the full-width percent sign).
std::string percentText(long double percent, std::string_view decimalSeparator);

// A count of wins: "2.73 回".
std::string countText(long double count, std::string_view decimalSeparator);

}  // namespace ruvenka

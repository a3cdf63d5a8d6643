#pragma once
// The charts' mark formats. Digits are taken to 18 significant digits first and then rounded
// half-up at the last decimal shown, as the program's two-decimal number is; trailing zero
// decimals are dropped, and a value that rounds to zero has no sign.

#include <string>

#include "numbers/NumberFormat.h"

namespace ruvenka {

// "#,##0.###": grouped in threes, at most three decimals (1234 -> "1,234", 0.5 -> "0.5").
std::string valueMark(long double value, const LocaleSeparators& separators);

// "##0.#%": the value is already a percentage (33.333 -> "33.3%", 100 -> "100%").
std::string percentMark(long double value, const LocaleSeparators& separators);

// "##0.## %": the value is already a percentage (12.5 -> "12.5 %", 0 -> "0 %").
std::string spacedPercentMark(long double value, const LocaleSeparators& separators);

}  // namespace ruvenka

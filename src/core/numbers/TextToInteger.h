#pragma once
// Reading a field's text as a whole number: a signed 32-bit count as the windows' fields hold it,
// with or without the blanks around it, and an unsigned 32-bit value such as a generator state.
// Pasted text reaches the fields unfiltered, so a reading can fail: nothing, or the caller's
// default where the caller names one.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ruvenka {

// Reads optional leading spaces, an optional sign and decimal digits within the signed 32-bit
// range; nothing for any other text, the empty text included. Full-width digits, as an input
// method commits them, count as their ASCII forms.
std::optional<std::int32_t> readInteger(std::string_view text);

// The text without the blanks around it: ASCII and ideographic spaces (U+3000).
std::string_view withoutBlanksAround(std::string_view text);

// readInteger for a field whose blanks around the number do not count.
std::optional<std::int32_t> readIntegerBetweenBlanks(std::string_view text);

// readIntegerBetweenBlanks for a value of 0 to 4294967295, such as a generator state: nothing
// for a negative number or one past 32 bits.
std::optional<std::uint32_t> readUnsignedBetweenBlanks(std::string_view text);

// A whole number between blanks with its digits plain or grouped in threes by `groupSeparator`,
// as the program writes its figures ("1,000", "-12,345,678"): a separator out of place ("1,00",
// ",100", "1,,000") makes the text no number. Full-width digits count as their ASCII forms. A
// magnitude past 18 digits reads as the largest 64-bit value of its sign, which lies outside the
// range of every field, so that the caller can say the number is too large rather than unreadable.
std::optional<std::int64_t> readGroupedInteger(std::string_view text,
                                               std::string_view groupSeparator);

// readInteger, with defaultValue for a text that is no number.
std::int32_t textToInteger(std::string_view text, std::int32_t defaultValue);

}  // namespace ruvenka

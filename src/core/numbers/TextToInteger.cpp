/*
 * Parses field text into 32-bit integers through one bounded reader, and into 64-bit integers
 * through a second reader that accepts digit groups. Both work on a copy with full-width digits
 * turned to ASCII and report unreadable text as an empty optional. The bounded reader skips
 * leading spaces but refuses trailing ones, so the between-blanks variants trim both ends first.
 * Its 64-bit result leaves each caller to check its own range before narrowing.
 */
#include "numbers/TextToInteger.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "numbers/FullWidthDigits.h"

namespace ruvenka {

namespace {

constexpr std::string_view ideographicSpace = "\xE3\x80\x80";

// Drops one blank at the front or the back of `text`; false when there is none.
bool dropBlank(std::string_view& text, bool front) {
    for (const std::string_view blank : {std::string_view(" "), ideographicSpace}) {
        // The ideographic space is three bytes in UTF-8; cutting by blank.size() removes it whole.
        if (front ? text.starts_with(blank) : text.ends_with(blank)) {
            text = front ? text.substr(blank.size()) : text.substr(0, text.size() - blank.size());
            return true;
        }
    }
    return false;
}

// Optional leading spaces, an optional sign and decimal digits whose value is at most `limit`;
// nothing for any other text, the empty text included.
std::optional<std::int64_t> readSignedWithin(std::string_view fieldText, std::int64_t limit) {
    const std::string ascii = withAsciiDigits(fieldText);
    const std::string_view text = ascii;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Stops as soon as the magnitude passes the limit, however many digits follow.
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // This cannot overflow: the magnitude is at most `limit` here, and no caller passes more
        // than 2^32 - 1.
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<std::int32_t> readInteger(std::string_view fieldText) {
    // The magnitude may reach 2^31 for a negative number only.
    const std::optional<std::int64_t> value = readSignedWithin(fieldText, std::int64_t{1} << 31);
    if (!value || *value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// The result is a view into the caller's characters and lives only as long as they do. Text of
// blanks alone becomes empty.
std::string_view withoutBlanksAround(std::string_view text) {
    while (dropBlank(text, true)) {
    }
    while (dropBlank(text, false)) {
    }
    return text;
}

std::optional<std::int32_t> readIntegerBetweenBlanks(std::string_view text) {
    return readInteger(withoutBlanksAround(text));
}

std::optional<std::uint32_t> readUnsignedBetweenBlanks(std::string_view text) {
    const std::optional<std::int64_t> value =
        readSignedWithin(withoutBlanksAround(text), UINT32_MAX);
    // The limit has already bounded the top, so only the sign is left to test; "-0" reads as 0 and
    // passes.
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::int64_t> readGroupedInteger(std::string_view text,
                                               std::string_view groupSeparator) {
    const std::string ascii = withAsciiDigits(withoutBlanksAround(text));
    std::string_view rest = ascii;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // The digits without their separators; each group after the first holds exactly three.
    std::string digits;
    const bool grouped = !groupSeparator.empty() && rest.find(groupSeparator) != rest.npos;
    // The first pass runs even when nothing is left, so that empty text or a lone sign reaches the
    // empty-group test. For "1,234" it takes "1" and leaves ",234"; the second pass drops the
    // comma and takes "234".
    for (bool firstGroup = true; firstGroup || !rest.empty(); firstGroup = false) {
        if (!firstGroup && !rest.starts_with(groupSeparator)) {
            return std::nullopt;
        }
        rest.remove_prefix(firstGroup ? 0 : groupSeparator.size());
        const std::size_t end =
            grouped ? std::min(rest.find(groupSeparator), rest.size()) : rest.size();
        const std::string_view group = rest.substr(0, end);
        // A trailing separator, as in "1,", leaves an empty last group and is refused here.
        // Ungrouped digits form one group of any length.
        if (group.empty() ||
            (grouped && (group.size() > 3 || (!firstGroup && group.size() != 3)))) {
            return std::nullopt;
        }
        for (const char c : group) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
        }
        digits += group;
        rest.remove_prefix(end);
    }
    // Leading zeros do not count towards the 18 digits. For "000" the search finds nothing,
    // `significant` is empty and the result is 0.
    const std::size_t firstSignificant = std::min(digits.find_first_not_of('0'), digits.size());
    const std::string_view significant = std::string_view(digits).substr(firstSignificant);
    // Eighteen digits stay below 10^18, which fits in 64 bits, so the loop below needs no overflow
    // check.
    if (significant.size() > 18) {
        return negative ? INT64_MIN : INT64_MAX;
    }
    std::int64_t magnitude = 0;
    for (const char c : significant) {
        magnitude = magnitude * 10 + (c - '0');
    }
    return negative ? -magnitude : magnitude;
}

std::int32_t textToInteger(std::string_view text, std::int32_t defaultValue) {
    return readInteger(text).value_or(defaultValue);
}

}  // namespace ruvenka

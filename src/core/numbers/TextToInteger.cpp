#include "numbers/TextToInteger.h"

#include <string>

#include "numbers/FullWidthDigits.h"

namespace ruvenka {

namespace {

constexpr std::string_view ideographicSpace = "\xE3\x80\x80";

// Drops one blank at the front or the back of `text`; false when there is none.
bool dropBlank(std::string_view& text, bool front) {
    for (const std::string_view blank : {std::string_view(" "), ideographicSpace}) {
        if (front ? text.starts_with(blank) : text.ends_with(blank)) {
            text = front ? text.substr(blank.size()) : text.substr(0, text.size() - blank.size());
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::int32_t> readInteger(std::string_view fieldText) {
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
    // The magnitude may reach 2^31 for a negative number; stop as soon as it passes that.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (!negative && magnitude == limit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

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

std::int32_t textToInteger(std::string_view text, std::int32_t defaultValue) {
    return readInteger(text).value_or(defaultValue);
}

}  // namespace ruvenka

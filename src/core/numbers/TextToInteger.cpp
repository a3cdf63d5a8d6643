#include "numbers/TextToInteger.h"

namespace ruvenka {

std::int32_t textToInteger(std::string_view text, std::int32_t defaultValue) {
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
        return defaultValue;
    }
    // The magnitude may reach 2^31 for a negative number; stop as soon as it passes that.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return defaultValue;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return defaultValue;
        }
    }
    if (!negative && magnitude == limit) {
        return defaultValue;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace ruvenka

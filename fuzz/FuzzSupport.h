#pragma once
// Shared pieces of the fuzz targets: reading structured values from the fuzzer's bytes, the
// reference readers the targets compare the program against, and the failure report. The
// references are written independently of the code under test (regular expressions and the C
// library), so that a fault has to be made twice to pass unseen.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace ruvenka::fuzz {

// Ends the run with the broken property and the values involved; libFuzzer keeps the input.
[[noreturn]] inline void fail(const std::string& property, const std::string& details) {
    std::fprintf(stderr, "\nProperty broken: %s\n%s\n", property.c_str(), details.c_str());
    std::abort();
}

// Shows a text with its bytes escaped, so that spaces, NULs and separators are visible.
inline std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    return out + "\"";
}

inline std::string shown(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return buffer;
}

// Takes values from the front of the input; past its end every read gives zeros.
class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

    // `count` bytes, little-endian.
    std::uint64_t bits(int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            value |= std::uint64_t{byte()} << (8 * i);
        }
        return value;
    }

    // A value in [low, high], from as few bytes as the range needs.
    std::int64_t inRange(std::int64_t low, std::int64_t high) {
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        const int count = span <= 0x100 ? 1 : span <= 0x10000 ? 2 : 4;
        return low + static_cast<std::int64_t>(bits(count) % span);
    }

    // A length byte, then up to maxLength bytes of text.
    std::string text(std::size_t maxLength) {
        const std::size_t length =
            std::min<std::size_t>(byte() % (maxLength + 1), size_ - position_);
        std::string out(reinterpret_cast<const char*>(data_ + position_), length);
        position_ += length;
        return out;
    }

    std::string_view rest() {
        std::string_view out(reinterpret_cast<const char*>(data_ + position_), size_ - position_);
        position_ = size_;
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// The decimal separators the windows may be handed by a locale: the period, the comma and a
// two-byte one, so that no reader may assume a single byte.
inline std::string_view separatorFor(std::uint8_t choice) {
    static constexpr std::string_view separators[] = {".", ",", "\xd9\xab"};
    return separators[choice % 3];
}

// An extended value: either any valid 80-bit encoding (a sign and exponent word, and the 63
// fraction bits of the significand, whose integer bit follows from the exponent) or a decimal text
// read by strtold, so that the fuzzer can reach decimal ties such as 100.125 as well.
inline long double fuzzedValue(ByteReader& input) {
    if (input.byte() % 2 == 1) {
        const std::string text = input.text(40);
        return std::strtold(text.c_str(), nullptr);
    }
    std::uint64_t significand = input.bits(8) & ~(std::uint64_t{1} << 63);
    const auto signAndExponent = static_cast<std::uint16_t>(input.bits(2));
    if ((signAndExponent & 0x7fff) != 0) {
        significand |= std::uint64_t{1} << 63;
    }
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A fuzzed value written by a number format with a fuzzed separator, and how a report shows it.
struct FormattedValue {
    std::uint8_t separatorChoice;
    std::string_view separator;
    long double value;
    std::string text;
    std::string where;
};

template <class Format>
FormattedValue formattedValue(ByteReader& input, Format format) {
    FormattedValue formatted;
    formatted.separatorChoice = input.byte();
    formatted.separator = separatorFor(formatted.separatorChoice);
    formatted.value = fuzzedValue(input);
    formatted.text = format(formatted.value, formatted.separator);
    formatted.where = "value " + shown(formatted.value) + ", separator " +
                      quoted(formatted.separator) + ": " + quoted(formatted.text);
    return formatted;
}

// Both formats write "-" for a value that is not finite. True when the value is finite, so that
// the target goes on to check the number.
inline bool finiteOrDash(const FormattedValue& formatted) {
    if (std::isfinite(formatted.value)) {
        return true;
    }
    if (formatted.text != "-") {
        fail("a value that is not finite is written -", formatted.where);
    }
    return false;
}

// The text with each full-width digit and the full-width period in its ASCII form.
inline std::string asciiForms(std::string_view text) {
    static const std::regex fullWidth("\xEF\xBC[\x8E\x90-\x99]");
    std::string out;
    auto from = text.begin();
    for (std::cregex_iterator it(text.begin(), text.end(), fullWidth), end; it != end; ++it) {
        out.append(from, (*it)[0].first);
        const int last = static_cast<unsigned char>((*it)[0].first[2]);
        out += last == 0x8E ? '.' : static_cast<char>('0' + last - 0x90);
        from = (*it)[0].second;
    }
    return out.append(from, text.end());
}

// A whole number as the windows read one: optional leading spaces, an optional sign, decimal
// digits (full-width ones in their ASCII form), within the signed 32-bit range; anything else is
// nothing.
inline std::optional<std::int32_t> referenceWholeNumber(std::string_view text) {
    const std::string copy = asciiForms(text);
    static const std::regex grammar(" *[+-]?[0-9]+");
    if (!std::regex_match(copy, grammar)) {
        return std::nullopt;
    }
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// A regular expression matching `separator` literally.
inline std::string escapedForRegex(std::string_view separator) {
    std::string out;
    for (const char c : separator) {
        if (std::strchr(".^$|()[]{}*+?\\", c) != nullptr) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// One compiled expression per separator of separatorFor, made from the separator's escaped form.
class SeparatorRegexes {
  public:
    explicit SeparatorRegexes(std::string (*pattern)(const std::string& separator)) {
        for (std::uint8_t i = 0; i < 3; ++i) {
            regexes_[i] = std::regex(pattern(escapedForRegex(separatorFor(i))));
        }
    }
    bool matches(std::string_view text, std::uint8_t separatorChoice) const {
        return std::regex_match(text.begin(), text.end(), regexes_[separatorChoice % 3]);
    }

  private:
    std::regex regexes_[3];
};

// A formatter's text read back as mantissa times ten to the exponent (0 without "E"), so that
// a value rounded up beyond the largest extended value can still be compared.
struct ReadBack {
    long double mantissa = 0;
    int exponent = 0;

    // Whether the text's value lies within `bound` of `value`, compared at the text's scale.
    bool within(long double value, long double bound) const {
        const long double scale = std::pow(10.0L, exponent);
        return std::fabs(mantissa - value / scale) <= bound / scale;
    }
};

inline ReadBack readBack(std::string text, std::string_view separator) {
    ReadBack back;
    if (const std::size_t at = text.find('E'); at != std::string::npos) {
        back.exponent = std::stoi(text.substr(at + 1));
        text.erase(at);
    }
    if (const std::size_t at = text.find(separator); at != std::string::npos) {
        text.replace(at, separator.size(), ".");
    }
    back.mantissa = std::strtold(text.c_str(), nullptr);
    return back;
}

}  // namespace ruvenka::fuzz

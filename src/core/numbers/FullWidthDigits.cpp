#include "numbers/FullWidthDigits.h"

namespace ruvenka {

std::string withAsciiDigits(std::string_view text) {
    // U+FF0E is EF BC 8E in UTF-8 and U+FF10..U+FF19 are EF BC 90..99: the same lead bytes, and
    // the last byte's distance from 0x90 is the digit.
    constexpr std::string_view lead = "\xEF\xBC";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, 2) == lead && i + 2 < text.size()) {
            const auto last = static_cast<unsigned char>(text[i + 2]);
            const bool digit = last >= 0x90 && last <= 0x99;
            if (digit || last == 0x8E) {
                out += digit ? static_cast<char>('0' + (last - 0x90)) : '.';
                i += 3;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace ruvenka

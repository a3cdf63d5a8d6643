#pragma once
// A Japanese input method, or text copied from a Japanese page, brings full-width digits
// ("２０００") and the full-width period ("．"). The number fields take them as the ASCII
// characters they stand for.

#include <string>
#include <string_view>

namespace ruvenka {

// `text` with each full-width digit U+FF10..U+FF19 and the full-width period U+FF0E replaced by
// its ASCII form; every other byte is kept as it is.
std::string withAsciiDigits(std::string_view text);

}  // namespace ruvenka

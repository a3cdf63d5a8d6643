#pragma once
// Number helpers shared by every window: reading a field's text as a count, writing counts and
// quotients in the program's fixed formats, and 80-bit arithmetic that reports failures instead
// of producing infinities or NaNs. Nothing here knows about the GUI toolkit.

#include <cstdint>
#include <string_view>

namespace ruvenka {

// Reads optional leading spaces, an optional sign and decimal digits within the signed 32-bit
// range. Anything else, the empty text included, gives defaultValue.
std::int32_t textToInteger(std::string_view text, std::int32_t defaultValue);

}  // namespace ruvenka

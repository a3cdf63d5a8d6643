// textToInteger against the reference reading: the value for every text the grammar accepts, the
// caller's default for every other one, whichever default the caller names.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "numbers/TextToInteger.h"

using namespace ruvenka;
using namespace ruvenka::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = referenceWholeNumber(text);
    // The defaults the windows use, and two that no valid reading could be mistaken for.
    for (const std::int32_t defaultValue : {1, 0, 2147483646, INT32_MIN}) {
        const std::int32_t actual = textToInteger(text, defaultValue);
        const std::int32_t wanted = expected.value_or(defaultValue);
        if (actual != wanted) {
            fail("textToInteger agrees with the reference",
                 "text " + quoted(text) + ", default " + std::to_string(defaultValue) +
                     ": expected " + std::to_string(wanted) + ", got " + std::to_string(actual));
        }
    }
    return 0;
}

// readInteger against the reference reading: the value for every text the grammar accepts,
// nothing for every other one; textToInteger gives the caller's default in its place, whichever
// default the caller names. The reading of a field between blanks agrees with the reference
// reading of the text once a regular expression has taken the blanks around it away.

#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "numbers/TextToInteger.h"

using namespace ruvenka;
using namespace ruvenka::fuzz;

namespace {

std::string shownReading(const std::optional<std::int32_t>& reading) {
    return reading ? std::to_string(*reading) : "nothing";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = referenceWholeNumber(text);
    const std::optional<std::int32_t> reading = readInteger(text);
    if (reading != expected) {
        fail("readInteger agrees with the reference", "text " + quoted(text) + ": expected " +
                                                          shownReading(expected) + ", got " +
                                                          shownReading(reading));
    }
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

    static const std::regex blanksAround("^(?: |\xE3\x80\x80)+|(?: |\xE3\x80\x80)+$");
    const std::optional<std::int32_t> expectedBetweenBlanks =
        referenceWholeNumber(std::regex_replace(std::string(text), blanksAround, ""));
    const std::optional<std::int32_t> betweenBlanks = readIntegerBetweenBlanks(text);
    if (betweenBlanks != expectedBetweenBlanks) {
        fail("readIntegerBetweenBlanks agrees with the reference",
             "text " + quoted(text) + ": expected " + shownReading(expectedBetweenBlanks) +
                 ", got " + shownReading(betweenBlanks));
    }
    return 0;
}

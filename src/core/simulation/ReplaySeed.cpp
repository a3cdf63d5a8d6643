#include "simulation/ReplaySeed.h"

#include "numbers/NumberFormat.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

std::string seedCaption(std::optional<std::uint32_t> seed) {
    return "乱数シード: " + (seed ? plainWholeNumber(*seed) : std::string("-"));
}

SeedReading readReplaySeed(std::string_view text) {
    if (withoutBlanksAround(text).empty()) {
        return {std::nullopt, emptySeedMessage};
    }
    const std::optional<std::uint32_t> seed = readUnsignedBetweenBlanks(text);
    return {seed, seed ? std::string_view() : unreadableSeedMessage};
}

}  // namespace ruvenka

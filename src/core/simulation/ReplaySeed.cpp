/*
 * Formats a run's seed for display and reads a typed one back, pairing a failed reading with its
 * message.
 */
#include "simulation/ReplaySeed.h"

#include "numbers/NumberFormat.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

std::string seedCaption(std::optional<std::uint32_t> seed) {
    return "乱数シード: " + (seed ? plainWholeNumber(*seed) : std::string("-"));
}

std::string unreadableSeedMessage(std::string_view groupSeparator) {
    return "シードは0～" + groupedWholeNumber(UINT32_MAX, groupSeparator) +
           "の整数で入力してください";
}

SeedReading readReplaySeed(std::string_view text, std::string_view groupSeparator) {
    // Tested first, because the reader returns nothing for blank text too, and the range message
    // would then appear instead.
    if (withoutBlanksAround(text).empty()) {
        return {std::nullopt, std::string(emptySeedMessage)};
    }
    const std::optional<std::uint32_t> seed = readUnsignedBetweenBlanks(text);
    return {seed, seed ? std::string() : unreadableSeedMessage(groupSeparator)};
}

}  // namespace ruvenka

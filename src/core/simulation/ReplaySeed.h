#pragma once
// Replaying a run: the seed a run was played from, as the 詳細分析 window shows it, and the reading
// of the seed the player types to play a run again from it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ruvenka {

inline constexpr std::string_view replayButtonCaption = "このシードで再実行";
inline constexpr std::string_view emptySeedMessage = "シードを入力してください";

// "シードは0～4,294,967,295の整数で入力してください", grouped with `groupSeparator`.
std::string unreadableSeedMessage(std::string_view groupSeparator);

// "乱数シード: 45296789"; "乱数シード: -" while no run's results stand. Plain digits, so that the
// seed can be copied into the seed field as it is.
std::string seedCaption(std::optional<std::uint32_t> seed);

// What the seed field holds: the seed, or the message that refuses the text.
struct SeedReading {
    std::optional<std::uint32_t> seed;
    // Empty when the text holds a seed.
    std::string refusal;
};

// The text read as every count field is read (blanks around it and full-width digits allowed),
// over the generator's whole range; a refusal's numbers grouped with `groupSeparator`.
SeedReading readReplaySeed(std::string_view text, std::string_view groupSeparator);

}  // namespace ruvenka

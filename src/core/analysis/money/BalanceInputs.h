#pragma once
// The money page's inputs as the player types them, read and checked. Pasted text reaches the
// fields unfiltered, so every reading can fail; a failure is a short message naming the field,
// which the page shows in place of its figures, its numbers grouped with the locale's separator.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ruvenka {

// The price of a lent ball: 4 yen (250 balls for 1,000 yen) or 1 yen (1,000 balls).
enum class BallPrice { fourYen, oneYen };

// The exchange rate at par (等価): a ball is exchanged for what it cost, 25 balls per 100 yen at
// 4 yen, 100 at 1 yen.
std::int32_t parBallsPer100Yen(BallPrice price);

// The fields' texts. Decimals are written with a period (the key filter lets no other separator
// through).
struct BalanceInputTexts {
    std::string_view spinsPerThousandYen;  // 回転率, decimal
    std::string_view ballsPer100Yen;       // 交換率, whole
    std::string_view ballsPerHit;          // 大当たり1回の出玉, whole
    std::string_view continuationPercent;  // 継続率, decimal
    BallPrice price = BallPrice::fourYen;
};

struct BalanceInputs {
    // > 0.
    long double spinsPerThousandYen = 18;
    // >= 1.
    std::int32_t ballsPer100Yen = 25;
    // >= 0.
    std::int32_t ballsPerHit = 1500;
    // The chance that a streak goes on after a hit, 0 <= c < 1.
    long double continuation = 0;
    BallPrice price = BallPrice::fourYen;

    // Yen a spin costs: 1,000 / r.
    long double yenPerSpin() const { return 1000.0L / spinsPerThousandYen; }
    // Yen a won ball brings: 100 / x.
    long double yenPerBall() const { return 100.0L / static_cast<long double>(ballsPer100Yen); }
    // Hits per first hit on average, the first included: 1 / (1 - c).
    long double meanStreak() const { return 1.0L / (1.0L - continuation); }
};

// The inputs, or the message for the first field (in the page's order) that holds none.
struct BalanceInputReading {
    std::optional<BalanceInputs> inputs;
    std::string error;
};

BalanceInputReading readBalanceInputs(const BalanceInputTexts& texts,
                                      std::string_view groupSeparator);

// 回転率 and 交換率, which every model reads alike: both values, or the message for the first
// field that holds none.
struct RateFields {
    long double spinsPerThousandYen = 18;
    std::int32_t ballsPer100Yen = 25;
};
struct RateFieldReading {
    std::optional<RateFields> rates;
    std::string error;
};
RateFieldReading readRateFields(std::string_view spinsPerThousandYen,
                                std::string_view ballsPer100Yen, std::string_view groupSeparator);

}  // namespace ruvenka

#pragma once
// How the player plays a machine, apart from the machine: 回転率, the ball price, the exchange,
// whether won balls pay for the next spins (持ち玉遊技) and the spins an hour. Not part of a spec
// and not saved in spec files.
//
// Cash buys a spin for 1,000 / r yen. Held balls pay for a spin with the balls that many yen
// would have lent: 250 / r balls at 4 yen, 1,000 / r at 1 yen. Whatever balls are held at the
// day's end are exchanged at x balls per 100 yen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/money/BalanceInputs.h"
#include "numbers/NumberFormat.h"

namespace ruvenka {

struct PlayConditions {
    // 回転率: spins per 1,000 yen, > 0.
    long double spinsPerThousandYen = 18;
    BallPrice price = BallPrice::fourYen;
    // 交換率: balls per 100 yen, >= 1.
    std::int32_t ballsPer100Yen = 25;
    // 持ち玉遊技: held balls pay for spins while they last.
    bool playWithHeldBalls = false;
    // For 時給, > 0.
    std::int32_t spinsPerHour = 200;

    long double yenPerCashSpin() const { return 1000.0L / spinsPerThousandYen; }
    long double lentBallsPerThousandYen() const { return price == BallPrice::fourYen ? 250 : 1000; }
    long double ballsPerHeldSpin() const { return lentBallsPerThousandYen() / spinsPerThousandYen; }
    long double yenPerBall() const { return 100.0L / static_cast<long double>(ballsPer100Yen); }
};

inline constexpr std::int32_t mostSpinsPerHour = 10'000;

// The money page's fields for a machine, as typed.
struct PlayConditionTexts {
    std::string_view spinsPerThousandYen;
    std::string_view ballsPer100Yen;
    std::string_view spinsPerHour;
    BallPrice price = BallPrice::fourYen;
    bool playWithHeldBalls = false;
};

// The conditions, or the message for the first field (in the page's order) that holds none;
// an exchange above the ball's cost is refused as exchangeAboveCostProblem() says.
struct PlayConditionReading {
    std::optional<PlayConditions> conditions;
    std::string error;
};
PlayConditionReading readPlayConditions(const PlayConditionTexts& texts,
                                        const LocaleSeparators& separators);

// Empty while a ball exchanges for no more than it was lent for (x at least the price's par);
// else the message that refuses the exchange.
std::string exchangeAboveCostProblem(BallPrice price, std::int32_t ballsPer100Yen,
                                     const LocaleSeparators& separators);

// The 交換率 text after the price changes to `price`: the new price's par when the field holds the
// other price's par (the player left it at par), nothing when it holds anything else.
std::optional<std::string> exchangeTextForPrice(std::string_view exchangeText, BallPrice price);

// What 1,000 yen lends at the price: "1,000円で250玉".
std::string lentBallsText(BallPrice price, const LocaleSeparators& separators);

}  // namespace ruvenka

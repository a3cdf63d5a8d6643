/*
 * Reads the typed playing conditions into numbers and words the messages that refuse them. Reading
 * stops at the first problem, so a result holds either conditions or one message. The exchange
 * rules all compare against the par of the ball price, both when refusing a rate and when moving
 * the field along with a price change.
 */
#include "analysis/money/PlayConditions.h"

#include "numbers/TextToInteger.h"

namespace ruvenka {

namespace {

BallPrice otherPrice(BallPrice price) {
    return price == BallPrice::fourYen ? BallPrice::oneYen : BallPrice::fourYen;
}

std::int32_t yenPerLentBall(BallPrice price) {
    return price == BallPrice::fourYen ? 4 : 1;
}

}  // namespace

PlayConditionReading readPlayConditions(const PlayConditionTexts& texts,
                                        const LocaleSeparators& separators) {
    const RateFieldReading rates =
        readRateFields(texts.spinsPerThousandYen, texts.ballsPer100Yen, separators.group);
    if (!rates.rates) {
        return {std::nullopt, rates.error};
    }
    // Needs the exchange as a number, so it runs after the rates have been read, and before the
    // hourly spins to keep the page's order.
    if (std::string problem =
            exchangeAboveCostProblem(texts.price, rates.rates->ballsPer100Yen, separators);
        !problem.empty()) {
        return {std::nullopt, std::move(problem)};
    }
    const std::optional<std::int32_t> perHour = readIntegerBetweenBlanks(texts.spinsPerHour);
    // An empty field asks for input; text such as "abc", 0 or 10,001 gets the message with the
    // range.
    if (!perHour || *perHour < 1 || *perHour > mostSpinsPerHour) {
        const std::string field = "1時間の回転数";
        return {std::nullopt, withoutBlanksAround(texts.spinsPerHour).empty()
                                  ? field + "を入力してください"
                                  : field + "には1から" +
                                        groupedWholeNumber(mostSpinsPerHour, separators.group) +
                                        "までの整数を入力してください"};
    }
    PlayConditions conditions;
    conditions.spinsPerThousandYen = rates.rates->spinsPerThousandYen;
    conditions.ballsPer100Yen = rates.rates->ballsPer100Yen;
    conditions.price = texts.price;
    conditions.playWithHeldBalls = texts.playWithHeldBalls;
    conditions.spinsPerHour = *perHour;
    return {conditions, {}};
}

std::string exchangeAboveCostProblem(BallPrice price, std::int32_t ballsPer100Yen,
                                     const LocaleSeparators& separators) {
    const std::int32_t par = parBallsPer100Yen(price);
    if (ballsPer100Yen >= par) {
        return {};
    }
    // The message shows what a ball would fetch: 20 balls per 100 yen make 5.00 yen, more than the
    // 4 yen it was lent for. The quotient needs a rate of at least 1.
    const std::string lent = std::to_string(yenPerLentBall(price)) + "円";
    return "交換率" + groupedWholeNumber(ballsPer100Yen, separators.group) + "玉/100円では1玉が" +
           twoDecimalNumber(100.0L / static_cast<long double>(ballsPer100Yen), separators.decimal) +
           "円になり、" + lent + "で借りた玉がそれより高く交換されます。" + lent +
           "貸しの交換率には" + groupedWholeNumber(par, separators.group) +
           "玉/100円以上を入力してください";
}

std::optional<std::string> exchangeTextForPrice(std::string_view exchangeText, BallPrice price) {
    const std::optional<std::int32_t> exchange = readIntegerBetweenBlanks(exchangeText);
    // Compared as a number, so blanks around the par don't matter. Any other rate counts as the
    // player's own choice and is left alone.
    if (!exchange || *exchange != parBallsPer100Yen(otherPrice(price))) {
        return std::nullopt;
    }
    return std::to_string(parBallsPer100Yen(price));
}

std::string lentBallsText(BallPrice price, const LocaleSeparators& separators) {
    return groupedWholeNumber(1000, separators.group) + "円で" +
           groupedWholeNumber(1000 / yenPerLentBall(price), separators.group) + "玉";
}

}  // namespace ruvenka

/*
 * Turns the texts of the money page's fields into checked numbers, or into a message for the first
 * field that fails. readBalanceInputs hands the two rate fields to readRateFields, then checks the
 * balls and the continuation rate itself. It returns at the first failure, so the order of the
 * checks decides which message the player sees. A reading holds either its values or a message,
 * not both.
 */
#include "analysis/money/BalanceInputs.h"

#include "numbers/NumberFormat.h"
#include "numbers/RealNumber.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

namespace {

// The fields take a period whatever the locale: it is the only separator the key filter passes.
constexpr std::string_view periodSeparator = ".";

std::optional<long double> readDecimal(std::string_view text) {
    return readRealNumber(withoutBlanksAround(text), periodSeparator);
}

// "回転率を入力してください" for a blank field, `rule` for any other text that is not a number in
// range.
std::string fieldError(std::string_view text, std::string_view field, std::string_view rule) {
    // Tested on the trimmed text, so a field of blanks alone is asked for instead of being called
    // out of range.
    if (withoutBlanksAround(text).empty()) {
        return std::string(field) + "を入力してください";
    }
    return std::string(field) + "には" + std::string(rule) + "を入力してください";
}

// "1から2,147,483,647までの整数".
std::string wholeRange(std::int32_t least, std::string_view groupSeparator) {
    return groupedWholeNumber(least, groupSeparator) + "から" +
           groupedWholeNumber(INT32_MAX, groupSeparator) + "までの整数";
}

}  // namespace

std::int32_t parBallsPer100Yen(BallPrice price) {
    return price == BallPrice::fourYen ? 25 : 100;
}

RateFieldReading readRateFields(std::string_view spinsPerThousandYen,
                                std::string_view ballsPer100Yen, std::string_view groupSeparator) {
    const std::optional<long double> spins = readDecimal(spinsPerThousandYen);
    // Zero is refused because yenPerSpin() divides 1,000 by this value.
    if (!spins || *spins <= 0.0L) {
        return {std::nullopt, fieldError(spinsPerThousandYen, "回転率", "0より大きい数")};
    }
    const std::optional<std::int32_t> exchange = readIntegerBetweenBlanks(ballsPer100Yen);
    // At least 1, because yenPerBall() divides 100 by it.
    if (!exchange || *exchange < 1) {
        return {std::nullopt, fieldError(ballsPer100Yen, "交換率", wholeRange(1, groupSeparator))};
    }
    return {RateFields{*spins, *exchange}, {}};
}

BalanceInputReading readBalanceInputs(const BalanceInputTexts& texts,
                                      std::string_view groupSeparator) {
    BalanceInputs inputs;
    inputs.price = texts.price;

    const RateFieldReading rates =
        readRateFields(texts.spinsPerThousandYen, texts.ballsPer100Yen, groupSeparator);
    if (!rates.rates) {
        return {std::nullopt, rates.error};
    }
    inputs.spinsPerThousandYen = rates.rates->spinsPerThousandYen;
    inputs.ballsPer100Yen = rates.rates->ballsPer100Yen;

    const std::optional<std::int32_t> balls = readIntegerBetweenBlanks(texts.ballsPerHit);
    // Zero is allowed here, unlike in the rates: nothing divides by the balls of a hit without
    // first having to allow for 0.
    if (!balls || *balls < 0) {
        return {std::nullopt, fieldError(texts.ballsPerHit, "出玉", wholeRange(0, groupSeparator))};
    }
    inputs.ballsPerHit = *balls;

    const std::optional<long double> percent = readDecimal(texts.continuationPercent);
    // Read as written and compared before dividing, so that 99.999... rounding up to 100 is
    // refused.
    if (!percent || *percent < 0.0L || *percent >= 100.0L) {
        return {std::nullopt, fieldError(texts.continuationPercent, "継続率", "0以上100未満の数")};
    }
    // From percent to a chance: 50 becomes 0.5, for which meanStreak() gives 1 / (1 - 0.5) = 2
    // hits.
    inputs.continuation = *percent / 100.0L;
    return {inputs, {}};
}

}  // namespace ruvenka

/*
 * Turns the miss chance of one spin into the chance of a hit within n spins, then into the mean
 * count, returning at the first failure with the labels already written.
 */
#include "calculator/Calculators.h"
#include "calculator/ResultTexts.h"
#include "numbers/CheckedExtended.h"
#include "numbers/RealNumber.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

StResults stContinuation(std::string_view pText, std::string_view nText,
                         std::string_view decimalSeparator) {
    StResults results;
    const std::optional<long double> p = readRealNumber(pText, decimalSeparator);
    // 1/p above 1 is no probability: refused like unreadable text, not computed.
    if (!p || *p < 1.0L) {
        return results;
    }
    // The chance that one spin misses.
    const CheckedExtended r = (CheckedExtended(*p) - 1.0L) / *p;
    if (r.failed()) {
        return results;
    }
    const std::optional<std::int32_t> n = readInteger(nText);
    if (!n) {
        return results;
    }
    // With n = 0 the power is 1, so the continuation is 0 and the average 1.
    const CheckedExtended x = power(r, *n);
    const CheckedExtended continuation = CheckedExtended(100.0L) - x * 100.0L;
    if (continuation.failed()) {
        return results;
    }
    results.continuationProbability = percentText(continuation.value(), decimalSeparator);

    // For p = 2 and n = 2, x is 0.25, the continuation 75 and the average 100 / 25 = 4. At p = 1
    // with n above 0 the divisor is 0, and the percentage stands alone.
    const CheckedExtended average = CheckedExtended(100.0L) / (100.0L - continuation);
    if (average.failed()) {
        return results;
    }
    results.averageCount = countText(average.value(), decimalSeparator);
    return results;
}

}  // namespace ruvenka

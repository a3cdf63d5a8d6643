/*
 * Reads six fields, rejects values outside their ranges, then combines two miss chances and a
 * share of sure continuations into one total rate and its mean streak. The range checks must come
 * before the arithmetic, which relies on them for divisors of at least 1 and exponents of at least
 * 0. Failures travel inside the CheckedExtended values and are tested just before the texts are
 * written.
 */
#include <cstdint>
#include <optional>

#include "calculator/Calculators.h"
#include "calculator/ResultTexts.h"
#include "numbers/CheckedExtended.h"
#include "numbers/RealNumber.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

namespace {

// The field values once all six are readable; nonsenseError has still to vet their ranges.
struct TotalContinuationValues {
    long double p;
    std::int32_t n;
    std::int32_t j;
    long double q;
    std::int32_t h;
    long double k;
};

std::optional<TotalContinuationValues> readValues(const TotalContinuationInputs& inputs,
                                                  std::string_view decimalSeparator) {
    const std::optional<long double> p = readRealNumber(inputs.stProbability, decimalSeparator);
    const std::optional<std::int32_t> n = readInteger(inputs.stSpins);
    const std::optional<std::int32_t> j = readInteger(inputs.jitanSpins);
    const std::optional<long double> q = readRealNumber(inputs.jitanProbability, decimalSeparator);
    const std::optional<std::int32_t> h = readInteger(inputs.heldSpins);
    const std::optional<long double> k = readRealNumber(inputs.kakuhenShare, decimalSeparator);
    // All or nothing: one unreadable field stops the calculation, without an error text.
    if (!p || !n || !j || !q || !h || !k) {
        return std::nullopt;
    }
    return TotalContinuationValues{*p, *n, *j, *q, *h, *k};
}

// The first value, in the order of the fields, that makes no sense; empty when all do.
std::string nonsenseError(const TotalContinuationValues& values) {
    // From 1 upwards, 1 - 1/p lies between 0 and 1 and the division cannot meet a zero.
    if (values.p < 1.0L) {
        return "エラー（ＳＴ確率の分母が1未満です）";
    }
    // A negative exponent would make power() take the reciprocal: p = 2 with n = -1 would give a
    // miss chance of 2.
    if (values.n < 0) {
        return "エラー（ＳＴ回転数が負の数です）";
    }
    if (values.j < 0) {
        return "エラー（時短回転数が負の数です）";
    }
    if (values.q < 1.0L) {
        return "エラー（時短中の確率の分母が1未満です）";
    }
    if (values.h < 0) {
        return "エラー（残保留が負の数です）";
    }
    if (values.k < 0.0L) {
        return "エラー（確変割合が0％を下回っています）";
    }
    // Within 0 to 100 the share and its complement are weights that sum to 1.
    if (values.k > 100.0L) {
        return "エラー（確変割合が100％を上回っています）";
    }
    return {};
}

}  // namespace

TotalContinuationResults totalContinuation(const TotalContinuationInputs& inputs,
                                           std::string_view decimalSeparator) {
    TotalContinuationResults results;
    const std::optional<TotalContinuationValues> values = readValues(inputs, decimalSeparator);
    if (!values) {
        return results;
    }
    results.error = nonsenseError(*values);
    if (!results.error.empty()) {
        return results;
    }

    // The chances that the ST, and jitan with the held spins, bring no hit. j + h may pass the
    // 32-bit range; the power takes it whole.
    const CheckedExtended stMiss = power(1.0L - CheckedExtended(1.0L) / values->p, values->n);
    // Widening j before the addition makes the sum itself 64 bits wide.
    const CheckedExtended jitanMiss =
        power(1.0L - CheckedExtended(1.0L) / values->q, std::int64_t{values->j} + values->h);
    const CheckedExtended share = CheckedExtended(values->k) / 100.0L;
    // With p = q = 2, n = j = 1, h = 0 and k = 50, both misses are 0.5 and the total is 0.5 + 0.5
    // * 0.75 = 0.875, an average streak of 8.
    const CheckedExtended total = share + (1.0L - share) * (1.0L - stMiss * jitanMiss);
    const CheckedExtended stRate = 1.0L - stMiss;
    const CheckedExtended jitanRate = 1.0L - jitanMiss;
    // Tested together, so the three rates appear together or not at all.
    if (total.failed() || stRate.failed() || jitanRate.failed()) {
        return results;
    }
    results.totalRate = percentText(total.value() * 100.0L, decimalSeparator);
    results.stRate = percentText(stRate.value() * 100.0L, decimalSeparator);
    results.jitanRate = percentText(jitanRate.value() * 100.0L, decimalSeparator);

    // A streak that always goes on has no mean length.
    if (total.value() >= 1.0L) {
        // Reached with k = 100, with p = 1 and n above 0, or when the combined miss is so small
        // that the total rounds to 1. The rates written above stay beside the message.
        results.error = "継続率が100％のため平均連荘回数は計算できません";
        return results;
    }
    const CheckedExtended average = CheckedExtended(1.0L) / (1.0L - total);
    if (!average.failed()) {
        results.averageStreak = countText(average.value(), decimalSeparator);
    }
    return results;
}

}  // namespace ruvenka

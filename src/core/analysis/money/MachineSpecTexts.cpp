/*
 * Converts a MachineSpec to the texts of an input form and back. machineSpecTexts() fills the
 * form; readMachineSpecTexts() parses each text, builds a spec and has specProblems() judge it.
 * Parsing itself reports nothing: a text that cannot be read becomes a value outside its field's
 * range, so the same check that catches a wrong number also names the field with the unreadable
 * text.
 */
#include "analysis/money/MachineSpecTexts.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "numbers/RealNumber.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

namespace {

// Below every field's least value, so that its check names it.
constexpr std::int32_t unreadable = std::numeric_limits<std::int32_t>::min();

// An unreadable text thus gets the same message as a number out of range, the one that states the
// range.
std::int32_t wholeOf(const std::string& text) {
    return readIntegerBetweenBlanks(text).value_or(unreadable);
}

std::optional<long double> decimalOf(const std::string& text) {
    return readRealNumber(withoutBlanksAround(text), ".");
}

// Hundredths of a percent; 0 (refused by the check, and adding nothing to the sum) for a text
// that is no percentage in steps of 0.01.
std::int32_t shareOf(const std::string& text) {
    const std::optional<long double> percent = decimalOf(text);
    // The comparison is negated so that NaN is refused too, and it bounds the value before the
    // cast to 32 bits below.
    if (!percent || !(*percent >= 0 && *percent <= 100)) {
        return 0;
    }
    const long double hundredths = *percent * 100.0L;
    const long double whole = std::round(hundredths);
    // The tolerance absorbs the rounding of decimals without an exact binary form: "33.33" gives
    // 3333, while "33.335" lands half a step away and gives 0.
    return std::fabs(hundredths - whole) < 1e-6L ? static_cast<std::int32_t>(whole) : 0;
}

// std::to_chars without a format gives the shortest text that reads back as the same double, such
// as "-0.5", with a period in every locale. That takes at most 24 characters, and no terminating
// null is written, so the string is built from the two ends.
std::string shortest(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Expects a share of 0 or more and drops a trailing zero: 5000 gives "50", 1250 gives "12.5" and
// 3305 gives "33.05". One zero at most can go, because the rest is not 0.
std::string shareText(std::int32_t hundredths) {
    std::string text = std::to_string(hundredths / 100);
    if (const std::int32_t rest = hundredths % 100; rest != 0) {
        text += "." + std::string(rest < 10 ? "0" : "") + std::to_string(rest);
        if (text.back() == '0') {
            text.pop_back();
        }
    }
    return text;
}

std::vector<SplitRowTexts> splitTexts(const std::vector<SplitOutcome>& split) {
    std::vector<SplitRowTexts> rows;
    for (const SplitOutcome& outcome : split) {
        rows.push_back({shareText(outcome.shareHundredths), std::to_string(outcome.balls),
                        outcome.route,
                        outcome.route == Route::jitan ? std::to_string(outcome.jitanSpins) : ""});
    }
    return rows;
}

std::vector<SplitOutcome> splitOf(const std::vector<SplitRowTexts>& rows) {
    std::vector<SplitOutcome> split;
    for (const SplitRowTexts& row : rows) {
        // Text left in the spins box of a row with another route is ignored, so it cannot cause a
        // problem.
        split.push_back({shareOf(row.share), wholeOf(row.balls), row.route,
                         row.route == Route::jitan ? wholeOf(row.jitanSpins) : 0});
    }
    return split;
}

}  // namespace

// Numbers are written without group separators, and the choices and the switch are copied as they
// are. The ST and ceiling spins are filled in even when the kind or the switch leaves them unused.
MachineSpecTexts machineSpecTexts(const MachineSpec& spec) {
    MachineSpecTexts texts;
    texts.name = spec.name;
    texts.normalNumerator = std::to_string(spec.normalOdds.numerator);
    texts.normalDenominator = std::to_string(spec.normalOdds.denominator);
    texts.heso = splitTexts(spec.hesoSplit);
    texts.denchu = splitTexts(spec.denchuSplit);
    texts.rushKind = spec.rush.kind;
    texts.rushNumerator = std::to_string(spec.rush.odds.numerator);
    texts.rushDenominator = std::to_string(spec.rush.odds.denominator);
    texts.stSpins = std::to_string(spec.rush.stSpins);
    texts.rushJitanSpins = std::to_string(spec.rush.jitanSpins);
    texts.heldCount = std::to_string(spec.heldSpins.count);
    texts.heldOdds = spec.heldSpins.odds;
    texts.ceilingEnabled = spec.ceiling.enabled;
    texts.ceilingTrigger = std::to_string(spec.ceiling.triggerSpins);
    texts.ceilingJitan = std::to_string(spec.ceiling.jitanSpins);
    texts.supportBalls = shortest(spec.supportBallsPerSpin);
    return texts;
}

MachineSpecTextReading readMachineSpecTexts(const MachineSpecTexts& texts,
                                            std::string_view groupSeparator) {
    MachineSpec spec;
    spec.name = texts.name;
    spec.normalOdds = {wholeOf(texts.normalNumerator), wholeOf(texts.normalDenominator)};
    spec.hesoSplit = splitOf(texts.heso);
    spec.denchuSplit = splitOf(texts.denchu);
    spec.rush.kind = texts.rushKind;
    spec.rush.odds = {wholeOf(texts.rushNumerator), wholeOf(texts.rushDenominator)};
    // The texts of fields that do not apply are skipped here and for the ceiling below, leaving 0
    // in the spec whatever they say.
    if (spec.rush.kind == RushKind::st) {
        spec.rush.stSpins = wholeOf(texts.stSpins);
        spec.rush.jitanSpins = wholeOf(texts.rushJitanSpins);
    }
    spec.heldSpins = {wholeOf(texts.heldCount), texts.heldOdds};
    spec.ceiling.enabled = texts.ceilingEnabled;
    if (spec.ceiling.enabled) {
        spec.ceiling.triggerSpins = wholeOf(texts.ceilingTrigger);
        spec.ceiling.jitanSpins = wholeOf(texts.ceilingJitan);
    }
    const std::optional<long double> support = decimalOf(texts.supportBalls);
    // NaN plays the part that `unreadable` plays for whole numbers: it fails the range test in
    // specProblems(). A 0 would pass as a valid entry.
    spec.supportBallsPerSpin =
        support ? static_cast<double>(*support) : std::numeric_limits<double>::quiet_NaN();
    // The check has to come before the return, which moves the spec away.
    std::vector<SpecProblem> problems = specProblems(spec, groupSeparator);
    return {std::move(spec), std::move(problems)};
}

}  // namespace ruvenka

/*
 * Checks a machine's spec field by field and gathers the faults, each as a field key and a
 * Japanese message, instead of stopping at the first. specProblems() walks the spec in a fixed
 * order and hands its fields to a Checks object, which holds the growing list and the separator
 * for the numbers in its messages. Only a spec without a fault so far goes on to
 * endlessChainProblem(), which builds a MachineChain and refuses chains that are too long on
 * average; that function can also be called alone with other normal odds.
 */
#include "analysis/money/MachineSpec.h"

#include <cmath>

#include "analysis/money/MachineChain.h"
#include "numbers/NumberFormat.h"

namespace ruvenka {

namespace {

// "STの回転数には1から100,000までの整数を入力してください".
std::string rangeMessage(const std::string& field, std::int64_t low, std::int64_t high,
                         std::string_view groupSeparator) {
    return field + "には" + groupedWholeNumber(low, groupSeparator) + "から" +
           groupedWholeNumber(high, groupSeparator) + "までの整数を入力してください";
}

// Collects the problems of one specProblems() run in the order the checks are called. The
// separator is kept as a view, so the text it points to must outlive the object.
class Checks {
  public:
    explicit Checks(std::string_view groupSeparator) : groupSeparator(groupSeparator) {}

    std::string grouped(std::int64_t value) const {
        return groupedWholeNumber(value, groupSeparator);
    }

    void wholeIn(const std::string& key, const std::string& field, std::int64_t value,
                 std::int64_t low, std::int64_t high) {
        if (value < low || value > high) {
            add(key, rangeMessage(field, low, high, groupSeparator));
        }
    }

    // A pass means 1 <= numerator < denominator, so the denominator is at least 2 and win() lies
    // strictly between 0 and 1: 205/65536 passes, 1/1 and 0/5 do not.
    void odds(const std::string& key, const std::string& field, const OddsFraction& odds) {
        if (odds.numerator < 1 || odds.denominator > specLimits::denominator ||
            odds.numerator >= odds.denominator) {
            add(key, field + "は1未満の分数（分子は1以上、分母は分子より大きく" +
                         grouped(specLimits::denominator) + "以下）にしてください");
        }
    }

    void split(const std::string& key, const std::string& field,
               const std::vector<SplitOutcome>& outcomes) {
        // An empty or overlong split gets this one message, and its rows are not looked at.
        if (outcomes.empty() || outcomes.size() > specLimits::splitRows) {
            add(key, field + "には1行から" + std::to_string(specLimits::splitRows) +
                         "行までの振り分けを入力してください");
            return;
        }
        std::int64_t total = 0;
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            const SplitOutcome& outcome = outcomes[i];
            const std::string rowKey = splitRowKey(key, i);
            const std::string row = field + std::to_string(i + 1) + "行目の";
            if (outcome.shareHundredths < 1 || outcome.shareHundredths > 10000) {
                add(rowKey + ".share",
                    row + "割合には0.01から100までの数（0.01%単位）を入力してください");
            }
            // A share outside its range still counts, so one bad row can bring a second message
            // about the sum.
            total += outcome.shareHundredths;
            wholeIn(rowKey + ".balls", row + "出玉", outcome.balls, 0, specLimits::balls);
            if (outcome.route == Route::jitan) {
                wholeIn(rowKey + ".jitanSpins", row + "時短回数", outcome.jitanSpins, 1,
                        specLimits::spins);
            }
        }
        // Whole hundredths make this test exact: 3333 + 3333 + 3334 is 10000 and passes, while
        // 5000 + 4000 is 9000 and is reported as 90%.
        if (total != 10000) {
            add(key, field + "の割合の合計が100%になりません（いまは" +
                         twoDecimalNumber(static_cast<long double>(total) / 100.0L, ".") + "%）");
        }
    }

    void add(const std::string& key, std::string message) {
        problems.push_back({key, std::move(message)});
    }

    std::vector<SpecProblem> problems;
    std::string_view groupSeparator;
};

// The longest run of normal-odds misses an episode can end with: the longest 時短 and the held
// spins after it.
std::int64_t longestEpisodeMisses(const MachineSpec& spec) {
    // The 時短 after the RUSH counts for an ST only. With none there, a split row of 100 spins and 4
    // held spins, the result is 104, so a ceiling at 104 is refused and one at 105 passes. The sum
    // is 64-bit because the fields may still hold out-of-range values here.
    std::int64_t longest = spec.rush.kind == RushKind::st ? spec.rush.jitanSpins : 0;
    for (const auto* split : {&spec.hesoSplit, &spec.denchuSplit}) {
        for (const SplitOutcome& outcome : *split) {
            if (outcome.route == Route::jitan) {
                longest = std::max<std::int64_t>(longest, outcome.jitanSpins);
            }
        }
    }
    return longest + spec.heldSpins.count;
}

}  // namespace

std::string splitRowKey(const std::string& split, std::size_t row) {
    return split + "[" + std::to_string(row + 1) + "]";
}

std::vector<SpecProblem> specProblems(const MachineSpec& spec, std::string_view groupSeparator) {
    Checks checks(groupSeparator);
    if (spec.name.empty()) {
        checks.add("name", "機種名を入力してください");
    } else if (spec.name.size() > specLimits::nameBytes) {
        // size() counts bytes, and a full-width character usually takes three in UTF-8, so 200
        // bytes are given as 66 characters.
        checks.add("name", "機種名が長すぎます（" + std::to_string(specLimits::nameBytes) +
                               "バイト、全角で" + std::to_string(specLimits::nameBytes / 3) +
                               "文字まで）");
    }
    checks.odds("normalOdds", "通常時の当選確率", spec.normalOdds);
    checks.split("heso", "ヘソ振り分け", spec.hesoSplit);
    checks.split("denchu", "電チュー振り分け", spec.denchuSplit);
    checks.odds("rush.odds", "RUSHの当選確率", spec.rush.odds);
    if (spec.rush.kind == RushKind::st) {
        checks.wholeIn("rush.stSpins", "STの回転数", spec.rush.stSpins, 1, specLimits::spins);
        checks.wholeIn("rush.jitanSpins", "ST後の時短回数", spec.rush.jitanSpins, 0,
                       specLimits::spins);
    }
    checks.wholeIn("heldSpins.count", "残保留の個数", spec.heldSpins.count, 0,
                   specLimits::heldSpins);
    if (spec.ceiling.enabled) {
        checks.wholeIn("ceiling.triggerSpins", "遊タイムの発動回転数", spec.ceiling.triggerSpins, 1,
                       specLimits::spins);
        checks.wholeIn("ceiling.jitanSpins", "遊タイムの時短回数", spec.ceiling.jitanSpins, 1,
                       specLimits::spins);
        const std::int64_t longest = longestEpisodeMisses(spec);
        // A trigger below 1 has already been reported by wholeIn() under the same key, so it gets
        // no second message here.
        if (spec.ceiling.triggerSpins >= 1 && spec.ceiling.triggerSpins <= longest) {
            checks.add("ceiling.triggerSpins", "遊タイムの発動回転数は時短回数と残保留の合計（" +
                                                   checks.grouped(longest) +
                                                   "回転）より大きくしてください");
        }
    }
    // Written as a negated <= so that NaN, which readMachineSpecTexts() stores for an unreadable
    // text, fails as well; a plain > would let it pass.
    if (!(std::fabs(spec.supportBallsPerSpin) <= specLimits::supportBalls)) {
        checks.add("supportBallsPerSpin",
                   "電サポ中の玉増減には-5から5までの数（1回転あたり）を入力してください");
    }
    // The chain is worked out only once the checks above have put its inputs in range; win(), for
    // one, divides by the denominator.
    if (checks.problems.empty()) {
        if (std::string endless = endlessChainProblem(spec, spec.normalOdds.win(), groupSeparator);
            !endless.empty()) {
            checks.add("denchu", std::move(endless));
        }
    }
    return checks.problems;
}

std::string endlessChainProblem(const MachineSpec& spec, long double normalWin,
                                std::string_view groupSeparator) {
    // The figure in the message is the limit itself, not this machine's own average.
    if (MachineChain(spec, normalWin).expectations()) {
        return {};
    }
    return "連チャンが終わらないか長すぎます（平均" +
           groupedWholeNumber(static_cast<std::int64_t>(specLimits::meanChainHits),
                              groupSeparator) +
           "連を超えます）。電チュー振り分けかRUSHの当選確率を見直してください";
}

}  // namespace ruvenka

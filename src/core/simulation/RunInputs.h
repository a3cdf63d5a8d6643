#pragma once
// The main window's inputs and run control, without the toolkit: the four fields read into
// RunSettings, Start's checks and messages, and the probability shown beside the denominator.
// The window only reads its controls, calls these, and shows the results.

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/RunRecords.h"

namespace ruvenka {

inline constexpr std::string_view emptyFieldMessage = "全ての項目に数値を入力してください";
inline constexpr std::string_view numeratorNotBelowDenominatorMessage =
    "分子は分母より小さくなければなりません";
inline constexpr std::string_view negativeTrialCountMessage =
    "試行回数には0以上の数を入力してください";
inline constexpr std::string_view runTooLargeMessage =
    "記録がメモリに収まらないため、この条件では実行できません。抽選回数か試行回数を減らしてくださ"
    "い";
inline constexpr std::string_view outOfMemoryMessage =
    "メモリが不足したため、その時点で実行を終了しました。表示している結果はそこまでのものです";

// The texts of Edit1 to Edit4.
struct RunInputTexts {
    std::string numerator;
    std::string denominator;
    std::string spinsPerTrial;
    std::string trialCount;

    bool anyEmpty() const;
    // Each field read as an integer, 1 when it is not one.
    RunSettings settings() const;
};

// Label24: "1/" and 1 / (numerator / denominator) as a two-decimal number, both read with
// default 1; "-" when either is 0.
std::string probabilityLabelText(std::string_view numeratorText, std::string_view denominatorText,
                                 std::string_view decimalSeparator);

}  // namespace ruvenka

#pragma once
// The main window's inputs and run control, without the toolkit: the four fields read into
// RunSettings, Start's checks and messages, the probability shown beside the denominator and the
// run's state shown beside the progress bar. The window only reads its controls, calls these, and
// shows the results.

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/RunControl.h"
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

// Beside the progress bar while the run is paused.
inline constexpr std::string_view pausedStatus = "中断中";

// Why Start refuses the four fields. The window goes as far with each as a player expects: an
// unreadable field changes nothing; with 分子 not below 分母 the settings are kept (unless a run
// still reads them) and nothing else changes; a negative 試行回数 clears the window as a start
// does, then plays nothing.
enum class StartRefusal {
    none,
    unreadable,
    numeratorNotBelowDenominator,
    negativeTrialCount,
};

// What Start makes of the four fields: the settings, or the message that refuses them.
struct RunInputReading {
    // As read; zero when a field is empty or unreadable.
    RunSettings settings;
    // Empty when Start may go on.
    std::string refusal;
    StartRefusal refused = StartRefusal::none;
};

// The texts of Edit1 to Edit4.
struct RunInputTexts {
    std::string numerator;
    std::string denominator;
    std::string spinsPerTrial;
    std::string trialCount;

    // Each field read as a 32-bit integer between blanks. A field that is empty, or holds blanks
    // only, refuses them all with the empty-field message; otherwise the first field (Edit1 to
    // Edit4) that holds no such number is named: "抽選回数に数値として読めない文字があります".
    // Read settings are refused when 分子 is not below 分母, then when 試行回数 is negative.
    RunInputReading read() const;
};

// Label24: "1/" and 1 / (numerator / denominator) as a two-decimal number; "-" when either text
// is no number (read as Start reads it) or either number is 0.
std::string probabilityLabelText(std::string_view numeratorText, std::string_view denominatorText,
                                 std::string_view decimalSeparator);

// Beside the progress bar once a run has ended: after 中止 "中止しました（1,420日目まで）",
// naming the last day that was played (grouped with `groupSeparator`); nothing after a run that
// ended any other way.
std::string runEndStatus(RunEnd end, std::int32_t trialsPlayed, std::string_view groupSeparator);

}  // namespace ruvenka

#pragma once
// The main window's inputs and run control, without the toolkit: the four fields read into
// RunSettings, Start's checks and messages, the probability shown beside the denominator and the
// run's state shown beside the progress bar. The window only reads its controls, calls these, and
// shows the results.

#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/NumberFormat.h"
#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

inline constexpr std::string_view emptyFieldMessage = "全ての項目に数値を入力してください";
inline constexpr std::string_view numeratorNotBelowDenominatorMessage =
    "分子は分母より小さくなければなりません";
inline constexpr std::string_view runTooLargeMessage =
    "記録がメモリに収まらないため、この条件では実行できません。抽選回数か試行回数を減らしてくださ"
    "い";
inline constexpr std::string_view outOfMemoryMessage =
    "メモリが不足したため、その時点で実行を終了しました。表示している結果はそこまでのものです";
// Shown near 分子 and 分母 when a decimal point is typed into them: the fields take whole numbers,
// and decimal odds are written as a fraction of them.
inline constexpr std::string_view decimalOddsHint =
    "小数は入力できません。1/319.7 は 分子 10、分母 3197";

// Beside the progress bar while the run is paused.
inline constexpr std::string_view pausedStatus = "中断中";

// Why Start refuses the four fields, by how far the window goes with each: with no settings read
// (a field empty, unreadable or beyond 32 bits) nothing changes; with settings read but refused
// (分母 0, a count outside its field's range, 分子 not below 分母) the settings are kept (unless a
// run still reads them) and nothing else changes; a negative 試行回数 clears the window as a start
// does, then plays nothing.
enum class StartRefusal {
    none,
    noSettings,
    settingsRefused,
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

    // Each field read as a whole number between blanks, plain or grouped by `groupSeparator` as
    // the program writes its figures. A field that is empty, or holds blanks only, refuses them
    // all with the empty-field message; otherwise the first field (Edit1 to Edit4) that holds no
    // number is named ("抽選回数に数値として読めない文字があります"), then the first whose number
    // lies outside its range ("試行回数には1から2,147,483,647までの数を入力してください", numbers
    // grouped); 分母 0 has a message of its own. Then 分子 must be below 分母. 分子 may be 0: a
    // run without wins is an experiment of its own.
    RunInputReading read(std::string_view groupSeparator) const;
};

// Label24: "1/" and 1 / (numerator / denominator) as a two-decimal number; "-" when either text
// holds no 32-bit number (read as Start reads it) or either number is 0.
std::string probabilityLabelText(std::string_view numeratorText, std::string_view denominatorText,
                                 const LocaleSeparators& separators);

// On the progress bar: the share of the days begun, rounded down so that 100% means done
// ("42%"), and during a run that has played for a few seconds the time left at its rate so far
// ("42%　残り約1分20秒"). `runningSeconds` leaves out the time paused.
std::string progressText(std::int64_t trialsBegun, std::int64_t trialCount, double runningSeconds,
                         std::string_view groupSeparator);

// A time left rounded up: "約45秒", "約1分20秒", from an hour on in minutes: "約2時間5分".
std::string remainingTimeText(double seconds, std::string_view groupSeparator);

// Beside the progress bar once a run has ended: after 中止 "中止しました（1,420日目まで）",
// naming the last day that was played (grouped with `groupSeparator`); nothing after a run that
// ended any other way.
std::string runEndStatus(RunEnd end, std::int32_t trialsPlayed, std::string_view groupSeparator);

}  // namespace ruvenka

/*
 * Describes the main window for the tooltips and the help: what each input, button, result figure,
 * chart and history filter means and how its value is computed. Three local functions each give a
 * run of entries, and mainWindowHelp() joins them in that order under one topic. Inputs and the
 * result area carry their captions here, whereas the figures take theirs from the core's summary
 * table through figureEntry(). There is no state; a call builds new vectors from constants.
 */
#include "analysis/results/SummaryFigures.h"
#include "help/HelpCatalogue.h"

// The main window's entries: the inputs and run controls of the left column, the fourteen
// figures, the charts, the history and its filter.

namespace ruvenka {

namespace {

// An entry lists a field together with its labels, so that the tooltip shows on whichever of them
// is pointed at. The names are the controls' objectNames and say nothing about their purpose, so
// check the caption beside them before moving one to another entry.
std::vector<HelpEntry> inputEntries() {
    // Worked example for the chart widths: with 2,000 spins a day and 20 divisions the even width
    // is 100 spins. With a longest gap of 800 the other setting gives (800 ÷ 8 × 10) ÷ 20 = 50
    // spins, which is narrower and so is used; a longest gap of 1,800 would give 112.5, and the
    // even width stays. The bare < and > in the copy button's tooltip are fine because tooltips
    // are escaped; in a definition they would be read as a tag.
    return {
        {{"Label18", "Edit1"},
         "分子",
         "main-numerator",
         "当選確率 分子/分母 の分子です。1/319.7 のような小数の確率は、分子 10・分母 3197 "
         "のように整数にして入力します。",
         "1回転ごとの当選確率は p = 分子 ÷ 分母 です。分子 0 "
         "は一度も当たらない台の実験として実行できます。"},
        {{"Label20", "Edit2"},
         "分母",
         "main-denominator",
         "当選確率 分子/分母 の分母です。毎回転、分子/分母 の確率で当選するかを抽選します。",
         "分母は分子より大きい整数です。入力欄は整数だけを受け付けます。"},
        {{"Label24"},
         "1/X 表示",
         "main-probability",
         "入力した当選確率を 1/X の形で示します。X = 分母 ÷ 分子 です。",
         "平均すると X 回転に1回当たる、という意味です（平均当選間隔）。"},
        {{"Label7", "Edit3", "Label39"},
         "抽選回数（入力）",
         "main-spins-per-trial",
         "一日（1試行）に回す回転数です。",
         "1試行は、一日の実践で抽選回数だけ回転させることにあたります。"
         "日をまたいでハマリは続きません。"},
        {{"Label2", "Edit4", "Label8"},
         "試行回数",
         "main-trial-count",
         "シミュレーションする日数（試行の数）です。",
         "総抽選回数 = 抽選回数 × 試行回数 です。"},
        {{"Label46", "SpinEdit1", "Label47"},
         "グラフの分割数",
         "main-divisions",
         "当選間回転数のグラフと一試行における当選回数のグラフの棒の数です。",
         "変えるとすぐにグラフを描き直します。"},
        {{"CheckBox1"},
         "グラフ表示を均等割りにする",
         "main-even-divisions",
         "オンでは当選間回転数のグラフを 抽選回数 ÷ 分割数 の等しい幅で区切り、"
         "オフでは最大ハマリに合わせた幅で区切ります。",
         "オフの幅は (最大ハマリ ÷ 8 × 10) ÷ 分割数 回転です（等幅より狭いときだけ）。"},
        {{"Button1"},
         "スタート",
         "main-start",
         "入力した条件でシミュレーションを始めます。乱数のシードは時刻から決まります。",
         "実行中に押すと、今の実行をやめて新しく始めます。使ったシードは詳細分析ウインドウに"
         "表示され、同じシードで再実行できます。"},
        {{"ProgressBar1"},
         "進み具合",
         "main-progress",
         "実行の進み具合です。始まった試行の数 ÷ 試行回数 を示します。",
         ""},
        {{"Button2"},
         "中止",
         "main-abort",
         "実行を止めます。それまでに始まった試行の結果が表示されます。",
         "止めた日の試行は、そこまでの回転数で数えます。"},
        {{"Button3"}, "中断", "main-pause", "実行を一時停止します。再開で続きから実行します。", ""},
        {{"Button4"}, "再開", "main-resume", "中断した実行を続けます。", ""},
        {{"Label48"},
         "実行の状態",
         "main-status",
         "中断中であること、中止した実行がどこまで進んだかを示します。",
         ""},
        {{"Button9"},
         "結果をコピー",
         "main-copy",
         "十四の集計値を「項目名<タブ>値」の行でクリップボードにコピーします。",
         "表計算ソフトにそのまま貼り付けられます。"},
        {{"Button7"},
         "確率計算機",
         "main-calculator",
         "ST・確変の連荘率とトータル継続率を計算する確率計算機を開きます。",
         ""},
        {{"Button8"},
         "詳細分析",
         "main-analysis",
         "ハマリ分析と収支シミュレーションのある詳細分析ウインドウを開きます。",
         ""},
        {{"CheckBox2"},
         "理論値を重ねる",
         "main-theory",
         "三つのグラフに、同じ確率・抽選回数・試行回数から計算した期待値（理論値）を"
         "点線と印で重ねます。",
         "理論値はシミュレーションせず、二項分布・幾何分布の式から直接求めます。"},
    };
}

// Each figure is named by a pointer to its member of SummaryFigures, so a misspelt or renamed
// figure stops the build, unlike a lookup by text. The caption found through it is the one in the
// core's table, and only the controls, anchor and texts are given here.
std::vector<HelpEntry> figureEntries() {
    // Has to be a reference: figureEntry() deduces the number of rows from an array type, and a
    // plain auto would turn the array into a pointer.
    const auto& table = summaryFigureCaptions;
    // Two examples tie the texts together. In a day of 100 spins with wins on spins 30 and 50, the
    // gaps are 30 and 20 and the tail is 50, so the shortest gap is 20 but the longest is 50,
    // because only the longest counts the tail. In a run of 30 days of 2,000 spins with 190 wins,
    // the probability is 60,000 ÷ 190, shown as 1/315.79, and the average is 190 ÷ 30 = 6.33 wins
    // a day.
    return {
        figureEntry(table, &SummaryFigures::totalSpins, {"Label4", "Label25"}, "figure-total-spins",
                    "実行した回転数の合計です。", "総抽選回数 = 抽選回数 × 実践日数。"),
        figureEntry(table, &SummaryFigures::totalWins, {"Label5", "Label26"}, "figure-total-wins",
                    "実行全体で当選した回数の合計です。", ""),
        figureEntry(
            table, &SummaryFigures::runProbability, {"Label6", "Label27"}, "figure-run-probability",
            "実行全体で実際に出た当選確率です。総抽選回数を総当選回数で割って 1/x で示します。",
            "x = 総抽選回数 ÷ 総当選回数（小数2桁）。当選がなければ「-」です。"),
        figureEntry(table, &SummaryFigures::shortestGap, {"Label10", "Label28"},
                    "figure-shortest-gap", "当選間回転数のうち最も短いものです。",
                    "当選間回転数は、前の当選（その日の最初の当選ではその日の始め）から当選した"
                    "回転までの回転数で、当選した回転を含みます。"),
        figureEntry(
            table, &SummaryFigures::longestGap, {"Label11", "Label29"}, "figure-longest-gap",
            "当たらずに回した回転数の最大です。日の終わりまで当たらなかった回転も含みます。",
            "当選間回転数と、各日の最後の当選から日の終わりまでの回転数（最終回転）の"
            "うち最大のものです。"),
        figureEntry(table, &SummaryFigures::trialsPlayed, {"Label9", "Label30"},
                    "figure-trials-played",
                    "実行した日数です。中止したときは、それまでに始まった日数です。", ""),
        figureEntry(table, &SummaryFigures::averageWins, {"Label15", "Label35"},
                    "figure-average-wins", "一日あたりの平均当選回数です。",
                    "平均当選回数 = 総当選回数 ÷ 実践日数（小数2桁）。"),
        figureEntry(table, &SummaryFigures::noHitTrials, {"Label38", "Label37"}, "figure-no-hit",
                    "一度も当たらなかった日（ノーヒット）の数です。", ""),
        figureEntry(table, &SummaryFigures::slowestFirstWin, {"Label16", "Label31"},
                    "figure-slowest-first-win",
                    "その日の最初の当選（初当たり）までの回転数のうち最も多いものです。",
                    "ノーヒットの日は含みません。"),
        figureEntry(table, &SummaryFigures::fastestFirstWin, {"Label17", "Label32"},
                    "figure-fastest-first-win",
                    "その日の最初の当選（初当たり）までの回転数のうち最も少ないものです。",
                    "ノーヒットの日は含みません。"),
        figureEntry(table, &SummaryFigures::mostWins, {"Label14", "Label33"}, "figure-most-wins",
                    "一日の当選回数の最大です。", ""),
        figureEntry(table, &SummaryFigures::mostWinsProbability, {"Label1", "Label34"},
                    "figure-most-wins-probability",
                    "最も当たった日の当選確率です。抽選回数を最高当選回数で割って 1/x で示します。",
                    "x = 抽選回数 ÷ 最高当選回数（小数2桁）。"),
        figureEntry(table, &SummaryFigures::fewestWins, {"Label36", "Label44"},
                    "figure-fewest-wins", "一度以上当たった日のうち、一日の当選回数の最小です。",
                    "ノーヒットの日は除きます。どの日も当たらなければ 0 です。"),
        figureEntry(table, &SummaryFigures::fewestWinsProbability, {"Label43", "Label45"},
                    "figure-fewest-wins-probability",
                    "最も当たらなかった日（ノーヒットを除く）の当選確率を 1/x で示します。",
                    "x = 抽選回数 ÷ 最低当選回数（小数2桁）。"),
    };
}

// Covers what a run leaves on the screen, in the order charts, history, filter. The two filter
// modes count different things, days in one and single gaps in the other, so the texts on the
// bounds and on the number of matches have to hold for both.
std::vector<HelpEntry> resultAreaEntries() {
    // In the second chart a gap is measured against E: at 10/3197, E is 319.7, so a gap of 480
    // spins is about 1.5 times E. The history tooltip shows its day header in angle brackets,
    // which again relies on tooltips being escaped.
    return {
        {{"Chart1"},
         "当選間回転数のグラフ",
         "chart-spins-between-wins",
         "当選を、そこまでにかかった回転数（当選間回転数）の区間ごとに数えた棒グラフです。"
         "折れ線は左からの累積割合です。",
         "最後の二本は、抽選回数ちょうどで当たった数と、ノーヒットの日の数です。"
         "累積割合 = その棒までの合計 ÷ 全体。"},
        {{"Chart2"},
         "当選確率に対して○倍で当選した割合",
         "chart-gap-against-expectation",
         "当選間回転数を平均当選間隔 E の何倍かで分け、各区分の当選が全体に占める割合です。",
         "E = 分母 ÷ 分子。区分は「～1/10」から「～7倍」「7倍超」、最後がノーヒットの日です。"
         "割合 = 区分の数 ÷ 全区分の合計。"},
        {{"Chart3"},
         "一試行における当選回数のグラフ",
         "chart-wins-per-trial",
         "日ごとの当選回数を区間に分け、その区間に入った日数を数えた棒グラフです。",
         "区間は最も少ない当選回数から分割数の数だけ等しい幅で作ります。"},
        {{"Label19", "Label12", "ListBox1"},
         "当選履歴",
         "history-list",
         "日ごとの当選間回転数の一覧です。「<試行 N回目>[当選回数]」の下に各当選間回転数、"
         "括弧内はその日の最終回転です。",
         "40,000行程度で表示を打ち切ります。右クリックの「CSV形式で保存...」は打ち切らずに"
         "全体を保存します。"},
        {{"GroupBox5"},
         "履歴絞込み",
         "history-filter",
         "条件に合う日または当選だけを当選履歴に表示します。",
         "当選回数で絞り込むと条件に合う日の全体を、当選間回転数で絞り込むと条件に合う"
         "当選（最終回転を含む）ごとにその日を表示します。"},
        {{"RadioButton1"},
         "当選回数で絞り込む",
         "history-filter-wins",
         "一日の当選回数が下限以上・上限以下の日を表示します。",
         ""},
        {{"RadioButton2", "Label21"},
         "当選間回転数で絞り込む",
         "history-filter-gaps",
         "当選間回転数（各日の最終回転を含む）が下限以上・上限以下のものを表示します。",
         ""},
        {{"Edit5", "Label22"},
         "下限",
         "history-filter-from",
         "絞込みの下限（この値以上）です。",
         "空欄は下限なしです。"},
        {{"Edit6", "Label23"},
         "上限",
         "history-filter-to",
         "絞込みの上限（この値以下）です。",
         "空欄は上限なしです。"},
        {{"Label42"},
         "該当件数",
         "history-filter-count",
         "絞込みの条件に合った件数です。",
         "当選回数では日数、当選間回転数では当選（最終回転を含む）の数です。"},
        {{"Button5"}, "表示", "history-filter-show", "条件で絞り込んだ当選履歴を表示します。", ""},
        {{"Button6"},
         "リセット",
         "history-filter-reset",
         "絞込みをやめ、当選履歴全体を表示します。",
         ""},
    };
}

}  // namespace

HelpTopic mainWindowHelp() {
    // The inputs go straight in as the first entries; the other two runs are appended below.
    // "Form1" is the objectName under which helpTopic() finds this window.
    HelpTopic topic{"Form1", "メインウインドウ", "main-window", "main-window.html", inputEntries()};
    // The braced list runs its calls from left to right, so the figures come before the charts and
    // the history. Its elements are const, so the strings are copied and cannot be moved out; that
    // is done once, when the help tables are built.
    for (std::vector<HelpEntry> part : {figureEntries(), resultAreaEntries()}) {
        topic.entries.insert(topic.entries.end(), part.begin(), part.end());
    }
    return topic;
}

}  // namespace ruvenka

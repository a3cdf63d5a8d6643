/*
 * Supplies the help texts of three topics, each a HelpTopic with the name of a form or tab sheet,
 * a title, an anchor, a page file name and its entries in order. An entry ties control or row
 * names to a caption, an anchor, a tooltip and a definition. The drought rows' captions are read
 * from a report built on an empty run, so they are not typed here a second time. The money page is
 * put together in two steps, with shared condition and machine entries spliced in by position.
 */
#include "analysis/charts/GapTally.h"
#include "analysis/drought/DroughtAnalysis.h"
#include "analysis/money/BalanceAnalysis.h"
#include "help/HelpCatalogue.h"

// The 詳細分析 window's entries: the replay row under the pages, the drought page and the money
// page.

namespace ruvenka {

namespace {

// The captions of the drought page's rows named `name` after their section's title, as the page
// shows them while no run stands ("ハマリ：50%点、75%点 …"): a row's caption may carry the run's
// numbers, its name does not.
std::string droughtRowCaption(std::string_view name) {
    // Built on the first call and kept, since each drought row entry asks for it again. Empty
    // records are enough because only names, titles and captions are read, not figures.
    static const DroughtReport shape =
        DroughtAnalysis(RunRecords(), GapTally(WinHistory())).report(LocaleSeparators());
    std::string caption;
    for (const FigureSection& section : shape.sections) {
        for (const FigureRow& row : section.rows) {
            if (row.name != name) {
                continue;
            }
            // The first match brings its section's title, later ones only a separator. Rows
            // sharing a name therefore belong in one section: a match in a second section would be
            // listed under the first one's title.
            caption += caption.empty() ? section.title + "：" : "、";
            caption += row.caption;
        }
    }
    // Empty when no row has the name, so renaming a row in the report needs the same change in
    // droughtPageHelp().
    return caption;
}

// A row of the drought page: its labels carry the row's name.
HelpEntry droughtRowEntry(std::string_view name, std::string anchor, std::string tooltip,
                          std::string definition) {
    return {{std::string(name)},
            droughtRowCaption(name),
            std::move(anchor),
            std::move(tooltip),
            std::move(definition)};
}

}  // namespace

HelpTopic analysisWindowHelp() {
    // A control name is unique only together with the topic's name: Label1 and Edit1 occur again
    // in the calculator's topic, Form2, for other fields. The seed range in the text is that of
    // the 32-bit unsigned seed in RunIdentity.
    return {"Form3",
            "詳細分析ウインドウ",
            "analysis-window",
            "analysis-window.html",
            {
                {{"Label1"},
                 "乱数シード",
                 "analysis-seed",
                 "表示中の結果を出した実行の乱数シードです。選択してコピーできます。",
                 "同じ条件と同じシードからは、記録の一つ一つまで同じ実行になります。"},
                {{"Label2", "Edit1"},
                 "シード",
                 "analysis-seed-field",
                 "再実行するシード（0 から 4,294,967,295 までの整数）を入力します。",
                 "入力できないときは、その理由が下に表示されます。"},
                {{"Button1"},
                 "このシードで再実行",
                 "analysis-replay",
                 "メインウインドウの今の条件で、入力したシードから実行し直します。",
                 ""},
            }};
}

// The definitions keep two ways of counting apart: the percentage points take only gaps ended by a
// win, the lookup takes the day's start and each win as long as N spins remain. In a 2,000-spin
// day with its one win at spin 1,800 and N = 300, the points see one gap of 1,800; the lookup
// counts the start as a drought and leaves the win out, as only 200 spins follow it.
HelpTopic droughtPageHelp() {
    // The formulas can be checked by hand. With p = 1/319 and 2,000 spins a day, the mean is 2,000
    // ÷ 319 = 6.27 wins, the deviation √(6.27 × 318/319) = 2.50, and the share of days without a
    // win (318/319)^2000, about 0.19%. In the lookup, N = 319 gives (318/319)^319 = 36.7%, or
    // 1/2.72.
    return {
        "TabSheet1",
        "ハマリ分析",
        "drought-page",
        "drought-page.html",
        {
            droughtRowEntry(
                "DroughtPoint", "drought-points",
                "当選間回転数の分布の点です。L%点は、当選までの回転数の L% "
                "がその値以下になる最小の値です。",
                "今回の結果は、日の途中で当選した当選間回転数だけで数えます（最終回転は"
                "含みません）。理論値は同じ確率・抽選回数・日数で期待される当選間回転数の"
                "数から同じように求めます。"),
            droughtRowEntry(
                "LongestDrought", "drought-longest",
                "最大ハマリ（最終回転を含む最大の当たらなかった回転数）です。"
                "理論値はこの日数で起きる最大ハマリの中央値です。",
                "理論値は、各日の最大ハマリの分布を日数分かけ合わせた分布の50%点です。"),
            droughtRowEntry("LongestDroughtRange", "drought-longest-range",
                            "同じ条件の実行の最大ハマリが95%の確率で収まる範囲です。",
                            "最大ハマリの分布の2.5%点から97.5%点までです。"),
            droughtRowEntry("WinsMean", "drought-wins-mean", "一日あたりの当選回数の平均です。",
                            "理論値 = 抽選回数 × p（p = 分子 ÷ 分母、二項分布の平均）。"),
            droughtRowEntry("WinsDeviation", "drought-wins-deviation",
                            "一日の当選回数の標準偏差（ばらつきの大きさ）です。",
                            "今回の結果は日数で割った標準偏差、理論値は √(抽選回数 × p × (1 − "
                            "p))。"),
            droughtRowEntry("NoWinDays", "drought-no-win-days",
                            "一度も当たらなかった日の割合です。",
                            "今回の結果 = ノーヒットの日数 ÷ 日数、理論値 = (1 − p)<sup>抽選回数"
                            "</sup>。"),
            droughtRowEntry("WinsPoint", "drought-wins-points",
                            "一日の当選回数の分布の点です。L%点は、L% の日の当選回数がその値以下"
                            "になる最小の値です。",
                            "理論値は二項分布から求めます。"),
            droughtRowEntry("FirstWinMedian", "drought-first-win-median",
                            "その日の最初の当選（初当たり）までの回転数の中央値です。",
                            "ノーヒットの日はどの回転数よりも遅いものとして数えます。理論値は幾何"
                            "分布の中央値です。"),
            droughtRowEntry("LateFirstWin", "drought-late-first-win",
                            "平均当選間隔 E の2倍・3倍の回転数まで初当たりがなかった日の割合です。",
                            "その回転数より長く続いた日のうち、その回転数まで当たらなかった日を数え"
                            "て日数で割ります。理論値 = (1 − p)<sup>回転数</sup>。"),
            {{"GroupBox4", "Edit2"},
             std::string(droughtLookupCaption),
             "drought-lookup",
             "入力した N 回転のあいだ当たらない確率です。「確率」は百分率、「1/X」は X = 1 ÷ "
             "確率 で示します。",
             "N は0以上の整数で、入力するたびに計算し直します。"},
            {{"Label5", "Label6"},
             "N回転ハマる確率（今回の結果）",
             "drought-lookup-run",
             "ハマリが始まりうる時点（日の始めと各当選）のうち、その後 N "
             "回転当たらなかった割合です。",
             "数えるのは、その日の残りが N 回転以上あった時点だけです。ハマリの%点は当選で終わった"
             "当選間回転数だけを数えるので、同じ N でも値が異なります。"},
            {{"Label7", "Label8"},
             "N回転ハマる確率（理論値）",
             "drought-lookup-theory",
             "N 回転続けて外れる確率の理論値です。",
             "理論値 = (1 − p)<sup>N</sup>。"},
            {{"GroupBox5"},
             "平均当選間隔の倍数でハマる確率",
             "drought-table",
             "N を平均当選間隔 E の1・2・3・5・10倍としたときのハマる確率です。",
             "E = 分母 ÷ 分子。各行の求め方は N回転ハマる確率と同じです。"},
        }};
}

HelpTopic balancePageHelp() {
    const auto& table = balanceFigureCaptions;
    // The indexes up to 2 and the begin() + 3 further down need at least three entries here; their
    // order decides which conditions stand at the top and which under the machine's controls.
    const std::vector<HelpEntry> conditions = playConditionEntries("", "balance");
    // The formulas depend on each other: the border is the r at which a spin's expected value is
    // 0. With p = 1/100, B = 500, c = 50 and x = 25, a spin returns 5 ÷ 0.5 × 100 ÷ 25 = 40 yen,
    // and the border is 10 × 25 × 0.5 ÷ 5 = 25 spins per 1,000 yen, which cost 40 yen each. At r =
    // 20 a spin costs 50 yen, so 2,000 spins lose 20,000 yen.
    HelpTopic topic{
        "TabSheet2",
        "収支シミュレーション",
        "balance-page",
        "balance-page.html",
        {
            conditions[0],
            conditions[1],
            conditions[2],
            {{"BallsPerHitEditCaption", "BallsPerHitEdit"},
             "大当たり1回の出玉",
             "balance-balls-per-hit",
             "大当たり1回で得る玉の数 B です。",
             ""},
            {{"ContinuationEditCaption", "ContinuationEdit"},
             "継続率",
             "balance-continuation",
             "当たりのあと連チャンが続く確率 c（％）です。0 なら当選1回が当たり1回です。",
             "各当選の連チャンの長さは、実行のシードから決まる専用の乱数で引きます。平均 = 1 ÷ "
             "(1 − c/100) 回。"},
            figureEntry(table, &BalanceFigures::investment,
                        {"InvestmentCaption", "InvestmentLabel"}, "balance-investment",
                        "すべての回転を現金で回したときの費用の合計です。",
                        "総投資 = 総抽選回数 × 1,000 ÷ r 円。"),
            figureEntry(table, &BalanceFigures::takings, {"TakingsCaption", "TakingsLabel"},
                        "balance-takings", "出玉をすべて交換したときの金額の合計です。",
                        "総回収 = 当たりの合計回数 × B × 100 ÷ x 円。"),
            figureEntry(table, &BalanceFigures::balance, {"BalanceCaption", "BalanceLabel"},
                        "balance-balance", "総回収から総投資を引いた収支です。",
                        "収支 = 総回収 − 総投資。"),
            figureEntry(table, &BalanceFigures::averagePerDay, {"AverageCaption", "AverageLabel"},
                        "balance-average", "一日あたりの収支の平均です。",
                        "1日平均 = 収支 ÷ 日数。"),
            figureEntry(table, &BalanceFigures::expectedPerDay,
                        {"ExpectedCaption", "ExpectedLabel"}, "balance-expected",
                        "一日の収支の期待値（理論値）です。",
                        "1回転の期待値 = p × B ÷ (1 − c/100) × 100 ÷ x − 1,000 ÷ r 円、"
                        "これに抽選回数を掛けます。"),
            figureEntry(table, &BalanceFigures::winningDayShare,
                        {"WinningShareCaption", "WinningShareLabel"}, "balance-winning-share",
                        "収支がプラスで終わった日の割合です。", "勝ち日の割合 = 勝ち日数 ÷ 日数。"),
            figureEntry(table, &BalanceFigures::bestDay, {"BestDayCaption", "BestDayLabel"},
                        "balance-best-day", "一日の収支の最大（最も勝った日）です。", ""),
            figureEntry(table, &BalanceFigures::worstDay, {"WorstDayCaption", "WorstDayLabel"},
                        "balance-worst-day", "一日の収支の最小（最も負けた日）です。", ""),
            figureEntry(table, &BalanceFigures::maxDrawdown, {"DrawdownCaption", "DrawdownLabel"},
                        "balance-drawdown",
                        "収支累計が、それまでの最高値から最も大きく下がった額です。",
                        "最初の日の前（0円）も最高値に数えます。"),
            figureEntry(table, &BalanceFigures::border, {"BorderCaption", "BorderLabel"},
                        "balance-border",
                        "この条件で期待値が0になる回転率（ボーダー）です。これより回れば"
                        "期待値はプラスです。",
                        "ボーダー = 10 × x × (1 − c/100) ÷ (p × B) 回/千円。"),
            figureEntry(table, &BalanceFigures::parBorder, {"ParBorderCaption", "ParBorderLabel"},
                        "balance-par-border", "交換率が等価のときのボーダーです。",
                        "上の式で x を等価の交換率（4円は25玉、1円は100玉）にしたものです。"),
            {{"ModelLabel"},
             "前提",
             "balance-model",
             "収支の計算が置いている前提です。1回転の費用、平均の連チャン数と出玉、1玉の価値を示し"
             "ます。",
             "すべての回転を現金で回し、すべての当選を初当たりとして数えます。"},
            {{"BalanceSpreadChart"},
             "日ごとの収支の分布",
             "balance-spread-chart",
             "一日の収支を約20の金額の区間に分け、区間ごとの日数を数えた棒グラフです。",
             ""},
            {{"SlumpGraphChart"},
             "スランプグラフ",
             "balance-slump-chart",
             "収支の累計を日ごとにたどった折れ線です。点線は理論値（期待値の累計）です。",
             ""},
        }};
    std::vector<HelpEntry> machine = machineControlEntries();
    // 持ち玉遊技 and 1時間の回転数 stand under the machine's controls on the page.
    machine.insert(machine.begin() + 3, conditions.begin() + 3, conditions.end());
    // Five is the number of entries ahead of 総投資 in the list above, so adding or removing one
    // there shifts this position. The machine list must already hold the remaining conditions,
    // because insert copies it as it stands.
    topic.entries.insert(topic.entries.begin() + 5, machine.begin(), machine.end());
    return topic;
}

}  // namespace ruvenka

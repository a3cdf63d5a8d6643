/*
 * Holds the comparison page's help as data: for its inputs, buttons, result rows and charts, the
 * controls, caption, anchor, tooltip and definition. The table is joined from three runs: the
 * machine, spin and day inputs, then the play conditions, then the seed, run buttons, result rows
 * and charts. The play conditions come from a function that takes name prefixes, so that another
 * page can show the same texts on its own controls. Result rows take their captions from the
 * core's comparison table by name, while the other captions are written here. The order of the
 * entries is the order in which the help prints them.
 */
#include "analysis/money/MachineComparison.h"
#include "help/HelpCatalogue.h"

// The play conditions, which the money page and the comparison page both ask for, and the 機種比較
// page's entries.

namespace ruvenka {

namespace {

// The entry of a row of the comparison table: its labels carry the row's name, its caption is the
// core's.
HelpEntry rowEntry(std::string_view name, std::string anchor, std::string tooltip,
                   std::string definition) {
    // A linear search by exact name, made anew for each row entry. The help tables are built once,
    // in helpTopics(), so its cost does not recur.
    for (const ComparisonRowCaption& row : comparisonRowCaptions()) {
        if (row.name == name) {
            // The row's name does two jobs: it is the key into the core's captions and the
            // objectName of the controls that show the tooltip. Renaming a row in the core
            // therefore means renaming it here and on those controls.
            return {{std::string(name)},
                    row.caption,
                    std::move(anchor),
                    std::move(tooltip),
                    std::move(definition)};
        }
    }
    // A name that no row carries still gives a full entry, with an empty caption. In the help its
    // heading then has an anchor but no text, and nothing else reports the mismatch.
    return {{std::string(name)}, {}, std::move(anchor), std::move(tooltip), std::move(definition)};
}

}  // namespace

// Both prefixes go in front of fixed stems, so the same five texts serve several pages. Each
// caller needs an anchorPrefix of its own, since anchors are unique in the whole help and a
// repeated prefix would repeat all five.
std::vector<HelpEntry> playConditionEntries(std::string_view controlPrefix,
                                            std::string_view anchorPrefix) {
    // Joins prefix and stem with nothing between them: "Compare" and "SpinRateEdit" give
    // "CompareSpinRateEdit", which has to be the control's exact objectName.
    const auto controls = [&](std::initializer_list<std::string_view> names) {
        std::vector<std::string> named;
        for (const std::string_view name : names) {
            named.push_back(std::string(controlPrefix) + std::string(name));
        }
        return named;
    };
    // The hyphen is added here, so the prefix is passed without one: "comparison" and "spin-rate"
    // give "comparison-spin-rate".
    const auto anchor = [&](std::string_view what) {
        return std::string(anchorPrefix) + "-" + std::string(what);
    };
    // The texts hang together by their numbers. At r = 20 a spin costs 1,000 ÷ 20 = 50 yen, or 250
    // ÷ 20 = 12.5 balls at 4 yen. At par, x = 25, those balls are worth 12.5 × 4 = 50 yen, the
    // same as cash; at x = 28 they are worth about 44.6 yen, which is why held balls gain as the
    // exchange rate worsens.
    return {
        {controls({"SpinRateEditCaption", "SpinRateEdit"}), "回転率", anchor("spin-rate"),
         "千円分の玉で回る回転数 r（回/千円）です。1回転の費用は 1,000 ÷ r 円です。",
         "千円で借りられる玉は、4円では250玉、1円では1,000玉です。"},
        {controls({"PriceButtonsCaption", "FourYenButton", "OneYenButton"}), "貸玉",
         anchor("ball-price"), "玉を借りる料金です。4円パチンコか1円パチンコかを選びます。", ""},
        {controls({"ExchangeRateEditCaption", "ExchangeRateEdit"}), "交換率",
         anchor("exchange-rate"), "100円に交換するのに必要な玉の数 x（玉/100円）です。",
         "1玉 = 100 ÷ x 円。4円なら25玉、1円なら100玉が等価です。"},
        {controls({"HeldBallsCheck"}), "持ち玉遊技", anchor("held-balls"),
         "出玉で次の回転を回します。日の終わりに残った玉を交換します。",
         "持ち玉では1回転に 250 ÷ r 玉（1円は 1,000 ÷ r 玉）を使います。交換率が等価より低いほど"
         "現金より有利です。"},
        {controls({"SpinsPerHourEditCaption", "SpinsPerHourEdit"}), "1時間の回転数",
         anchor("spins-per-hour"), "1時間に回せる回転数です。時給の計算に使います。",
         "時給 = 1回転の期待値 × 1時間の回転数。"},
    };
}

// The shared conditions belong in the middle of the page, and a braced list cannot take in a
// vector, so the entries are put together in three steps.
HelpTopic comparisonPageHelp() {
    // The first four members are all strings set by position (name, title, anchor, guide file), so
    // the compiler would not notice two of them swapped. The first is the key that helpTopic()
    // compares.
    HelpTopic topic{
        "TabSheet4",
        "機種比較",
        "comparison-page",
        "comparison-page.html",
        {
            {{"MachineCaption1", "MachineCaption2", "MachineCaption3", "MachineCaption4",
              "MachineCombo1", "MachineCombo2", "MachineCombo3", "MachineCombo4"},
             "機種1～機種4",
             "comparison-machines",
             "比べる機種です。用意した機種か、読み込んだスペックファイルの機種を選びます。機種3と"
             "機種4は「なし」にできます。",
             "2つ以上の機種を選ぶと比較できます。"},
            {{"LoadSpecButton1", "LoadSpecButton2", "LoadSpecButton3", "LoadSpecButton4"},
             "読込…",
             "comparison-load",
             "スペックファイル（JSON）を読み込み、その欄の機種にします。読み込んだ機種はほかの欄で"
             "も選べます。",
             "壊れたファイルや大きすぎるファイルは、理由を示して読み込みません。"},
            {{"CompareSpinsEditCaption", "CompareSpinsEdit"},
             "抽選回数",
             "comparison-spins",
             "1日（1試行）に回す回転数です。どの機種も同じ回転数を回します。",
             "メインウインドウの抽選回数と同じ範囲の整数で入力します。"},
            {{"CompareDaysEditCaption", "CompareDaysEdit"},
             "試行回数",
             "comparison-days",
             "実行する日数（試行回数）です。どの機種も同じ日数を実行します。",
             "メインウインドウの試行回数と同じ範囲の整数で入力します。"},
        }};
    // Kept in a local because the insert below needs begin and end of one and the same vector; two
    // calls would give iterators of two different ones.
    const std::vector<HelpEntry> conditions = playConditionEntries("Compare", "comparison");
    topic.entries.insert(topic.entries.end(), conditions.begin(), conditions.end());
    // Tooltips are plain text and get escaped, while definitions go into the help as HTML, so
    // markup such as the <sup> of the standard deviation may stand only in a definition. In the
    // odds row, 65536 ÷ 205 = 319.69, which is the 1/319.7 of the caption rounded.
    const std::vector<HelpEntry> rest{
        {{"CompareSeedEditCaption", "CompareSeedEdit"},
         "乱数シード",
         "comparison-seed-field",
         "比較に使う乱数シードです。空欄なら時計から選びます。",
         "どの機種も同じシードから実行します。同じシードと同じ条件なら、比較もコマンドライン"
         "（ruvenka-cli compare --seed）も同じ結果になります。"},
        {{"CompareButton"},
         "比較を実行",
         "comparison-run",
         "選んだ機種を1台ずつ順に実行し、比較表とグラフを表示します。",
         "各機種はスペックどおりの通常時の確率（分数のまま）で実行し、収支シミュレーションと同じ"
         "方法で収支を計算します。メインウインドウの結果は変わりません。"},
        {{"StopButton"},
         "中止",
         "comparison-stop",
         "実行中の比較を止めます。ウインドウを閉じても止まります。",
         ""},
        {{"ComparisonConditions"},
         "比較の条件",
         "comparison-conditions",
         "表示中の比較を実行した条件です。",
         ""},
        rowEntry("ComparisonMachine", "comparison-machine",
                 "比べた機種の名前です。名前の色がグラフの線の色です。", ""),
        rowEntry("ComparisonOdds", "comparison-odds",
                 "その機種を実行した通常時の確率です。スペックどおりの分数で示します。",
                 "1/319.7 の機種なら 205/65536 のように、約分しない分数です。"),
        rowEntry("ComparisonSeed", "comparison-seed",
                 "各機種の実行に使った乱数シードです。全機種で同じです。",
                 "このシードを「乱数シード」に入力すると、同じ比較をやり直せます。"),
        rowEntry("ComparisonParBorder", "comparison-par-border",
                 "交換率が等価のとき、期待値が0になる回転率（理論値）です。",
                 "機種のスペックから閉じた式で求めます。"),
        rowEntry("ComparisonCashBorder", "comparison-cash-border",
                 "入力した交換率で、現金で回したとき期待値が0になる回転率（理論値）です。",
                 "これより回れば期待値はプラスです。"),
        rowEntry("ComparisonExpectedPerSpin", "comparison-expected-spin",
                 "1回転あたりの収支の期待値（理論値）です。",
                 "期待値 = 1回転で得る玉の期待値 × 1玉の価値 − 1回転の費用。"),
        rowEntry("ComparisonExpectedPerDay", "comparison-expected-day",
                 "1日の収支の期待値（理論値）です。",
                 "1回転の期待値に1日の抽選回数を掛け、遊タイムの分も加えます。"),
        rowEntry("ComparisonHourly", "comparison-hourly", "1時間あたりの期待値（理論値）です。",
                 "時給 = 1回転の期待値 × 1時間の回転数。"),
        rowEntry("ComparisonMeanDay", "comparison-mean-day", "実行した日の収支の平均です。",
                 "平均 = 日ごとの収支の合計 ÷ 日数。"),
        rowEntry("ComparisonDayDeviation", "comparison-day-deviation",
                 "1日の収支のばらつきの大きさです。大きいほど荒い機種です。",
                 "標準偏差 = √(Σ(日の収支 − 平均)<sup>2</sup> ÷ 日数)。"),
        rowEntry("ComparisonLosingDays", "comparison-losing-days",
                 "収支がマイナスで終わった日の割合です。", "負けた日数 ÷ 日数。"),
        rowEntry("ComparisonWorstDay", "comparison-worst-day",
                 "1日の収支の最小（最も負けた日）です。負けた日がなければ - です。", ""),
        rowEntry("ComparisonDrawdown", "comparison-drawdown",
                 "収支累計が、それまでの最高値から最も大きく下がった額です。",
                 "最初の日の前（0円）も最高値に数えます。"),
        rowEntry("ComparisonLosingMonths", "comparison-losing-months",
                 "最初の日から30日ずつ区切った月のうち、収支の合計がマイナスだった月の割合です。",
                 "30日に満たない最後の区切りは数えません。30日未満の比較では - です。"),
        rowEntry("ComparisonCeiling", "comparison-ceiling",
                 "遊タイムが発動した回数です。遊タイムのない機種は - です。", ""),
        {{"CopyButton"},
         "結果をコピー",
         "comparison-copy",
         "比較の条件と比較表を、タブ区切りのテキストでクリップボードにコピーします。",
         "表計算ソフトにそのまま貼り付けられます。"},
        {{"ComparisonSpreadChart"},
         "1日の収支の分布",
         "comparison-spread-chart",
         "各機種の1日の収支を同じ金額の区間に分け、区間ごとの日数を機種の色の折れ線で示します。",
         "区間は全機種の最も負けた日から最も勝った日までを約20に分けます。右クリックで画像として"
         "保存・コピーできます。"},
        {{"ComparisonSlumpChart"},
         "スランプグラフ",
         "comparison-slump-chart",
         "各機種の収支累計を日ごとにたどった折れ線です。どの機種も同じ日数です。",
         "右クリックで画像として保存・コピーできます。画像には各機種の確率とシードが記録されます"
         "。"},
    };
    // Has to follow the insert of the conditions, or the seed and the results would come before
    // them in the help.
    topic.entries.insert(topic.entries.end(), rest.begin(), rest.end());
    return topic;
}

}  // namespace ruvenka

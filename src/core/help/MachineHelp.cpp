#include "help/HelpCatalogue.h"

// The machine's entries: the money page's machine choice and conditions, its figures beside
// theory, and the 連チャン分析 page.

namespace ruvenka {

std::vector<HelpEntry> machineControlEntries() {
    return {
        {{"MachineCombo"},
         "機種",
         "balance-machine",
         "収支を計算する機種です。単純モデル、用意した機種、保存・読込した機種、カスタムから選び"
         "ます。",
         "単純モデルは全当選を初当たりとして同じ継続率・同じ出玉で連チャンさせます。機種を選ぶと、"
         "スペック表（振り分け、RUSH、時短、残保留、遊タイム）に従って電サポ中を引きます。"},
        {{"MachineSpecButton"},
         "機種設定…",
         "balance-machine-spec",
         "選んだ機種のスペック表を編集するダイアログを開きます。",
         "誤りのある欄は赤くなり、直すまで数値は表示されません。"},
        {{"SaveSpecButton", "LoadSpecButton"},
         "保存… / 読込…",
         "balance-machine-file",
         "機種のスペックを JSON ファイルに保存し、保存したファイルを読み込みます。",
         "壊れたファイルや大きすぎるファイルは、理由を示して読み込みません。"},
        {{"HeldBallsCheck"},
         "持ち玉遊技",
         "balance-held-balls",
         "出玉で次の回転を回します。日の終わりに残った玉を交換します。",
         "持ち玉では1回転に 250 ÷ r 玉（1円は 1,000 ÷ r 玉）を使います。交換率が等価より低いほど"
         "現金より有利です。"},
        {{"SpinsPerHourEditCaption", "SpinsPerHourEdit"},
         "1時間の回転数",
         "balance-spins-per-hour",
         "1時間に回せる回転数です。時給の計算に使います。",
         "時給 = 1回転の期待値 × 1時間の回転数。"},
        {{"PlaySpecOddsButton"},
         "この機種の確率で実行",
         "balance-play-spec-odds",
         "機種の通常時の確率が今回の実行と違うとき、メインウインドウの分子・分母をその確率にして"
         "実行します。",
         "確率は機種の抽選どおりの分数（1/319.7 なら 205/65536）のまま使います。"},
        {{"MachineFigures"},
         "機種の数値",
         "balance-machine-figures",
         "初当たり回数、RUSH突入率、平均連チャン、初当たり1回の平均出玉、遊タイム到達回数、期待値、"
         "時給、ボーダーを、今回の実行（実戦）と理論値で並べます。",
         "理論値は機種のスペックと今回の確率から閉じた式で求めます（遊タイムは当たりからの回転数を"
         "追って正確に求めます）。"},
    };
}

HelpTopic chainPageHelp() {
    return {"TabSheet3",
            "連チャン分析",
            "chain-page",
            "chain-page.html",
            {
                {{"ChainLengthChart"},
                 "連チャン数の分布",
                 "chain-lengths",
                 "初当たり1回から続いた当たりの回数（初当たりを含む）ごとの初当たりの数です。点線は"
                 "理論値です。",
                 "理論値 = 初当たり回数 × その連チャン数になる確率。"},
                {{"ChainBallsChart"},
                 "初当たり1回の出玉の分布",
                 "chain-balls",
                 "初当たり1回とその連チャンで得た出玉を区間に分け、区間ごとの初当たりの数を数えた"
                 "棒グラフです。",
                 ""},
            }};
}

}  // namespace ruvenka

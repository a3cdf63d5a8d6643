/*
 * Supplies the help texts for choosing a machine, editing its spec and reading its chain charts.
 * The machine controls come back as a bare list for a page's topic to take in, while the spec
 * dialog and the chain page are complete topics that helpTopics() collects. All of it is constant
 * data: each call builds its result afresh and no state is shared. Captions are written out here
 * and are not looked up in a core table.
 */
#include "help/HelpCatalogue.h"

// The machine's entries: the money page's machine choice, its figures beside theory, the 機種設定
// dialog and the 連チャン分析 page.

namespace ruvenka {

// The anchors start with "balance-", like those of the page that takes the list in, and must not
// clash with that page's own entries. One entry may serve two controls: the save and the load
// button share a caption, a tooltip and a single place in the help.
std::vector<HelpEntry> machineControlEntries() {
    // The texts on odds rest on the fraction being kept whole: 205/65536 is one in 319.69, whereas
    // 10/3197 is exactly one in 319.7, so the two are different odds although both read as
    // 1/319.7.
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

// The entries follow the dialog's subjects: name and normal odds, RUSH and ST, held spins, 遊タイム,
// support balls, the two payout tables and the buttons. Their anchors share the prefix "spec-",
// which keeps them apart from the other topics' anchors. Where the two payout tables have like
// buttons, one entry names both, so the tooltip is written once.
HelpTopic machineSpecDialogHelp() {
    // Fields are set by position, and neighbouring string literals join. A comma lost between
    // tooltip and definition would still compile, merging the two and leaving the definition
    // empty; an entry without a definition therefore says so with "". As an example of the ST
    // formula, p = 100 and n = 100 give 1 − 0.99 to the power 100, about 63.4%. For the support
    // balls, −0.5 a spin over 100 spins takes 50 balls.
    return {
        "MachineSpecDialog",
        "機種設定",
        "machine-spec-dialog",
        "machine-spec-dialog.html",
        {
            {{"NameEditCaption", "NameEdit"},
             "機種名",
             "spec-name",
             "機種の名前です。機種の一覧と保存するファイルの名前に使います。",
             ""},
            {{"NormalNumeratorEditCaption", "NormalNumeratorEdit", "NormalDenominatorEdit"},
             "通常時の確率",
             "spec-normal-odds",
             "通常時の大当たり確率を、分子／分母の整数の分数で入力します。",
             "1/319.7 は 10/3197、抽選どおりなら 205/65536 のように入力します。分数のまま抽選し"
             "ます。"},
            {{"RushKindComboCaption", "RushKindCombo"},
             "RUSH",
             "spec-rush-kind",
             "RUSH の種類です。ST（決まった回転数だけ確率が上がる）か、確変（次の当たりまで続く）"
             "かを選びます。",
             ""},
            {{"RushNumeratorEditCaption", "RushNumeratorEdit", "RushDenominatorEdit"},
             "RUSH中の確率",
             "spec-rush-odds",
             "RUSH 中の大当たり確率を、分子／分母の整数の分数で入力します。",
             ""},
            {{"StSpinsEditCaption", "StSpinsEdit"},
             "STの回転数",
             "spec-st-spins",
             "ST で確率が上がっている回転数 n です。",
             "ST の継続率 = 1 − (1 − 1/p)<sup>n</sup>（p は RUSH 中の確率の分母÷分子）。"},
            {{"RushJitanEditCaption", "RushJitanEdit"},
             "ST後の時短回数",
             "spec-rush-jitan",
             "ST が終わったあとの時短の回転数です。時短中の当たり（引き戻し）も連チャンです。",
             "時短中は通常時の確率で引きます。"},
            {{"HeldCountEditCaption", "HeldCountEdit"},
             "残保留の個数",
             "spec-held-count",
             "RUSH や時短が終わったときに残っている保留の数です。終わったあとに引かれます。",
             ""},
            {{"HeldOddsComboCaption", "HeldOddsCombo"},
             "残保留の確率",
             "spec-held-odds",
             "残保留を RUSH 中の確率で引くか、通常時の確率で引くかを選びます。",
             ""},
            {{"CeilingCheck"},
             "遊タイムあり",
             "spec-ceiling",
             "遊タイムのある機種ならチェックします。",
             "遊タイムは当たりの間に一度だけ発動し、朝のリセットで数え直します。"},
            {{"CeilingTriggerEditCaption", "CeilingTriggerEdit"},
             "遊タイムの発動回転数",
             "spec-ceiling-trigger",
             "当たりのないまま通常時をこの回転数だけ回すと、遊タイムが発動します。",
             ""},
            {{"CeilingJitanEditCaption", "CeilingJitanEdit"},
             "遊タイムの時短回数",
             "spec-ceiling-jitan",
             "遊タイムで得られる時短の回転数です。",
             ""},
            {{"SupportBallsEditCaption", "SupportBallsEdit"},
             "電サポ中の玉増減（1回転）",
             "spec-support-balls",
             "電サポ中の1回転あたりの玉の増減です。減るときはマイナスで入力します。",
             "たとえば -0.5 なら、電サポ中は2回転で1玉減ります。"},
            {{"HesoTable"},
             "ヘソ振り分け",
             "spec-heso",
             "通常時の当たりの振り分けです。行ごとに割合、出玉、当たりのあとの行き先、時短の回数を"
             "入力します。",
             "割合の合計は100％にします。"},
            {{"DenchuTable"},
             "電チュー振り分け",
             "spec-denchu",
             "電サポ中の当たりの振り分けです。行ごとに割合、出玉、行き先、時短の回数を入力します。",
             "割合の合計は100％にします。"},
            {{"HesoAddButton", "DenchuAddButton"},
             "行を追加",
             "spec-add-row",
             "振り分けの表の最後に、最後の行と同じ行を加えます。",
             ""},
            {{"HesoRemoveButton", "DenchuRemoveButton"},
             "最後の行を削除",
             "spec-remove-row",
             "振り分けの表の最後の行を削除します。",
             ""},
            {{"ProblemLabel"},
             "入力の誤り",
             "spec-problems",
             "誤りのある欄の説明です。誤りのある欄は赤くなり、直すまで OK は押せません。",
             ""},
            {{"OkButton"},
             "OK",
             "spec-ok",
             "入力したスペックを「カスタム」の機種として使います。",
             ""},
            {{"CancelButton"},
             "キャンセル",
             "spec-cancel",
             "入力を取り消し、開く前に選んでいた機種に戻します。",
             ""},
        }};
}

// Both entries belong to charts, so each names a single control and has its chart's title as
// caption. The topic's own anchor, "chain-page", shares the namespace of the entries' anchors and
// has to differ from them too.
HelpTopic chainPageHelp() {
    // The chain length counts the first win itself: a first win with nothing after it is a chain
    // of 1, and one followed by two more wins is a chain of 3. The theory line scales with the
    // run: 200 first wins and a probability of 0.25 for some length put its point at 50.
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

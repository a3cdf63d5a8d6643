/*
 * Lists the probability calculator's help entries in three groups and joins them into one topic.
 * Each group has its own builder and shares no data with the others; calculatorHelp() alone fixes
 * the order in which they follow each other. All three describe controls of the same form, so no
 * control name is used twice across the groups.
 */
#include "help/HelpCatalogue.h"

// The probability calculator's entries: the kakuhen group, the ST group and the total
// continuation of a RUSH.

namespace ruvenka {

namespace {

std::vector<HelpEntry> kakuhenEntries() {
    // With c = 80 and t = 20 the average is 1 ÷ 0.2 = 5 hits. Without the hits that pay nothing,
    // c' = 60 ÷ 80 × 100 = 75, which gives 1 ÷ 0.25 = 4. As t is a part of c, a t above c would
    // make c' negative, and c = 100 leaves no finite average.
    return {
        {{"Label7", "Edit5", "Label9"},
         "確変継続確率",
         "calculator-kakuhen-rate",
         "当たりのあと確変が続く確率 c（％）です。突確による継続も含めます。",
         "小数も入力できます。100％を超える値はエラーです。"},
        {{"Label3", "Label18", "Edit3", "Label14"},
         "突確確率",
         "calculator-totsukaku-rate",
         "当たりが出玉のない突確になる確率 t（％）です。確変継続確率の内数です。",
         "t が c を上回るとエラーです。"},
        {{"Label29"},
         "エラー表示",
         "calculator-kakuhen-error",
         "確変継続確率と突確確率が矛盾するとき、その理由を示します。",
         ""},
        {{"Label5", "Label15"},
         "通常確率",
         "calculator-fall-back",
         "当たりのあと確変が終わり通常に戻る確率です。",
         "通常確率 = 100 − c（％）。"},
        {{"Label16", "Label23", "Label19"},
         "平均継続回数（突確含む）",
         "calculator-average-streak",
         "初当たりから確変が終わるまでの平均の当たり回数です。初当たりと突確も数えます。",
         "平均継続回数 = 1 ÷ (1 − c/100)。"},
        {{"Label17", "Label22", "Label20"},
         "平均継続回数（出玉ありのみ）",
         "calculator-average-paid-streak",
         "突確を数えない平均の当たり回数です。初当たりは含みます。",
         "出玉ありの継続率 c' = (c − t) ÷ (100 − t) × 100 として、1 ÷ (1 − c'/100)。"},
        {{"Label6", "Memo1"},
         "○連荘する確率（突確含む）",
         "calculator-streak-table",
         "初当たりから数えて n 連以上続く確率の表です。",
         "n 連の確率 = (c/100)<sup>n</sup> × 100（％、有効数字3桁）。c が大きいほど n "
         "を大きな刻みで示します。"},
    };
}

std::vector<HelpEntry> stEntries() {
    // With p = 100 and n = 100 the rate is 1 − 0.99^100 = 63.4%, and the average 1 ÷ 0.366 = 2.73
    // hits.
    return {
        {{"Label1", "Label4", "Edit1"},
         "抽選確率（ＳＴ）",
         "calculator-st-probability",
         "ＳＴ中の当選確率 1/p の p です。小数も入力できます。",
         "p は1以上でなければ計算しません。"},
        {{"Label2", "Edit2"},
         "ＳＴ回転数",
         "calculator-st-spins",
         "ＳＴの回転数 n です。この回転数のうちに当たれば連荘が続きます。",
         ""},
        {{"Label10", "Label11"},
         "継続確率（ＳＴ）",
         "calculator-st-rate",
         "n 回転のうちに一度でも当たる確率です。",
         "継続確率 = 1 − (1 − 1/p)<sup>n</sup>（％）。"},
        {{"Label12", "Label21", "Label13"},
         "平均継続回数（ＳＴ）",
         "calculator-st-average",
         "初当たりから数えた平均の連荘回数です。",
         "平均継続回数 = 1 ÷ (1 − 継続確率)。"},
    };
}

std::vector<HelpEntry> totalContinuationEntries() {
    // The total multiplies the chances of missing in both phases, then adds the share k that needs
    // no draw. With p = 100, n = 100, q = 300, j = 96, h = 4 and k = 50, the misses are 0.366 and
    // 0.716, together 0.262; the rate is 0.5 + 0.5 × 0.738 = 86.9% and the average 1 ÷ 0.131 =
    // 7.63. The two partial rates, 63.4% and 28.4%, do not add up to it, since both phases can
    // hit.
    return {
        {{"Label30", "Label31", "Edit6"},
         "ＳＴ確率",
         "calculator-total-st-probability",
         "ＳＴ中の当選確率 1/p の p です。",
         ""},
        {{"Label32", "Edit7", "Label33"},
         "ＳＴ回転数（トータル）",
         "calculator-total-st-spins",
         "ＳＴの回転数 n です。",
         ""},
        {{"Label34", "Edit8", "Label35"},
         "時短回転数",
         "calculator-total-jitan-spins",
         "ＳＴのあとに続く時短の回転数 j です。",
         "時短中は通常の確率で抽選しますが、当たれば連荘が続きます（引き戻し）。"},
        {{"Label36", "Label37", "Edit9"},
         "時短中の確率",
         "calculator-total-jitan-probability",
         "時短中と残保留の当選確率 1/q の q（通常時の確率）です。",
         ""},
        {{"Label38", "Edit10", "Label39"},
         "残保留",
         "calculator-total-held-spins",
         "モードが終わったあとに抽選される保留の数 h です（ふつうは4個）。",
         "残保留も時短中の確率で抽選し、当たれば連荘が続きます。"},
        {{"Label40", "Edit11", "Label41"},
         "確変割合",
         "calculator-total-kakuhen-share",
         "当たりのうち、必ず次の確変に続く当たりの割合 k（％）です。",
         ""},
        {{"Label42", "Label43"},
         "トータル継続率",
         "calculator-total-rate",
         "当たりのあと連荘が続く確率です。確変割合、ＳＴ、時短と残保留の引き戻しを合わせます。",
         "トータル継続率 = k/100 + (1 − k/100) × (1 − (1 − 1/p)<sup>n</sup> × (1 − 1/q)"
         "<sup>j+h</sup>)。"},
        {{"Label44", "Label46", "Label45"},
         "平均連荘回数",
         "calculator-total-average",
         "初当たりを含めた平均の連荘回数です。",
         "平均連荘回数 = 1 ÷ (1 − トータル継続率)。継続率が100％のときは求められません。"},
        {{"Label47", "Label48"},
         "ＳＴのみ",
         "calculator-total-st-only",
         "ＳＴの n 回転だけで当たる確率です。",
         "1 − (1 − 1/p)<sup>n</sup>。"},
        {{"Label49", "Label50"},
         "時短・残保留のみ",
         "calculator-total-jitan-only",
         "時短と残保留だけで当たる（引き戻す）確率です。",
         "1 − (1 − 1/q)<sup>j+h</sup>。"},
        {{"Label51"},
         "エラー表示（トータル）",
         "calculator-total-error",
         "入力が意味をなさないとき、その理由を示します。",
         ""},
    };
}

}  // namespace

HelpTopic calculatorHelp() {
    HelpTopic topic{"Form2", "確率計算機", "calculator", "calculator.html", kakuhenEntries()};
    // The kakuhen entries are already in the topic; the order inside the braces is the order in
    // which the other two groups follow.
    for (std::vector<HelpEntry> part : {stEntries(), totalContinuationEntries()}) {
        topic.entries.insert(topic.entries.end(), part.begin(), part.end());
    }
    return topic;
}

}  // namespace ruvenka

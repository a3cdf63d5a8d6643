#pragma once
// The help. For each window, page and dialog a table of its inputs and figures: the controls that
// show an entry (by objectName), the caption, the tooltip (what it is, how it is computed, in a
// sentence or two), the anchor of its place in the help and the definition with its formula. The
// tooltips and the help's figure sections both come from these tables, so the two never
// disagree; where a page's captions already stand in a core table (the summary figures, the money
// page's figures, the drought page's rows), an entry takes its caption from there.
//
// The help is one HTML document: an introduction with the contents, then for each topic its
// heading, its guide (how to use it: prose in a file the program ships) and its figure section
// (made here from the table), and last the players' glossary (a shipped file too). The windows
// read the files; the document is put together here.
//
// Inside, in help/: HelpCatalogue (the types, the look-ups and the document) and one file of
// tables per window: MainWindowHelp, CalculatorHelp, AnalysisHelp, MachineHelp, ComparisonHelp. A
// new window or page adds a function of its own and one line to helpTopics().

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/CaptionedFigure.h"

namespace ruvenka {

struct HelpEntry {
    // The controls that show the tooltip (a figure and its caption, a field and its caption ...).
    // Several controls may share a name: the rows of one kind on the drought page.
    std::vector<std::string> controls;
    std::string caption;
    // Unique in the whole help.
    std::string anchor;
    // Plain text.
    std::string tooltip;
    // The help's definition and formula: an HTML fragment, after the tooltip's text.
    std::string definition;
};

// The entry of a figure whose caption stands in the core's caption table of its page.
template <class Figures, std::size_t rowCount>
HelpEntry figureEntry(const CaptionedFigure<Figures> (&table)[rowCount],
                      std::string Figures::*figure, std::vector<std::string> controls,
                      std::string anchor, std::string tooltip, std::string definition) {
    return {std::move(controls), std::string(captionOf(table, figure)), std::move(anchor),
            std::move(tooltip), std::move(definition)};
}

// A window, a page of a window or a dialog.
struct HelpTopic {
    // The objectName of the window or page.
    std::string name;
    std::string title;
    std::string anchor;
    // The shipped file with the guide: how to use it.
    std::string guideFile;
    std::vector<HelpEntry> entries;
};

inline constexpr std::string_view helpIntroductionFile = "introduction.html";
inline constexpr std::string_view glossaryFile = "glossary.html";
inline constexpr std::string_view glossaryAnchor = "glossary";
inline constexpr std::string_view helpButtonCaption = "ヘルプ";
inline constexpr std::string_view helpButtonToolTip =
    "このウインドウの使い方と各数値の求め方を説明するヘルプを開きます（F1キーでも開けます）。";

// Every topic, in the help's order.
const std::vector<HelpTopic>& helpTopics();
// The topic of the window or page of that objectName; nullptr for none.
const HelpTopic* helpTopic(std::string_view name);

// The tables, one per topic (MainWindowHelp.cpp, CalculatorHelp.cpp, AnalysisHelp.cpp,
// MachineHelp.cpp, ComparisonHelp.cpp).
HelpTopic mainWindowHelp();
HelpTopic calculatorHelp();
HelpTopic analysisWindowHelp();
HelpTopic droughtPageHelp();
HelpTopic balancePageHelp();
HelpTopic machineSpecDialogHelp();
HelpTopic chainPageHelp();
HelpTopic comparisonPageHelp();
// The money page's machine controls and figures (MachineHelp.cpp).
std::vector<HelpEntry> machineControlEntries();
// 回転率, 貸玉, 交換率, 持ち玉遊技 and 1時間の回転数, for a page whose fields' objectNames start
// with `controlPrefix`, the anchors with `anchorPrefix` ("balance-spin-rate") (ComparisonHelp.cpp).
std::vector<HelpEntry> playConditionEntries(std::string_view controlPrefix,
                                            std::string_view anchorPrefix);

// The topic's figure section: per entry its anchor, caption, tooltip and definition, the last two
// in paragraphs of the classes "tip" and "definition".
std::string helpFigureSectionHtml(const HelpTopic& topic);

// The whole help. `readFile` gives a shipped file's text (UTF-8, an HTML fragment) by its name.
std::string helpDocument(const std::function<std::string(std::string_view file)>& readFile);

// The text with the characters HTML gives a meaning written as entities.
std::string escapeHtml(std::string_view text);

}  // namespace ruvenka

/*
 * Gathers the tables of all windows into one list, finds a topic by its objectName and writes the
 * list out as a single HTML document. The contents, the topic headings and the figure headings
 * take their anchors from the same table fields, so links and targets agree. Captions, titles and
 * tooltips are escaped on the way; definitions and shipped files are inserted as they are, being
 * HTML already.
 */
#include "help/HelpCatalogue.h"

#include <algorithm>

namespace ruvenka {

namespace {

std::string anchorTag(std::string_view anchor) {
    return "<a name=\"" + escapeHtml(anchor) + "\"></a>";
}

std::string heading(int level, std::string_view anchor, std::string_view title) {
    const std::string tag = "h" + std::to_string(level);
    return "<" + tag + ">" + anchorTag(anchor) + escapeHtml(title) + "</" + tag + ">\n";
}

std::string contents(const std::vector<HelpTopic>& topics) {
    std::string html = "<ul>\n";
    // Appends to the html of the enclosing function, so the order of the calls is the order of the
    // list.
    const auto item = [&](std::string_view anchor, std::string_view title) {
        html += "<li><a href=\"#" + escapeHtml(anchor) + "\">" + escapeHtml(title) + "</a></li>\n";
    };
    for (const HelpTopic& topic : topics) {
        item(topic.anchor, topic.title);
    }
    item(glossaryAnchor, "用語集");
    return html + "</ul>\n";
}

}  // namespace

const std::vector<HelpTopic>& helpTopics() {
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid. The order here is that of the contents and of the chapters.
    static const std::vector<HelpTopic> topics{
        mainWindowHelp(),  calculatorHelp(),        analysisWindowHelp(), droughtPageHelp(),
        balancePageHelp(), machineSpecDialogHelp(), chainPageHelp(),      comparisonPageHelp()};
    return topics;
}

const HelpTopic* helpTopic(std::string_view name) {
    const std::vector<HelpTopic>& topics = helpTopics();
    const auto found = std::find_if(topics.begin(), topics.end(),
                                    [name](const HelpTopic& topic) { return topic.name == name; });
    // Points into the static list: the caller does not own it and may keep it.
    return found == topics.end() ? nullptr : &*found;
}

std::string helpFigureSectionHtml(const HelpTopic& topic) {
    std::string html = "<h3>入力と数値の説明</h3>\n";
    for (const HelpEntry& entry : topic.entries) {
        html += heading(4, entry.anchor, entry.caption);
        html += "<p class=\"tip\">" + escapeHtml(entry.tooltip) + "</p>\n";
        if (!entry.definition.empty()) {
            // Not escaped, since a definition may hold tags; a literal & or < in one has to be
            // written as an entity.
            html += "<p class=\"definition\">" + entry.definition + "</p>\n";
        }
    }
    return html;
}

std::string helpDocument(const std::function<std::string(std::string_view file)>& readFile) {
    const std::vector<HelpTopic>& topics = helpTopics();
    std::string html =
        "<html><head><meta charset=\"utf-8\"><title>Ruvenka ヘルプ</title></head><body>\n";
    html += heading(1, "top", "Ruvenka ヘルプ");
    html += readFile(helpIntroductionFile);
    html += contents(topics);
    for (const HelpTopic& topic : topics) {
        html += heading(2, topic.anchor, topic.title);
        html += readFile(topic.guideFile);
        html += helpFigureSectionHtml(topic);
    }
    html += heading(2, glossaryAnchor, "用語集");
    html += readFile(glossaryFile);
    return html + "</body></html>\n";
}

std::string escapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Each character is looked at once, so the & of an entity just written is not escaped again.
    // Bytes of multi-byte UTF-8 characters never equal these four ASCII characters and pass
    // through unchanged.
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace ruvenka

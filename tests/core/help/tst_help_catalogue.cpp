/*
 * Checks that the help catalogue and the document built from it agree with the rows the analysis
 * code shows. One group of tests walks the catalogue itself, another goes from caption tables and
 * drought reports to the entry for each row, and a third searches the generated HTML for anchors,
 * links and file order. The helpers look entries up by caption or by control name and share
 * verifyDocumented(), which checks against the rendered figure section. A failed check inside a
 * helper leaves only that helper, so a caller that goes on to use the entry has to ask whether the
 * test has failed.
 */
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "../analysis/HistoryFixture.h"
#include "analysis/charts/GapTally.h"
#include "analysis/drought/DroughtAnalysis.h"
#include "analysis/money/BalanceAnalysis.h"
#include "analysis/money/MachineComparison.h"
#include "analysis/results/SummaryFigures.h"
#include "help/HelpCatalogue.h"

using namespace ruvenka;
using namespace ruvenka::testing;

namespace {

// The prose the program ships, read from the source tree.
std::string shippedFile(std::string_view name) {
    QFile file(QStringLiteral(RUVENKA_HELP_DIR "/") + QString::fromUtf8(name));
    // A file that can't be opened reads as empty, just like an empty one. everyEntryIsComplete()
    // turns that into a failure for the guides by requiring text.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Every `attribute="value"` of the HTML, in order.
QStringList attributeValues(const std::string& html, const QString& attribute) {
    QStringList values;
    // Only double-quoted values directly after the equals sign match, and the capture stops at the
    // next quote. For the attribute name, the text name="x" gives x. Entities in a value are not
    // decoded.
    const QRegularExpression pattern(attribute + QStringLiteral("=\"([^\"]*)\""));
    for (const QRegularExpressionMatch& match : pattern.globalMatch(QString::fromStdString(html))) {
        values << match.captured(1);
    }
    return values;
}

// Returns a reference, so there is no way to report a missing topic to the caller. An unknown name
// ends the whole test program instead of failing one test.
const HelpTopic& topicNamed(std::string_view name) {
    const HelpTopic* topic = helpTopic(name);
    if (!topic) {
        qFatal("no help topic %s", std::string(name).c_str());
    }
    return *topic;
}

// The entry of `topic` that `matches`; nullptr for none.
template <class Match>
const HelpEntry* findEntry(const HelpTopic& topic, Match matches) {
    // The first match wins, and the pointer refers into the topic's own entries, so it is valid
    // only as long as they are.
    for (const HelpEntry& entry : topic.entries) {
        if (matches(entry)) {
            return &entry;
        }
    }
    return nullptr;
}

// The entry has an anchor that the topic's figure section sets, and a tooltip.
void verifyDocumented(const HelpTopic& topic, const HelpEntry* entry, const std::string& row) {
    // Has to come first, because the checks after it dereference the entry.
    QVERIFY2(entry, ("no help entry for " + row).c_str());
    QVERIFY2(!entry->tooltip.empty(), ("no tooltip for " + row).c_str());
    // Looks in the generated HTML rather than in the entry's data, so an anchor that is set in the
    // catalogue but never rendered fails here.
    QVERIFY2(attributeValues(helpFigureSectionHtml(topic), QStringLiteral("name"))
                 .contains(QString::fromStdString(entry->anchor)),
             ("no anchor in the help for " + row).c_str());
}

// Goes through every row of every section. A row whose entry is missing does not end the loop, as
// verifyDocumented() returns only from itself.
void verifyDroughtRowsDocumented(const DroughtReport& report) {
    const HelpTopic& topic = topicNamed("TabSheet1");
    for (const FigureSection& section : report.sections) {
        for (const FigureRow& row : section.rows) {
            const std::string what = section.title + "/" + row.caption;
            QVERIFY2(!row.name.empty(), ("unnamed drought row " + what).c_str());
            const std::string name(row.name);
            verifyDocumented(topic,
                             findEntry(topic,
                                       [&](const HelpEntry& entry) {
                                           // An entry may list several controls, so one entry can
                                           // document several rows.
                                           return std::ranges::count(entry.controls, name) > 0;
                                       }),
                             what);
        }
    }
}

}  // namespace

class HelpCatalogueTest : public QObject {
    Q_OBJECT

  private slots:
    void everyEntryIsComplete();
    void everyCaptionTableRowIsDocumented();
    void everyDroughtRowIsDocumented();
    void documentAnchorsAreUniqueAndLinksResolve();
    void documentHoldsEveryShippedFileOnce();
    void escapesHtml_data();
    void escapesHtml();
};

void HelpCatalogueTest::everyEntryIsComplete() {
    QSet<QString> topicNames;
    // A lower-case letter comes first, then lower-case letters, digits and hyphens: tab-2 passes,
    // while 2-tab and Tab fail.
    const QRegularExpression anchorForm(QStringLiteral("^[a-z][a-z0-9-]*$"));
    for (const HelpTopic& topic : helpTopics()) {
        const QString name = QString::fromStdString(topic.name);
        QVERIFY2(!topicNames.contains(name), qPrintable(name));
        topicNames << name;
        // Compares addresses, not contents: the lookup has to return the very element of
        // helpTopics(), not a copy.
        QCOMPARE(helpTopic(topic.name), &topic);
        QVERIFY(!topic.title.empty());
        QVERIFY2(!shippedFile(topic.guideFile).empty(), topic.guideFile.c_str());
        QVERIFY2(!topic.entries.empty(), qPrintable(name));
        for (const HelpEntry& entry : topic.entries) {
            const QString where = name + QStringLiteral("/") + QString::fromStdString(entry.anchor);
            QVERIFY2(!entry.controls.empty(), qPrintable(where));
            QVERIFY2(!entry.caption.empty(), qPrintable(where));
            QVERIFY2(!entry.tooltip.empty(), qPrintable(where));
            QVERIFY2(anchorForm.match(QString::fromStdString(entry.anchor)).hasMatch(),
                     qPrintable(where));
            for (const std::string& control : entry.controls) {
                QVERIFY2(!control.empty(), qPrintable(where));
            }
        }
    }
    // An unknown name must give nullptr, which topicNamed() relies on to notice it.
    QCOMPARE(helpTopic("NoSuchWindow"), nullptr);
}

void HelpCatalogueTest::everyCaptionTableRowIsDocumented() {
    const auto byCaption = [](std::string_view caption) {
        // Captures the caption by value, since the parameter is gone by the time the returned
        // predicate runs.
        return [caption](const HelpEntry& entry) { return entry.caption == caption; };
    };
    const HelpTopic& mainWindow = topicNamed("Form1");
    for (const auto& [caption, figure] : summaryFigureCaptions) {
        verifyDocumented(mainWindow, findEntry(mainWindow, byCaption(caption)),
                         std::string(caption));
    }
    const HelpTopic& moneyPage = topicNamed("TabSheet2");
    for (const auto& [caption, figure] : balanceFigureCaptions) {
        verifyDocumented(moneyPage, findEntry(moneyPage, byCaption(caption)), std::string(caption));
    }
    // The comparison's rows by the name their labels carry, under the caption the table shows.
    const HelpTopic& comparisonPage = topicNamed("TabSheet4");
    for (const ComparisonRowCaption& row : comparisonRowCaptions()) {
        const HelpEntry* entry = findEntry(comparisonPage, [&](const HelpEntry& candidate) {
            return std::ranges::count(candidate.controls, std::string(row.name)) > 0;
        });
        verifyDocumented(comparisonPage, entry, row.caption);
        // Without this return, a row with no entry would lead to a null pointer being dereferenced
        // in the comparison below.
        if (QTest::currentTestFailed()) {
            return;
        }
        // The entry was found by control name, so its caption could still differ from the one in
        // the table.
        QCOMPARE(entry->caption, row.caption);
    }
}

void HelpCatalogueTest::everyDroughtRowIsDocumented() {
    // The rows before any run, and those of a run, whose captions carry its numbers.
    verifyDroughtRowsDocumented(
        DroughtAnalysis(RunRecords(), GapTally(WinHistory())).report(LocaleSeparators()));
    // Each of the three lists adds up to 10, in step with the 10 and the 3 passed to RunSettings
    // below. Change them together.
    const FixtureRun run({{3, 2, 5}, {10}, {1, 1, 8, 0}}, 0);
    const RunRecords records{RunSettings{1, 2, 10, 3}, run.history, run.statistics};
    verifyDroughtRowsDocumented(
        DroughtAnalysis(records, GapTally(records.history)).report(LocaleSeparators()));
}

void HelpCatalogueTest::documentAnchorsAreUniqueAndLinksResolve() {
    const std::string document = helpDocument(shippedFile);
    const QStringList anchors = attributeValues(document, QStringLiteral("name"));
    // The list keeps repeats and the set serves the lookups: an anchor set twice is one member
    // here but counts 2 in the list.
    const QSet<QString> unique(anchors.begin(), anchors.end());
    for (const QString& anchor : unique) {
        QVERIFY2(anchors.count(anchor) == 1, qPrintable("anchor set twice: " + anchor));
    }
    for (const HelpTopic& topic : helpTopics()) {
        QVERIFY(unique.contains(QString::fromStdString(topic.anchor)));
        for (const HelpEntry& entry : topic.entries) {
            QVERIFY2(unique.contains(QString::fromStdString(entry.anchor)), entry.anchor.c_str());
        }
    }
    QVERIFY(unique.contains(QString::fromStdString(std::string(glossaryAnchor))));
    // Collects links from the whole document, guide prose included. With five topics, exactly six
    // links are expected, so a link added to a guide would change the count.
    const QStringList links = attributeValues(document, QStringLiteral("href"));
    // The contents: a link to every topic and to the glossary.
    QCOMPARE(links.size(), static_cast<qsizetype>(helpTopics().size() + 1));
    for (const QString& link : links) {
        // Drops the leading # before the lookup, so #x needs an anchor x. A link that leaves the
        // document fails.
        QVERIFY2(link.startsWith(u'#') && unique.contains(link.mid(1)), qPrintable(link));
    }
}

void HelpCatalogueTest::documentHoldsEveryShippedFileOnce() {
    // Each file's text is its name, so the document shows which it read and in what order.
    QStringList read;
    // The reader passed in notes each request, so the test sees the order of reading as well as
    // the order in the output.
    const std::string document = helpDocument([&read](std::string_view file) {
        read << QString::fromUtf8(file);
        return "[" + std::string(file) + "]";
    });
    QStringList expected{QString::fromUtf8(helpIntroductionFile)};
    for (const HelpTopic& topic : helpTopics()) {
        expected << QString::fromStdString(topic.guideFile);
    }
    expected << QString::fromUtf8(glossaryFile);
    QCOMPARE(read, expected);
    std::size_t position = 0;
    for (const QString& file : expected) {
        // Each search starts where the previous file was found, so a file placed too early is
        // missed and fails. The brackets keep a name from matching inside a longer one.
        const std::size_t found = document.find("[" + file.toStdString() + "]", position);
        QVERIFY2(found != std::string::npos, qPrintable(file));
        position = found;
    }
    // A topic's guide stands between its heading and its figure section.
    const HelpTopic& first = helpTopics().front();
    // Searches for the name attribute, so the link in the contents, which uses href, is not
    // mistaken for the heading.
    const std::size_t heading = document.find("name=\"" + first.anchor + "\"");
    const std::size_t guide = document.find("[" + first.guideFile + "]");
    const std::size_t figures = document.find("name=\"" + first.entries.front().anchor + "\"");
    QVERIFY(heading < guide && guide < figures);
}

void HelpCatalogueTest::escapesHtml_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("plain Japanese stays") << "当選確率 1/x"
                                          << "当選確率 1/x";
    // Also guards the order of replacement: if ampersands were handled after the angle brackets, <
    // would end up as &amp;lt; instead of &lt;.
    QTest::newRow("tags become text") << "<試行 N回目>[7]"
                                      << "&lt;試行 N回目&gt;[7]";
    // Text that already looks escaped is escaped again, so the reader sees the characters &lt; and
    // not a bracket.
    QTest::newRow("ampersand first") << "a&lt;b"
                                     << "a&amp;lt;b";
    // A bare double quote would end a quoted attribute value early.
    QTest::newRow("quotes in attributes") << "\"x\""
                                          << "&quot;x&quot;";
}

void HelpCatalogueTest::escapesHtml() {
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(QString::fromStdString(escapeHtml(text.toStdString())), html);
}

QTEST_GUILESS_MAIN(HelpCatalogueTest)
#include "tst_help_catalogue.moc"

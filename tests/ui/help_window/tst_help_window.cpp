/*
 * Checks the help catalogue against real windows: the controls it names exist and show its
 * tooltips, inputs have tooltips, tab pages have topics, and F1 or a help button scrolls the help
 * window to the matching topic. The free functions inspect widgets and documents, while the test
 * class owns the forms and the help window. Qt Test runs init and cleanup around every test
 * function and every data row, so the forms are rebuilt each time. Topic names double as object
 * names, which lets topicWidget go from a catalogue topic to the widget it describes.
 */
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <memory>

#include "analysis_window/Unit3.h"
#include "calculator_window/Unit2.h"
#include "help/HelpCatalogue.h"
#include "help_window/HelpWindow.h"
#include "main_window/Unit1.h"
#include "support/NamedControl.h"
#include "support/TemporarySettings.h"

using namespace ruvenka;
using ruvenka::testing::namedControl;

namespace {

QString qs(std::string_view text) {
    // The size is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The vertical position scrollToAnchor gives `anchor` in the browser's document; -1 for none.
int anchorTop(const QTextBrowser& browser, const QString& anchor) {
    const QTextDocument* document = browser.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorNames().contains(anchor)) {
                // The answer is the block's first line, even if the anchor's fragment starts
                // further along. The line's y counts from the block's layout, so it is added to
                // the block's top in the document.
                const QTextLine line = block.layout()->lineForTextPosition(0);
                return qRound(document->documentLayout()->blockBoundingRect(block).top() +
                              line.y());
            }
        }
    }
    return -1;
}

// Qt's own parts of a control (a spin box's field, a tab bar's scroll arrows) are covered by the
// control.
bool isPartOfAControl(const QWidget* widget, const QWidget* window) {
    // The walk starts at the parent, so a spin box or combo box is not counted as part of itself.
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window;
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QTabBar*>(parent) ||
            qobject_cast<const QComboBox*>(parent)) {
            return true;
        }
    }
    return false;
}

// A tooltip shows for `widget`: its own, or that of the nearest ancestor with one.
bool showsToolTip(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (!widget->toolTip().isEmpty()) {
            return true;
        }
        // Tested after the tooltip, so a window's own tooltip counts, but the search does not go
        // on from a dialog to the window that owns it.
        if (widget->isWindow()) {
            return false;
        }
    }
    return false;
}

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void everyEntrysControlsShowItsToolTip_data();
    void everyEntrysControlsShowItsToolTip();
    void everyInputShowsAToolTip();
    void everyPageHasATopic();
    void helpOpensAtTheWindowsPlace_data();
    void helpOpensAtTheWindowsPlace();
    void helpButtonsLeaveTheLayoutAlone();

  private:
    // Borrowed pointers, valid only between init and cleanup.
    QList<QWidget*> windows() const { return {form1.get(), form2.get(), form3.get()}; }
    // The window or page of the topic `name`.
    QWidget* topicWidget(const QString& name) const;

    std::unique_ptr<ruvenka::testing::TemporarySettings> settings;
    // The forms are constructed from this, so it is made before them and released after them; any
    // reference they keep stays valid.
    std::unique_ptr<RunRecords> records;
    // Lives as long as the test object, and is declared before the forms so that it is destroyed
    // after them.
    RunGapTally gaps;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<HelpWindow> help;
};

void HelpWindowTest::init() {
    settings = std::make_unique<ruvenka::testing::TemporarySettings>();
    records = std::make_unique<RunRecords>();
    form1 = std::make_unique<TForm1>(*records, gaps);
    form2 = std::make_unique<TForm2>();
    form3 = std::make_unique<TForm3>(*records, gaps);
    help = std::make_unique<HelpWindow>();
    // As main.cpp wires them.
    connect(form1.get(), &TForm1::helpRequested, help.get(), &HelpWindow::showAt);
    connect(form2.get(), &TForm2::helpRequested, help.get(), &HelpWindow::showAt);
    connect(form3.get(), &TForm3::helpRequested, help.get(), &HelpWindow::showAt);
}

void HelpWindowTest::cleanup() {
    // The reverse of the order in init, so nothing is destroyed before an object that was built
    // from it.
    help.reset();
    form3.reset();
    form2.reset();
    form1.reset();
    records.reset();
    settings.reset();
}

QWidget* HelpWindowTest::topicWidget(const QString& name) const {
    // The 機種設定 dialog exists while the money page has it open.
    if (name == QStringLiteral("MachineSpecDialog") && !form3->findChild<QWidget*>(name)) {
        // click() runs directly connected slots before it returns, so the dialog can be found by
        // the search below. findChild reaches it although it is a window of its own, since it
        // follows object parentage.
        namedControl<QPushButton>(*form3, "MachineSpecButton")->click();
    }
    for (QWidget* window : windows()) {
        // Checked separately because findChild looks only at descendants and would miss the window
        // itself.
        if (window->objectName() == name) {
            return window;
        }
        if (auto* page = window->findChild<QWidget*>(name)) {
            return page;
        }
    }
    return nullptr;
}

void HelpWindowTest::everyEntrysControlsShowItsToolTip_data() {
    QTest::addColumn<QString>("topic");
    // One row per topic, so a failure is reported under its topic and the other topics still run.
    for (const HelpTopic& topic : helpTopics()) {
        QTest::newRow(topic.name.c_str()) << qs(topic.name);
    }
}

void HelpWindowTest::everyEntrysControlsShowItsToolTip() {
    QFETCH(QString, topic);
    for (QWidget* window : windows()) {
        window->show();
    }
    QWidget* root = topicWidget(topic);
    QVERIFY2(root, qPrintable("no window or page " + topic));
    for (const HelpEntry& entry : helpTopic(topic.toStdString())->entries) {
        for (const std::string& name : entry.controls) {
            const QList<QWidget*> controls = root->findChildren<QWidget*>(qs(name));
            // Without this an unknown name would give an empty list, and the loop below would pass
            // having checked nothing.
            QVERIFY2(!controls.isEmpty(), qPrintable(topic + ": no control " + qs(name)));
            for (const QWidget* control : controls) {
                // The control may show more than the entry's text, so this looks for the text
                // within the tooltip rather than for equality.
                QVERIFY2(control->toolTip().contains(qs(entry.tooltip)),
                         qPrintable(topic + "/" + qs(name) + ": " + control->toolTip()));
            }
        }
    }
}

void HelpWindowTest::everyInputShowsAToolTip() {
    for (QWidget* window : windows()) {
        for (const QWidget* input : window->findChildren<QWidget*>()) {
            const bool isInput = qobject_cast<const QLineEdit*>(input) ||
                                 qobject_cast<const QAbstractButton*>(input) ||
                                 qobject_cast<const QAbstractSpinBox*>(input) ||
                                 qobject_cast<const QComboBox*>(input);
            if (isInput && !isPartOfAControl(input, window)) {
                QVERIFY2(showsToolTip(input),
                         qPrintable(window->objectName() + "/" + input->objectName()));
            }
        }
    }
}

void HelpWindowTest::everyPageHasATopic() {
    const auto* pages = namedControl<QTabWidget>(*form3, "PageControl1");
    // Keeps the loop from passing on an empty or nearly empty tab control.
    QVERIFY(pages->count() >= 2);
    for (int page = 0; page < pages->count(); ++page) {
        const QString name = pages->widget(page)->objectName();
        QVERIFY2(helpTopic(name.toStdString()), qPrintable(name));
    }
}

// Page is a zero-based tab index, so 3 goes with TabSheet4; -1 means there is no tab to select.
// Six places times two ways of asking give twelve rows.
void HelpWindowTest::helpOpensAtTheWindowsPlace_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("topic");
    for (const bool byKey : {true, false}) {
        const char* how = byKey ? "F1" : "button";
        QTest::addRow("main window, %s", how) << "Form1" << -1 << byKey << "Form1";
        QTest::addRow("calculator, %s", how) << "Form2" << -1 << byKey << "Form2";
        QTest::addRow("drought page, %s", how) << "Form3" << 0 << byKey << "TabSheet1";
        QTest::addRow("money page, %s", how) << "Form3" << 1 << byKey << "TabSheet2";
        QTest::addRow("comparison page, %s", how) << "Form3" << 3 << byKey << "TabSheet4";
        QTest::addRow("machine spec dialog, %s", how)
            << "MachineSpecDialog" << -1 << byKey << "MachineSpecDialog";
    }
}

void HelpWindowTest::helpOpensAtTheWindowsPlace() {
    QFETCH(QString, window);
    QFETCH(int, page);
    QFETCH(bool, byKey);
    QFETCH(QString, topic);
    QWidget* shown = topicWidget(window);
    shown->show();
    if (page >= 0) {
        namedControl<QTabWidget>(*shown, "PageControl1")->setCurrentIndex(page);
    }
    shown->activateWindow();
    // Activation arrives asynchronously from the window system, and Qt's window shortcuts fire
    // only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(shown));
    // The help shown elsewhere first: opening it moves it to the window's place.
    help->showAt(qs(glossaryAnchor));
    // Hidden again so that the visibility check below proves the key or click opened it.
    help->hide();

    if (byKey) {
        QTest::keyClick(shown, Qt::Key_F1);
    } else {
        namedControl<QPushButton>(*shown, "HelpButton")->click();
    }

    QVERIFY(help->isVisible());
    const auto* browser = namedControl<QTextBrowser>(*help, "HelpBrowser");
    const int top = anchorTop(*browser, qs(helpTopic(topic.toStdString())->anchor));
    // Rejects -1 for a missing anchor and also 0, where a browser that never scrolled would pass.
    QVERIFY(top > 0);
    const QScrollBar* scroll = browser->verticalScrollBar();
    // A topic near the end cannot reach the top of the view. With a maximum of 600, a top of 450
    // expects 450, but a top of 800 expects 600.
    QCOMPARE(scroll->value(), std::min(top, scroll->maximum()));
}

void HelpWindowTest::helpButtonsLeaveTheLayoutAlone() {
    // The main window's button stays on the result area's title row, clear of the splitters, at
    // the first size and the smallest.
    form1->show();
    const auto* mainButton = namedControl<QPushButton>(*form1, "HelpButton");
    const auto* resultArea = namedControl(*form1, "GroupBox4");
    // Both sizes are read before the first resize, so the first is still the size the window
    // opened with.
    for (const QSize size : {form1->size(), form1->minimumSize()}) {
        form1->resize(size);
        // Comes first because geometry() is relative to the parent; the checks against the result
        // area's rectangle and width mean something only if it is the parent.
        QCOMPARE(mainButton->parentWidget(), resultArea);
        QVERIFY(resultArea->rect().contains(mainButton->geometry()));
        QVERIFY(!mainButton->geometry().intersects(namedControl(*form1, "Splitter1")->geometry()));
        // QRect::right() is the last column inside the rectangle, left + width - 1. In an area 400
        // wide it must be 395, which leaves columns 396 to 399 free.
        QCOMPARE(mainButton->geometry().right(), resultArea->width() - 5);
    }
    // The calculator's sits under its groups, inside the window at its smallest.
    form2->show();
    // The form is shown first because a hidden widget gets its resize event only when it is shown.
    form2->resize(form2->minimumSize());
    const QRect calculatorButton = namedControl(*form2, "HelpButton")->geometry();
    QVERIFY(form2->rect().contains(calculatorButton));
    for (const char* group : {"GroupBox1", "GroupBox2", "GroupBox3"}) {
        QVERIFY(!calculatorButton.intersects(namedControl(*form2, group)->geometry()));
    }
}

// Supplies main with the application object that widgets need. The .moc include follows because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(HelpWindowTest)
#include "tst_help_window.moc"

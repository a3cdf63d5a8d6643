/*
 * Drives the main window as a user would, with simulated clicks, keys, pasted text and input
 * method commits, and compares what its controls show with what the core functions compute from
 * the same run records. Each test works on a newly built window that shares the records object
 * with it: a run started in the window fills the records, and the test reads them back directly.
 * Results arrive in two stages, the end of the run and then the analysis jobs, so a test has to
 * wait for both before it compares. Expected texts are built with the system's separators, so that
 * they hold under other locales too.
 */
#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>

#include "SummaryFigureLabels.h"
#include "analysis/results/ResultAnalysis.h"
#include "analysis/theory/TheoryOverlays.h"
#include "main_window/Unit1.h"
#include "simulation/RunInputs.h"
#include "support/AnalysisIdle.h"
#include "support/ChartProbes.h"
#include "support/MessageCatcher.h"
#include "support/NamedControl.h"
#include "support/RunInvariants.h"
#include "support/TemporarySettings.h"
#include "widgets/SpinEdit.h"
#include "worker/Unit_tyusen_Thread.h"

using namespace ruvenka;
using namespace Qt::Literals::StringLiterals;

namespace {

// Reads the view as UTF-8 and passes its length along, because a string_view need not end in a
// zero byte. The message constants and the locale separators go through here before they are
// compared with widget text.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot named before the suffix. init and cleanup run around every row, not just around
// every test, so no row sees the window, records or settings of the row before it.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // The order of these members matters, since C++ destroys them in reverse. The window is built
    // on references to the records and the gap tally, so it stands last and goes first, and the
    // temporary settings outlast it.
    std::unique_ptr<testing::TemporarySettings> settings;
    std::unique_ptr<RunRecords> records;
    RunGapTally gaps;
    std::unique_ptr<TForm1> form;

    // Looks the control up in the window that stands now, on every call, so the helpers keep
    // working after startAgain has replaced the window. A pointer kept from an earlier call does
    // not survive that replacement.
    template <class T>
    T* control(const char* name) const {
        return testing::namedControl<T>(*form, name);
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    QLabel* label(const char* name) const { return control<QLabel>(name); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }

    // setText does not pass through the key filter, so a test can put in text that typing would
    // drop, such as "-5" or letters. The fields still report the change, which is how Label24
    // follows them.
    void setFields(const QString& numerator, const QString& denominator, const QString& spins,
                   const QString& trials) {
        edit("Edit1")->setText(numerator);
        edit("Edit2")->setText(denominator);
        edit("Edit3")->setText(spins);
        edit("Edit4")->setText(trials);
    }
    // A run has ended when its end-of-run step has enabled the history buttons again.
    bool runEnded() const { return button("Button5")->isEnabled(); }
    // The first wait works only because the click itself disables Button5: it is enabled before a
    // run, so if it were disabled later the condition would hold at once and the old results would
    // be read. The second wait covers the list and charts, which are computed after the run has
    // ended.
    void startAndWait() {
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 20000);
        waitForResults();
    }
    // Until the results asked of the analysis jobs have all been placed.
    void waitForResults() { QVERIFY(testing::waitForAnalysis(*form)); }
    // Read from the system locale on each call. The rows below write "," for grouping and "." for
    // decimals, and the tests replace both with these before they compare.
    LocaleSeparators separators() const {
        const QLocale locale = QLocale::system();
        return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
    }
    QStringList listLines() const {
        QStringList lines;
        auto* list = control<QListWidget>("ListBox1");
        for (int i = 0; i < list->count(); ++i) {
            lines.append(list->item(i)->text());
        }
        return lines;
    }
    QStringList expectedLines(const std::vector<std::string>& lines) const {
        QStringList expected;
        for (const std::string& line : lines) {
            expected.append(QString::fromStdString(line));
        }
        return expected;
    }
    // Checks three things: each summary label against its figure, the list against the full
    // history, and the records against their own rules, where an empty text means that no rule is
    // broken. Call it only while the whole history is listed, since a filtered list would not
    // match. The figures are taken over the days begun, not the days asked for, so it holds for
    // aborted runs too.
    void verifyResultsMatchTheRecords() {
        const SummaryFigures figures = summaryFigures(records->settings, records->statistics,
                                                      records->history.trialsBegun(), separators());
        for (const auto& [labelName, figure] : testing::summaryFigureLabels) {
            QCOMPARE(label(labelName)->text(), QString::fromStdString(figures.*figure));
        }
        QCOMPARE(listLines(),
                 expectedLines(fullHistoryListing(records->history, separators().group)));
        QCOMPARE(QString::fromStdString(testing::runInvariantViolation(
                     records->settings, records->history, records->statistics)),
                 QString());
    }
    // Days of two billion spins: long enough to pause and abort while they run. Wins are rare,
    // so that the records stay small and the run is never refused for memory on a busy machine.
    void setLongRun() { setFields("1", "200000", "2000000000", "3000"); }

    // A bar chart's bars as drawn: each bar's value summed over the palette's sets, and the
    // category labels.
    QList<qreal> barValues(const char* series) const {
        QList<qreal> values;
        for (const QBarSet* set : control<QAbstractBarSeries>(series)->barSets()) {
            // Places added by resize start at 0, so sets of unequal length still add up: {3, 0}
            // and {0, 5, 2} give {3, 5, 2}. The list never shrinks, because the larger size wins.
            values.resize(std::max(values.size(), static_cast<qsizetype>(set->count())));
            for (qsizetype i = 0; i < set->count(); ++i) {
                values[i] += set->at(i);
            }
        }
        return values;
    }
    QStringList categories(const char* series) const {
        // The value axis is attached to the series as well, so the cast picks out the one that
        // carries labels. A series without a category axis gives an empty list, which is also what
        // a cleared chart gives.
        for (QAbstractAxis* axis : control<QAbstractBarSeries>(series)->attachedAxes()) {
            if (auto* labels = qobject_cast<QBarCategoryAxis*>(axis)) {
                return labels->categories();
            }
        }
        return {};
    }
    // Chart3's and Chart1's category labels as the core makes them from the records.
    QStringList coreChart3Labels(int divisions) const {
        return testing::labelsOf(
            resultCharts(*records, ChartControls{divisions, true, "1", "9"}, separators())
                .chart3.bars,
            "<br>");
    }
    // Takes evenDivisions as a parameter, unlike the Chart3 helper, because CheckBox1 changes the
    // labels of Chart1 and the tests need them for both of its states.
    QStringList coreChart1Labels(int divisions, bool evenDivisions) const {
        return testing::labelsOf(
            resultCharts(*records, ChartControls{divisions, evenDivisions, "1", "9"}, separators())
                .chart1.bars,
            "<br>");
    }
    // The points of the expected values' lines over Chart1 and Chart3, and what the core computes
    // for them from the records.
    QList<QList<QPointF>> theoryPoints() const {
        // The order is Chart1's counts, Chart1's cumulative line, then Chart3's counts.
        // expectedTheoryPoints has to build its lists in the same order, since the two results are
        // compared list by list. With the overlay off, the result is three empty lists and not an
        // empty outer list.
        QList<QList<QPointF>> points;
        for (const char* name : {"TheorySeries1", "TheoryCumulativeSeries1", "TheorySeries3"}) {
            points << control<QLineSeries>(name)->points();
        }
        return points;
    }
    QList<QList<QPointF>> expectedTheoryPoints(int divisions) const {
        const TheoryOverlays theory =
            theoryOverlays(*records, ChartControls{divisions, true, "1", "9"});
        QList<QList<QPointF>> points;
        // The x of a point is the index of its bar, because a category axis centres its categories
        // on 0, 1, 2 and so on. The values {4.5, 2} therefore become the points (0, 4.5) and (1,
        // 2).
        for (const std::vector<double>* values :
             {&theory.chart1Counts, &theory.chart1Cumulative, &theory.chart3Counts}) {
            points.append(QList<QPointF>());
            for (std::size_t i = 0; i < values->size(); ++i) {
                points.back() << QPointF(static_cast<qreal>(i), (*values)[i]);
            }
        }
        return points;
    }
    // The run's own series in the three charts.
    QVariantList runSeries() const {
        // Wrapping the differently typed lists in variants lets one comparison cover them all. The
        // theory lines are left out on purpose, so that a snapshot taken before the overlay can be
        // compared with one taken while it is shown.
        return {QVariant::fromValue(barValues("Series2")),
                QVariant::fromValue(categories("Series2")),
                QVariant::fromValue(control<QLineSeries>("Series3")->points()),
                QVariant::fromValue(barValues("Series4")),
                QVariant::fromValue(barValues("BarSeries1")),
                QVariant::fromValue(categories("BarSeries1"))};
    }
    // `value` grouped in threes by the locale's separator.
    QString grouped(qint64 value) const {
        // Working from the right keeps the positions still to come valid after each insertion:
        // 1234567 first becomes 1234,567 and then 1,234,567, and the next position, -2, ends the
        // loop. Three digits or fewer stay as they are. It is meant for counts; a minus sign would
        // be taken for a digit.
        QString digits = QString::number(value);
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
            digits.insert(at, QString::fromStdString(separators().group));
        }
        return digits;
    }

    // A new window, as the next start of the program builds it from the settings.
    void startAgain() {
        // The new window is constructed before the assignment destroys the old one. Whatever it is
        // to read from the settings must therefore be stored by the time the old window has been
        // closed; its destructor would run too late. A test that writes the settings itself has to
        // reset the form first.
        form = std::make_unique<TForm1>(*records, gaps);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    // What the window remembers, and Label24, which follows it: one line each, so that a
    // comparison names what differs.
    QStringList rememberedState() const {
        // Both splitters are read as having exactly two panes. Any new setting that the window
        // stores should get a line here, since the restart test and the bad settings test see only
        // what is listed.
        QStringList lines{u"position %1,%2"_s.arg(form->x()).arg(form->y()),
                          u"size %1x%2"_s.arg(form->width()).arg(form->height())};
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
            lines << QString::fromLatin1(name) + u' ' + edit(name)->text();
        }
        lines << u"Label24 "_s + label("Label24")->text()
              << u"SpinEdit1 "_s + control<SpinEdit>("SpinEdit1")->text()
              << u"CheckBox1 %1"_s.arg(control<QCheckBox>("CheckBox1")->isChecked())
              << u"CheckBox2 %1"_s.arg(control<QCheckBox>("CheckBox2")->isChecked());
        for (const char* name : {"Splitter1", "Splitter2"}) {
            const QList<int> sizes = control<QSplitter>(name)->sizes();
            lines << u"%1 %2 %3"_s.arg(QString::fromLatin1(name)).arg(sizes[0]).arg(sizes[1]);
        }
        return lines;
    }

  private slots:
    void init() {
        // The settings have to be in place before the window is built, because its constructor
        // reads them. The records must exist by then too, since the window takes a reference to
        // them.
        settings = std::make_unique<testing::TemporarySettings>();
        records = std::make_unique<RunRecords>();
        startAgain();
    }
    void cleanup() {
        // The window goes first: a test that failed in the middle of a run leaves a worker that
        // still writes to the records, and destroying the window ends it.
        form.reset();
        records.reset();
        settings.reset();
    }

    void startUpState() {
        QCOMPARE(form->windowTitle(), QString("Ruvenka v1.03"));
        // Before any edit the label reads 1/99 without decimals. Once a field has changed, the
        // same numbers give 1/99.00, as the first row of probabilityLabel expects.
        QCOMPARE(label("Label24")->text(), QString("1/99"));
        QCOMPARE(edit("Edit1")->text(), QString("1"));
        QCOMPARE(edit("Edit2")->text(), QString("99"));
        QCOMPARE(edit("Edit3")->text(), QString("1000"));
        QCOMPARE(edit("Edit4")->text(), QString("365"));
        QCOMPARE(control<SpinEdit>("SpinEdit1")->text(), QString("10"));
        QVERIFY(control<QCheckBox>("CheckBox1")->isChecked());
        auto* theory = control<QCheckBox>("CheckBox2");
        QCOMPARE(theory->text(), u"理論値を重ねる"_s);
        QVERIFY(!theory->isChecked());
        QVERIFY(
            form->rect().contains(QRect(theory->mapTo(form.get(), QPoint(0, 0)), theory->size())));
        QVERIFY(control<QRadioButton>("RadioButton1")->isChecked());
        QCOMPARE(label("Label42")->text(), QString("該当件数"));
        QVERIFY(label("Label13")->isHidden());
        QCOMPARE(control<QProgressBar>("ProgressBar1")->value(), 0);
        QCOMPARE(control<QListWidget>("ListBox1")->count(), 0);
        for (const auto& [name, figure] : testing::summaryFigureLabels) {
            // These four labels show "-" before the first run, while the other summary labels are
            // empty.
            const bool dash = QByteArray(name) == "Label27" || QByteArray(name) == "Label34" ||
                              QByteArray(name) == "Label35" || QByteArray(name) == "Label45";
            QCOMPARE(label(name)->text(), dash ? QString("-") : QString());
        }
        // All but Button9 "結果をコピー", which waits for results to copy.
        for (QPushButton* each : form->findChildren<QPushButton*>()) {
            QVERIFY2(each->isEnabled() != (each == button("Button9")),
                     qPrintable(each->objectName()));
        }
        QCOMPARE(QApplication::focusWidget(), edit("Edit1"));
        // The exact size is pinned here, so a deliberate change of the window's first layout has
        // to change these numbers as well.
        QCOMPARE(control<QGroupBox>("GroupBox4")->size(), QSize(769, 666));
    }

    void keyFilterPassesOnlyDigitsAndBackspace() {
        QLineEdit* field = edit("Edit1");
        field->clear();
        // keyClicks sends one key event for each character, so the filter judges each alone: the
        // period is dropped and 1, 2 and 5 remain. The next line types only characters that are
        // refused, and the text must not move.
        QTest::keyClicks(field, "12.5");
        QCOMPARE(field->text(), QString("125"));
        QTest::keyClicks(field, "a- +");
        QCOMPARE(field->text(), QString("125"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString("12"));
        // Pasted text is not filtered: Label24 shows it is no number, and Start refuses it.
        QApplication::clipboard()->setText("x");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QString("x"));
        QCOMPARE(label("Label24")->text(), QString("-"));
    }

    // A decimal point typed into 分子 or 分母 is dropped, and a hint near the fields says how
    // decimal odds are typed, until the next edit of either field.
    void decimalPointShowsHowToTypeDecimalOdds_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hint");
        QTest::newRow("a period in 分母") << u"Edit2"_s << u"319."_s << u"319"_s << true;
        QTest::newRow("a comma in 分子") << u"Edit1"_s << u"1,"_s << u"1"_s << true;
        QTest::newRow("a full-width period in 分母") << u"Edit2"_s << u"99．"_s << u"99"_s << true;
        QTest::newRow("a letter says nothing") << u"Edit2"_s << u"99a"_s << u"99"_s << false;
        QTest::newRow("a period in 抽選回数 says nothing")
            << u"Edit3"_s << u"10."_s << u"10"_s << false;
    }
    void decimalPointShowsHowToTypeDecimalOdds() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, hint);
        // The local name hides the member function edit, hence this-> in the call. Clearing the
        // field first makes the final text depend on the typed characters alone.
        QLineEdit* edit = this->edit(field.toLatin1().constData());
        edit->clear();
        QLabel* shown = label("Label49");
        QVERIFY(shown->isHidden());
        // The events carry the character as text with an unknown key code, because keyClicks
        // narrows its characters to Latin-1 and would lose the full-width period. The field has
        // only the event's text to go by.
        for (const QChar character : typed) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
        QCOMPARE(edit->text(), text);
        QCOMPARE(shown->isVisible(), hint);
        if (hint) {
            QCOMPARE(shown->text(), qs(decimalOddsHint));
            QVERIFY(shown->text().contains(u"1/319.7 は 分子 10、分母 3197"_s));
            // Near the fields and in the window, whole.
            QVERIFY(shown->geometry().top() - edit->mapTo(form.get(), QPoint()).y() < 60);
            // geometry() is relative to the label's parent, so this check and the one above it
            // take Label49 to be a direct child of the window.
            QVERIFY(form->rect().contains(shown->geometry()));
        }
        // The next valid edit takes the hint away.
        QTest::keyClick(edit, Qt::Key_7);
        QCOMPARE(edit->text(), text + u'7');
        QVERIFY(shown->isHidden());
    }

    // The label shows the denominator divided by the numerator with two decimals: 10 / 3 gives
    // 1/3.33, and 1 / 2 gives 1/0.50, since here the two are not compared with each other. A zero
    // or unreadable number on either side gives "-", and so does 3000000000, which is above the
    // 32-bit limit of 2147483647.
    void probabilityLabel_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << u"1"_s << u"99"_s << u"1/99.00"_s;
        QTest::newRow("three in ten") << u"3"_s << u"10"_s << u"1/3.33"_s;
        QTest::newRow("empty numerator is no number") << u""_s << u"99"_s << u"-"_s;
        QTest::newRow("numerator 0") << u"0"_s << u"99"_s << u"-"_s;
        QTest::newRow("denominator 0") << u"1"_s << u"0"_s << u"-"_s;
        QTest::newRow("not compared with each other") << u"2"_s << u"1"_s << u"1/0.50"_s;
        QTest::newRow("beyond 32 bits is no number") << u"1"_s << u"3000000000"_s << u"-"_s;
        QTest::newRow("letters are no number") << u"1"_s << u"99abc"_s << u"-"_s;
        QTest::newRow("pasted full-width digits between blanks")
            << u" １"_s << u"３１９　"_s << u"1/319.00"_s;
        QTest::newRow("a grouped denominator, as Start reads it")
            << u"1"_s << u"1,000"_s << u"1/1000.00"_s;
    }
    void probabilityLabel() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, expected);
        edit("Edit1")->clear();  // every row changes the fields at least once
        edit("Edit1")->setText(numerator);
        // The rows are written with "," and "." whatever the system uses. The comma is exchanged
        // here, and the period of the expected text in the comparison below, so that the row
        // "1,000" tests grouping as this system writes it.
        edit("Edit2")->setText(QString(denominator).replace(u',', qs(separators().group)));
        QCOMPARE(label("Label24")->text(),
                 QString(expected).replace(u'.', qs(separators().decimal)));
    }

    void refusedStartsChangeNothingElse_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Trials have a column of their own because the last row needs two extreme fields at once.
        // Its 2147483647 spins on each of 2147483647 days are both within their ranges, and only
        // their product, about 4.6 x 10^18 spins, makes the run too large.
        QTest::addColumn<QString>("trials");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty spins") << u"Edit3"_s << u""_s << u"20"_s << qs(emptyFieldMessage);
        QTest::newRow("empty numerator") << u"Edit1"_s << u""_s << u"20"_s << qs(emptyFieldMessage);
        QTest::newRow("numerator equals denominator")
            << u"Edit1"_s << u"99"_s << u"20"_s << qs(numeratorNotBelowDenominatorMessage);
        QTest::newRow("letters in 抽選回数")
            << u"Edit3"_s << u"abc"_s << u"20"_s << u"抽選回数に数値として読めない文字があります"_s;
        QTest::newRow("a group separator out of place in 抽選回数")
            << u"Edit3"_s << u"1,00"_s << u"20"_s
            << u"抽選回数に数値として読めない文字があります"_s;
        QTest::newRow("a unit after 試行回数") << u"Edit4"_s << u"3000日"_s << u"20"_s
                                               << u"試行回数に数値として読めない文字があります"_s;
        QTest::newRow("分母 beyond 32 bits: its range, not the numerator rule")
            << u"Edit2"_s << u"9999999999"_s << u"20"_s
            << u"分母には1から2,147,483,647までの数を入力してください"_s;
        QTest::newRow("試行回数 one past 32 bits: its range")
            << u"Edit4"_s << u"2147483648"_s << u"20"_s
            << u"試行回数には1から2,147,483,647までの数を入力してください"_s;
        QTest::newRow("no trials") << u"Edit4"_s << u"0"_s << u"20"_s
                                   << u"試行回数には1から2,147,483,647までの数を入力してください"_s;
        QTest::newRow("no spins") << u"Edit3"_s << u"0"_s << u"20"_s
                                  << u"抽選回数には1から2,147,483,647までの数を入力してください"_s;
        QTest::newRow("分母 0: its own message")
            << u"Edit2"_s << u"0"_s << u"20"_s
            << u"分母が0では当選確率を計算できません。1から2,147,483,647までの数を入力してください"_s;
        QTest::newRow("a decimal in 分子")
            << u"Edit1"_s << u"0.5"_s << u"20"_s << u"分子に数値として読めない文字があります"_s;
        QTest::newRow("blanks only count as empty")
            << u"Edit4"_s << u"　 "_s << u"20"_s << qs(emptyFieldMessage);
        QTest::newRow("records larger than any memory")
            << u"Edit3"_s << u"2147483647"_s << u"2147483647"_s << qs(runTooLargeMessage);
    }
    void refusedStartsChangeNothingElse() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, trials);
        QFETCH(QString, message);
        // A complete run comes first, so that there are results which a refused start could
        // damage. Without it, the checks for unchanged labels and lines would compare empty with
        // empty.
        setFields("1", "9", "100", "20");
        startAndWait();
        const QString shownWins = label("Label26")->text();
        const QStringList shownLines = listLines();
        edit("Edit2")->setText("99");
        edit("Edit4")->setText(trials);
        // Set last, so that a row about Edit2 or Edit4 overrides the ordinary values just put
        // there.
        edit(field.toLatin1().constData())->setText(text);
        // Created before the click, so that it is already in place when Start brings up its
        // message.
        testing::MessageCatcher messages;
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        // The numbers in a message are grouped with the system's separator.
        QTRY_COMPARE(messages.texts(),
                     QStringList{QString(message).replace(u',', qs(separators().group))});
        QCOMPARE(label("Label26")->text(), shownWins);
        QCOMPARE(listLines(), shownLines);
        // The 20 days are those of the first run, so the stored records have survived the refusal
        // along with the texts on screen.
        QCOMPARE(records->history.size(), 20);
        QVERIFY(runEnded());
    }

    // A numerator of 0 is accepted and gives a run without wins. The last row averages 500 wins on
    // each of 200 days, about 100000 in all, which is more than the list shows and so exercises
    // its cut.
    void wholeRunShowsTheRecords_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("spins");
        QTest::addColumn<QString>("trials");
        QTest::newRow("defaults") << u"1"_s << u"99"_s << u"1000"_s << u"365"_s;
        QTest::newRow("no win possible") << u"0"_s << u"99"_s << u"50"_s << u"30"_s;
        QTest::newRow("long list") << u"1"_s << u"2"_s << u"1000"_s << u"200"_s;
    }
    void wholeRunShowsTheRecords() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, spins);
        QFETCH(QString, trials);
        setFields(numerator, denominator, spins, trials);
        startAndWait();
        QCOMPARE(records->settings.trialCount, trials.toInt());
        verifyResultsMatchTheRecords();
        auto* bar = control<QProgressBar>("ProgressBar1");
        // The bar counts finished days, so its value equals the number of trials and not a
        // percentage.
        QCOMPARE(bar->value(), trials.toInt());
        QCOMPARE(bar->text(), u"100%"_s);
        QVERIFY(bar->maximum() > bar->minimum());  // never the busy indicator
        QVERIFY(label("Label13")->isHidden());
    }

    // A long run's bar shows its percentage and, after a few seconds, the time left; Abort
    // empties it.
    void longRunShowsTheTimeLeft() {
        // At one win in 200000, two billion spins give about 10000 wins a day, so 3000 days would
        // store about 30 million entries.
        setLongRun();
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        auto* bar = control<QProgressBar>("ProgressBar1");
        QTRY_VERIFY_WITH_TIMEOUT(bar->text().contains(u"残り約"_s), 20000);
        const QRegularExpression shape(
            u"^\\d{1,2}%　残り約[\\d,.\\x{a0}\\x{202f}]+(時間\\d+分|分\\d+秒|秒)$"_s);
        QVERIFY2(shape.match(bar->text()).hasMatch(), qPrintable(bar->text()));
        // Integer division rounds down, so 1234 of 3000 days is 41%. No events are handled between
        // the match and this check, so the text and the value belong to the same moment.
        QVERIFY(
            bar->text().startsWith(QString::number(bar->value() * 100 / bar->maximum()) + u'%'));
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        // Abort empties the bar at once, while the worker may still be running. The same check
        // after the run's end shows that no late progress report has filled it again.
        QCOMPARE(bar->text(), u"0%"_s);
        QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 20000);
        QCOMPARE(bar->text(), u"0%"_s);
    }

    void pausesNestAndAbortWaitsForResume() {
        setLongRun();
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        auto* bar = control<QProgressBar>("ProgressBar1");
        QTRY_VERIFY(bar->value() >= 1);
        QLabel* status = label("Label48");
        QCOMPARE(status->text(), QString());
        QTest::mouseClick(button("Button3"), Qt::LeftButton);
        QCOMPARE(status->text(), QString("中断中"));
        // The second Pause takes the depth to two, so the Resume that follows brings it back only
        // to one and the status stays. Only the second Resume lets the run go on.
        QTest::mouseClick(button("Button3"), Qt::LeftButton);
        QTest::mouseClick(button("Button4"), Qt::LeftButton);
        QCOMPARE(status->text(), QString("中断中"));
        // Gives progress reports that were already on their way time to arrive before the value is
        // noted. The 200 ms after it then show that the bar really stands still.
        QTest::qWait(100);
        const int pausedAt = bar->value();
        QTest::qWait(200);
        QCOMPARE(bar->value(), pausedAt);
        QTest::mouseClick(button("Button4"), Qt::LeftButton);
        QCOMPARE(status->text(), QString());
        QTRY_VERIFY(bar->value() > pausedAt);

        QTest::mouseClick(button("Button3"), Qt::LeftButton);
        // An abort during a pause empties the bar at once but does not end the run: the worker is
        // still held. The checks that follow show no results yet and the pause still on display,
        // until Button4 lets the worker go and it can stop.
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        QCOMPARE(bar->value(), 0);
        QTest::qWait(200);
        QVERIFY(!runEnded());
        QCOMPARE(label("Label25")->text(), QString());
        QCOMPARE(status->text(), QString("中断中"));
        QTest::mouseClick(button("Button4"), Qt::LeftButton);
        QTRY_VERIFY(runEnded());
        waitForResults();
        QVERIFY(status->text().startsWith("中止しました"));
        QCOMPARE(bar->value(), 0);
        QVERIFY(records->history.trialsBegun() < 3000);
        verifyResultsMatchTheRecords();
    }

    // Start reads pasted numbers as they stand: blanks around them and full-width digits.
    void pastedNumbersRunAsTheyRead_data() {
        // texts are in the order of setFields, and settings holds the four numbers as the run
        // should have read them. The row with grouped figures is written with commas, which the
        // test exchanges for the system's separator before it fills the fields.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("settings");
        QTest::newRow("full-width 抽選回数 as an input method or a page gives it")
            << QStringList{"1", "99", "２０００", "3"} << QList<int>{1, 99, 2000, 3};
        QTest::newRow("blanks around every field, ASCII and ideographic")
            << QStringList{" 1", "99 ", "　100　", " 3 "} << QList<int>{1, 99, 100, 3};
        QTest::newRow("full-width and ASCII digits mixed")
            << QStringList{"１", "3１9", "5０", "１2"} << QList<int>{1, 319, 50, 12};
        QTest::newRow("the program's grouped figures, in the system's grouping")
            << QStringList{"1", "1,000", "1,500", "2"} << QList<int>{1, 1000, 1500, 2};
    }
    void pastedNumbersRunAsTheyRead() {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, settings);
        for (QString& text : texts) {
            text.replace(u',', qs(separators().group));
        }
        setFields(texts[0], texts[1], texts[2], texts[3]);
        startAndWait();
        const RunSettings& read = records->settings;
        QCOMPARE(
            (QList<int>{read.numerator, read.denominator, read.spinsPerTrial, read.trialCount}),
            settings);
        // One factor is widened before the multiplication, so that the product is computed in 64
        // bits like the total it is compared with.
        QCOMPARE(records->statistics.totalSpins, qint64(settings[2]) * settings[3]);
        verifyResultsMatchTheRecords();
    }

    // An aborted run shows the days it played (the cut day among them) and averages its wins
    // over them; beside the progress bar it says where it stopped until the next Start.
    void abortedRunSaysWhereItStopped_data() {
        QTest::addColumn<bool>("pausedFirst");
        QTest::newRow("aborted while running") << false;
        QTest::newRow("aborted while paused, ended by Resume") << true;
    }
    void abortedRunSaysWhereItStopped() {
        QFETCH(bool, pausedFirst);
        setLongRun();
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        // Waiting for two finished days guarantees the lower bound checked below, and leaves the
        // run far from its 3000th day when Abort arrives.
        QTRY_VERIFY(control<QProgressBar>("ProgressBar1")->value() >= 2);
        if (pausedFirst) {
            QTest::mouseClick(button("Button3"), Qt::LeftButton);
        }
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        if (pausedFirst) {
            // The aborted run is still held by the pause, so it can end only after this click.
            QTest::mouseClick(button("Button4"), Qt::LeftButton);
        }
        QTRY_VERIFY(runEnded());
        waitForResults();
        const qint64 played = records->history.trialsBegun();
        QVERIFY(played >= 2 && played < 3000);
        QCOMPARE(label("Label30")->text(), QString::number(played));
        const double average = label("Label35")
                                   ->text()
                                   .replace(QString::fromStdString(separators().decimal), ".")
                                   .toDouble();
        QVERIFY(std::abs(average - double(records->statistics.totalWins) / played) <= 0.0051);
        // The same count appears in two forms: Label30 shows it without separators and Label48
        // groups it, so 1234 days would read 1234 in one and 1,234 in the other.
        QCOMPARE(label("Label48")->text(), u"中止しました（%1日目まで）"_s.arg(grouped(played)));
        const QList<qreal> chart3 = barValues("BarSeries1");
        // Chart3 counts each played day in one bar, so its bars add up to the days played, the cut
        // day included.
        QCOMPARE(std::accumulate(chart3.begin(), chart3.end(), qreal(0)), qreal(played));
        verifyResultsMatchTheRecords();

        setFields("1", "99", "100", "5");
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QCOMPARE(label("Label48")->text(), QString());
        QTRY_VERIFY(runEnded());
        waitForResults();
        QCOMPARE(label("Label48")->text(), QString());
        QCOMPARE(label("Label30")->text(), QString("5"));
    }

    // 最低当選回数 is the fewest wins of a day that won, 1 and 2 included; Chart3 starts at the
    // fewest wins of any day, so no-hit days are in its first bar. Spins that win all but once in
    // 2^31 make the weakest day certain.
    void fewestWinsAndChart3_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("fewestWins");
        QTest::addColumn<QString>("fewestWinsProbability");
        QTest::addColumn<QString>("firstClass");
        // The numerator is one below the denominator, the closest that Start accepts, since equal
        // numbers are refused. The longest of these rows has 20 days of 3 spins, so the chance
        // that any spin loses is about 60 in 2147483647, and every day can be expected to win as
        // often as it spins.
        const QString wins = "2147483646";
        const QString range = "2147483647";
        QTest::newRow("every day wins once")
            << QStringList{wins, range, "1", "20"} << u"1"_s << u"1/1.00"_s << u"1"_s;
        QTest::newRow("every day wins twice")
            << QStringList{wins, range, "2", "20"} << u"2"_s << u"1/1.00"_s << u"2"_s;
        QTest::newRow("every day wins three times")
            << QStringList{wins, range, "3", "20"} << u"3"_s << u"1/1.00"_s << u"3"_s;
        QTest::newRow("no day wins")
            << QStringList{"0", "99", "50", "20"} << u"0"_s << u"-"_s << u"0"_s;
        // One spin at even odds gives each day 0 or 1 wins, and 200 days make it practically
        // certain that both occur. So the fewest wins of a winning day is 1 while the first bar
        // stands for 0.
        QTest::newRow("weakest winning day 1 beside no-hit days")
            << QStringList{"1", "2", "1", "200"} << u"1"_s << u"1/1.00"_s << u"0"_s;
    }
    void fewestWinsAndChart3() {
        QFETCH(QStringList, texts);
        QFETCH(QString, fewestWins);
        QFETCH(QString, fewestWinsProbability);
        QFETCH(QString, firstClass);
        setFields(texts[0], texts[1], texts[2], texts[3]);
        startAndWait();
        QCOMPARE(label("Label44")->text(), fewestWins);
        QCOMPARE(label("Label45")->text(), fewestWinsProbability);
        // value(0) gives an empty text when there are no categories, so a missing chart fails the
        // comparison instead of stopping the program on a bad index.
        QCOMPARE(categories("BarSeries1").value(0), firstClass);
        // Every day is in a bar, the no-hit days in the first.
        const QList<qreal> bars = barValues("BarSeries1");
        QCOMPARE(std::accumulate(bars.begin(), bars.end(), qreal(0)), qreal(texts[3].toInt()));
        // Only a first class of 0 makes the first bar the count of no-hit days, which Label37
        // shows as a number. In the other rows every day has won.
        if (firstClass == "0") {
            QCOMPARE(bars.value(0), qreal(label("Label37")->text().toInt()));
        }
        verifyResultsMatchTheRecords();
    }

    // Start leaves no bar of the last run in any chart; the end of the next run lists the whole
    // history and Label42 says "該当件数" again.
    void startClearsEveryChartAndTheEndRestoresTheCaption() {
        setFields("1", "9", "100", "30");
        startAndWait();
        QVERIFY(!categories("BarSeries1").isEmpty());
        // Filtering changes the caption of Label42 to a match count, so that the check at the end
        // can prove that the next run restores it.
        edit("Edit5")->setText("3");
        QTest::mouseClick(button("Button5"), Qt::LeftButton);
        waitForResults();
        QVERIFY(label("Label42")->text() != "該当件数");
        setLongRun();
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        for (const char* series : {"Series2", "Series4", "BarSeries1"}) {
            // Both an emptied series and one whose bars are all 0 pass, since all_of holds for an
            // empty list. Chart3 has to lose its category labels as well, which is checked after
            // the loop.
            const QList<qreal> values = barValues(series);
            QVERIFY2(std::all_of(values.begin(), values.end(), [](qreal v) { return v == 0; }),
                     series);
        }
        QVERIFY(categories("BarSeries1").isEmpty());
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        QTRY_VERIFY(runEnded());
        waitForResults();
        QCOMPARE(label("Label42")->text(), QString("該当件数"));
        verifyResultsMatchTheRecords();
    }

    // After a run, a committed change of a drawing option redraws the charts from the stored run,
    // with the run's probability whatever Edit1 and Edit2 hold by then.
    void drawingOptionsRedrawTheStoredRun() {
        setFields("1", "9", "1000", "100");
        startAndWait();
        const QList<qreal> chart2 = barValues("Series4");
        edit("Edit2")->setText("99");  // the next run's probability, not the drawn run's
        auto* spin = control<SpinEdit>("SpinEdit1");
        spin->setFocus();
        spin->selectAll();
        // Typing alone must not redraw. The short wait that follows gives a wrongly started redraw
        // time to show before the labels are compared with those for 10 divisions.
        QTest::keyClicks(spin, "20");
        QTest::qWait(50);
        QCOMPARE(categories("BarSeries1"), coreChart3Labels(10));  // typed, not committed
        QTest::keyClick(spin, Qt::Key_Tab);
        QTRY_COMPARE(categories("BarSeries1"), coreChart3Labels(20));
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        // An arrow key commits its step at once, without the focus leaving the field: 20 becomes
        // 21 and the charts follow.
        QTRY_COMPARE(categories("BarSeries1"), coreChart3Labels(21));
        QCOMPARE(categories("Series2"), coreChart1Labels(21, true));

        // Guards the next step: if both states of the check box gave the same labels at 21
        // divisions, the comparison after the click would pass without any redraw.
        QVERIFY(coreChart1Labels(21, false) != coreChart1Labels(21, true));
        QTest::mouseClick(control<QCheckBox>("CheckBox1"), Qt::LeftButton);
        QTRY_COMPARE(categories("Series2"), coreChart1Labels(21, false));
        // Chart2 depends neither on the divisions nor on CheckBox1. Had the redraws used the 1/99
        // that now stands in the fields instead of the run's 1/9, its values could have moved.
        QCOMPARE(barValues("Series4"), chart2);
        verifyResultsMatchTheRecords();
    }

    // CheckBox2 puts the core's expected values of the drawn run over the three charts at once and
    // takes them away, leaving the run's own series as they were; with no run's results standing
    // it changes nothing.
    void theoryOverlaysFollowTheCheckBox() {
        auto* theory = control<QCheckBox>("CheckBox2");
        QTest::mouseClick(theory, Qt::LeftButton);
        // Without a run the three lines stay empty, so the expectation is three empty lists. The
        // second click unchecks the box again, so that the run below is first drawn without the
        // overlay.
        QCOMPARE(theoryPoints(), QList<QList<QPointF>>(3));
        QTest::mouseClick(theory, Qt::LeftButton);

        setFields("1", "9", "1000", "100");
        startAndWait();
        const QVariantList drawn = runSeries();
        QTest::mouseClick(theory, Qt::LeftButton);
        waitForResults();
        QCOMPARE(theoryPoints(), expectedTheoryPoints(10));
        QCOMPARE(runSeries(), drawn);
        // Redrawn at another division, the expected values follow the new bars.
        auto* spin = control<SpinEdit>("SpinEdit1");
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        QTRY_COMPARE(categories("BarSeries1").size(), 11);
        waitForResults();
        QCOMPARE(theoryPoints(), expectedTheoryPoints(11));
        // Goes back to 10 divisions, because the run's series are compared at the end with the
        // snapshot taken at that division.
        QTest::keyClick(spin, Qt::Key_Down);
        QTRY_COMPARE(categories("BarSeries1").size(), 10);
        QTest::mouseClick(theory, Qt::LeftButton);
        QCOMPARE(theoryPoints(), QList<QList<QPointF>>(3));
        QCOMPARE(runSeries(), drawn);
    }

    // During a run the options change nothing; its end draws with them as they then stand.
    void drawingOptionsWaitForTheRunsEnd() {
        setFields("1", "9", "1000", "100");
        startAndWait();
        setLongRun();
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QTRY_VERIFY(control<QProgressBar>("ProgressBar1")->value() >= 1);
        auto* spin = control<SpinEdit>("SpinEdit1");
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::mouseClick(control<QCheckBox>("CheckBox1"), Qt::LeftButton);
        // Leaves time for a redraw that must not happen. Both charts were emptied by Start and
        // have to stay empty until the run ends.
        QTest::qWait(100);
        QVERIFY(categories("BarSeries1").isEmpty());
        QVERIFY(categories("Series2").isEmpty());
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        QTRY_VERIFY(runEnded());
        waitForResults();
        // The step up from 10 and the cleared CheckBox1 were both made during the run, so 11
        // divisions without even classes show that its end read the options as they stood then.
        QCOMPARE(categories("BarSeries1").size(), 11);
        QCOMPARE(categories("Series2"), coreChart1Labels(11, false));
    }

    // The full list stops at its line limit, and its last line says how many days it leaves out.
    void fullListSaysWhereItStops() {
        setFields("1", "2", "1000", "200");
        startAndWait();
        const QStringList lines = listLines();
        // Each listed day begins with one header line, so counting the headers counts the days. If
        // 40 of the 200 days were listed, the last line would have to name the other 160.
        const auto listedDays = std::count_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.startsWith("<試行　");
        });
        QVERIFY(listedDays > 0 && listedDays < 200);
        QCOMPARE(lines.back(), u"（以下 %1日分は表示していません。絞込みで表示できます）"_s.arg(
                                   200 - listedDays));
        QTest::mouseClick(button("Button6"), Qt::LeftButton);
        waitForResults();
        QCOMPARE(listLines(), lines);
    }

    void abortWithoutRunOnlyResetsTheBar() {
        setFields("1", "99", "10", "50");
        startAndWait();
        auto* bar = control<QProgressBar>("ProgressBar1");
        QCOMPARE(bar->value(), 50);
        const QString spins = label("Label25")->text();
        // With no run in progress, only the bar is reset. The figures of the finished run stay on
        // screen.
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(label("Label25")->text(), spins);
    }

    void enterInAnyFieldStartsARun() {
        setFields("1", "9", "100", "10");
        // Edit5 belongs to the filter, yet Return in it starts a run and does not filter. The
        // caption checked below confirms that the whole history is listed.
        QLineEdit* lower = edit("Edit5");
        lower->setFocus();
        QTest::keyClick(lower, Qt::Key_Return);
        QTRY_VERIFY(runEnded());
        waitForResults();
        QCOMPARE(records->history.size(), 10);
        QCOMPARE(label("Label42")->text(), QString("該当件数"));

        // Emptied so that the ten days found afterwards can only come from the second run;
        // otherwise those of the first would satisfy the condition before anything had happened.
        records->history.clear();
        auto* spin = control<SpinEdit>("SpinEdit1");
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Enter);
        QTRY_VERIFY(runEnded() && records->history.size() == 10);
    }

    void startDuringARunReplacesIt() {
        setLongRun();
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QTRY_VERIFY(control<QProgressBar>("ProgressBar1")->value() >= 1);
        // The old run is now held by a pause that nobody resumes. Start has to release and end it
        // by itself, or the wait for the new run would time out.
        QTest::mouseClick(button("Button3"), Qt::LeftButton);  // paused, too
        setFields("1", "9", "100", "40");
        startAndWait();
        QCOMPARE(records->settings.trialCount, 40);
        QCOMPARE(records->history.trialsBegun(), 40);
        verifyResultsMatchTheRecords();
    }

    void negativeTrialCountIsRefusedAfterClearing() {
        setFields("1", "9", "100", "10");
        startAndWait();
        // The minus sign could not be typed, since the key filter drops it, so it is set directly.
        // Unlike a trial count of 0, which is refused with everything left on screen, a negative
        // one is refused after the shown results have been cleared.
        edit("Edit4")->setText("-5");
        testing::MessageCatcher messages;
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QTRY_COMPARE(
            messages.texts(),
            QStringList{u"試行回数には1から2,147,483,647までの数を入力してください"_s.replace(
                u',', qs(separators().group))});
        QCOMPARE(label("Label25")->text(), QString());
        QCOMPARE(control<QListWidget>("ListBox1")->count(), 0);
        QCOMPARE(records->history.size(), 10);  // the last run's records stay
        QVERIFY(runEnded());
    }

    void filterAndReset() {
        setFields("1", "9", "100", "30");
        startAndWait();
        edit("Edit5")->setText("5");
        edit("Edit6")->setText("9");
        QTest::mouseClick(button("Button5"), Qt::LeftButton);
        waitForResults();
        // The bounds are passed as the texts of the two fields, so the core function reads them
        // just as it does for the window. Both the lines and the caption then have to match its
        // result.
        const FilteredHistory expected = filteredHistoryListing(
            records->history, HistoryFilterMode::winCount, "5", "9", separators().group);
        QCOMPARE(listLines(), expectedLines(expected.lines));
        QCOMPARE(label("Label42")->text(), QString::fromStdString(expected.matchCountText));

        QTest::mouseClick(control<QRadioButton>("RadioButton2"), Qt::LeftButton);
        QTest::mouseClick(button("Button5"), Qt::LeftButton);
        waitForResults();
        QCOMPARE(listLines(),
                 expectedLines(filteredHistoryListing(records->history, HistoryFilterMode::gap, "5",
                                                      "9", separators().group)
                                   .lines));

        QTest::mouseClick(button("Button6"), Qt::LeftButton);
        waitForResults();
        QCOMPARE(listLines(),
                 expectedLines(fullHistoryListing(records->history, separators().group)));
        QCOMPARE(label("Label42")->text(), QString("該当件数"));
    }

    // Label42 counts every match of the history, however short the list; a list that stops
    // before its last match says how many it leaves out; each listed block marks the line that
    // matched and no other. Counted here entry by entry.
    void filterCountsEveryMatch_data() {
        // At even odds a gap of 1 makes up half of about 100000 entries. A gap of 16 or more needs
        // 15 losses in a row, one chance in 32768, so about three entries match. Daily wins
        // average 500 with a spread of about 16: 450 to 550 takes in nearly every day, while 460
        // or fewer happens on about one day in 160.
        QTest::addColumn<bool>("gapMode");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<bool>("listCut");
        QTest::newRow("gaps 1 to 1: half of all entries, list cut") << true << "1"
                                                                    << "1" << true;
        QTest::newRow("gaps 16 and more: a few, all listed") << true << "16"
                                                             << "" << false;
        QTest::newRow("gaps above any: none") << true << "100000"
                                              << "" << false;
        QTest::newRow("bounds crossed: none") << true << "5"
                                              << "4" << false;
        QTest::newRow("wins 450 to 550: nearly every day, list cut") << false << "450"
                                                                     << "550" << true;
        QTest::newRow("wins up to 460: the leanest days, all listed") << false << ""
                                                                      << "460" << false;
    }
    void filterCountsEveryMatch() {
        QFETCH(bool, gapMode);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(bool, listCut);
        setFields("1", "2", "1000", "200");
        startAndWait();
        // An empty bound leaves its side open: 0 stands in below and 2147483646 above. Both ends
        // are included, so lower 5 with upper 4 matches nothing.
        const qint64 low = lower.isEmpty() ? 0 : lower.toLongLong();
        const qint64 high = upper.isEmpty() ? 2147483646 : upper.toLongLong();
        const auto within = [&](qint64 value) { return low <= value && value <= high; };
        qint64 matches = 0;
        for (std::int32_t trial = 0; trial < records->history.trialsBegun(); ++trial) {
            const TrialRecord record = records->history.record(trial);
            if (!gapMode) {
                // A day's record holds one entry more than the day has wins, hence the -1. In
                // win-count mode a day matches at most once, while in gap mode each matching entry
                // counts, so one day can add many matches.
                matches += within(static_cast<qint64>(record.size()) - 1) ? 1 : 0;
                continue;
            }
            for (const std::int32_t entry : record) {
                matches += within(entry) ? 1 : 0;
            }
        }
        QTest::mouseClick(control<QRadioButton>(gapMode ? "RadioButton2" : "RadioButton1"),
                          Qt::LeftButton);
        edit("Edit5")->setText(lower);
        edit("Edit6")->setText(upper);
        QTest::mouseClick(button("Button5"), Qt::LeftButton);
        waitForResults();
        QCOMPARE(label("Label42")->text(), QString::number(matches));

        const QStringList lines = listLines();
        const auto blocks = std::count_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.startsWith("<試行　");
        });
        // Each match gets a block of its own in the list, with its own header line, so the
        // difference between matches and headers is what the list leaves out.
        const qint64 unlisted = matches - blocks;
        QCOMPARE(unlisted > 0, listCut);
        if (listCut) {
            QCOMPARE(lines.back(),
                     u"（以下 %1件の該当は表示していません。範囲を狭めると表示できます）"_s.arg(
                         grouped(unlisted)));
        } else {
            // An uncut list ends in an entry line, which opens with an ASCII parenthesis. The note
            // about unlisted matches opens with a full-width one, so it cannot pass for an entry.
            QVERIFY(lines.isEmpty() || lines.back().startsWith(u'('));
        }
        auto* list = control<QListWidget>("ListBox1");
        QStringList marked;
        for (int i = 0; i < list->count(); ++i) {
            // A marked line is recognised by its background, as unmarked items have the default
            // brush. Comparing their number with the blocks shows one mark for each block.
            if (list->item(i)->background() != QBrush()) {
                marked << lines[i];
            }
        }
        QCOMPARE(marked.size(), blocks);
        // Copied on purpose, since remove changes the text in place. In gap mode "(17)" becomes
        // 17. In win-count mode the part after "[" is taken and its closing bracket cut off, so a
        // header ending in "[512]" gives 512.
        for (QString line : marked) {
            // The entry itself, or in win-count mode the header's [W].
            const QString value =
                gapMode ? line.remove(u'(').remove(u')') : line.section(u'[', 1).chopped(1);
            QVERIFY2(within(value.toLongLong()), qPrintable(line));
        }
    }

    // A newer request of the list supersedes one still being computed: what the player asked
    // last is what stands, whichever job would have ended first.
    void theLastListRequestStands_data() {
        QTest::addColumn<bool>("wholeListLast");
        QTest::newRow("a slow filter, then the whole list") << true;
        QTest::newRow("a slow filter, then a quick one") << false;
    }
    void theLastListRequestStands() {
        QFETCH(bool, wholeListLast);
        // About 2.5 x 10^7 entries: a filter that matches none walks all of them.
        setFields("1", "2", "5000000", "10");
        startAndWait();
        QTest::mouseClick(control<QRadioButton>("RadioButton2"), Qt::LeftButton);
        // At even odds a gap of a million spins does not occur in practice, so the first filter
        // walks every entry and finds nothing. The next request is made directly after the click,
        // while that job can still be at work.
        edit("Edit5")->setText("1000000");
        edit("Edit6")->clear();
        QTest::mouseClick(button("Button5"), Qt::LeftButton);
        if (wholeListLast) {
            QTest::mouseClick(button("Button6"), Qt::LeftButton);
        } else {
            QTest::mouseClick(control<QRadioButton>("RadioButton1"), Qt::LeftButton);
            // Counting wins needs only the size of each of the ten records, so this request is
            // finished long before the slow one. Without a rule for superseded jobs, the slow
            // result would be placed last and stand.
            edit("Edit5")->setText("0");
            edit("Edit6")->setText("2");
            QTest::mouseClick(button("Button5"), Qt::LeftButton);
        }
        waitForResults();
        // Any late result of the first filter would have replaced them by now.
        QTest::qWait(200);
        if (wholeListLast) {
            QCOMPARE(listLines(),
                     expectedLines(fullHistoryListing(records->history, separators().group)));
            QCOMPARE(label("Label42")->text(), QString("該当件数"));
        } else {
            const FilteredHistory quick = filteredHistoryListing(
                records->history, HistoryFilterMode::winCount, "0", "2", separators().group);
            QCOMPARE(listLines(), expectedLines(quick.lines));
            QCOMPARE(label("Label42")->text(), QString::fromStdString(quick.matchCountText));
        }
    }

    // The range is 5 to 1000, and a value outside it goes to the nearer end. The test then steps
    // up once: 5 becomes 6 and 37 becomes 38, while 1000 stays, since the arrow does not leave the
    // range either.
    void spinEditClampsWhenItLosesFocus_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterTab");
        QTest::newRow("below the range") << u"0"_s << u"5"_s;
        QTest::newRow("above the range") << u"5000"_s << u"1000"_s;
        QTest::newRow("within the range") << u"37"_s << u"37"_s;
    }
    void spinEditClampsWhenItLosesFocus() {
        QFETCH(QString, typed);
        QFETCH(QString, afterTab);
        auto* spin = control<SpinEdit>("SpinEdit1");
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        QCOMPARE(spin->text(), typed);  // any integer stands until the focus leaves
        QTest::keyClick(spin, Qt::Key_Tab);
        QCOMPARE(spin->text(), afterTab);
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->text(), QString::number(std::min(afterTab.toInt() + 1, 1000)));
    }

    // Full-width digits pasted into SpinEdit1 are its value, and become ASCII when the focus
    // leaves.
    void spinEditTakesPastedFullWidthDigits() {
        auto* spin = control<SpinEdit>("SpinEdit1");
        spin->setFocus();
        spin->selectAll();
        QApplication::clipboard()->setText(u"　２０ "_s);
        QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(spin->text(), u"　２０ "_s);
        // The value is already readable while the text still holds the pasted blanks and
        // full-width digits. Only the loss of focus rewrites the text.
        QCOMPARE(spin->value(), 20);
        QTest::keyClick(spin, Qt::Key_Tab);
        QCOMPARE(spin->text(), QString("20"));
    }

    void resultAreaGrowsWithTheWindow() {
        // The window is made 100 pixels larger both ways, and the checks below say who takes the
        // space: Chart1 grows in both directions, Chart3 only in width, and Panel3 and the list in
        // height, while GroupBox5 moves down with the bottom edge. Panel1 keeps its 255 pixels, so
        // the upper pane gets all the extra height.
        const QStringList growing{"GroupBox4", "Chart1", "Chart3", "Panel2", "Panel3", "ListBox1"};
        const QStringList fixed{"Chart2", "GroupBox1", "GroupBox2", "GroupBox3", "Button7"};
        QHash<QString, QRect> before;
        for (const QString& name : growing + fixed + QStringList{"GroupBox5", "Panel1"}) {
            before[name] = form->findChild<QWidget*>(name)->geometry();
        }
        QCOMPARE(before["Chart2"].width(), 272);
        QCOMPARE(before["Panel1"].height(), 255);
        QCOMPARE(before["Panel3"].width(), 200);
        form->resize(form->size() + QSize(100, 100));
        QTRY_COMPARE(form->findChild<QWidget*>("GroupBox4")->width(),
                     before["GroupBox4"].width() + 100);
        const auto now = [&](const char* name) {
            return form->findChild<QWidget*>(name)->geometry();
        };
        QCOMPARE(now("GroupBox4").size(), before["GroupBox4"].size() + QSize(100, 100));
        QCOMPARE(now("Chart1").size(), before["Chart1"].size() + QSize(100, 100));
        QCOMPARE(now("Chart3").size(), before["Chart3"].size() + QSize(100, 0));
        QCOMPARE(now("Panel2").height(), before["Panel2"].height() + 100);
        QCOMPARE(now("Panel3").size(), before["Panel3"].size() + QSize(0, 100));
        QCOMPARE(now("ListBox1").height(), before["ListBox1"].height() + 100);
        QCOMPARE(now("GroupBox5").top(), before["GroupBox5"].top() + 100);
        QCOMPARE(now("Panel1").height(), 255);
        for (const QString& name : fixed) {
            QCOMPARE(now(name.toLatin1().constData()).size(), before[name].size());
        }
    }

    void splittersMoveTheBoundaries() {
        auto* upperAndLower = control<QSplitter>("Splitter1");
        const int lowerBefore = control<QWidget>("Panel1")->height();
        // What one pane gains the other loses, so the sum is unchanged and the splitter has no
        // reason to scale the sizes.
        upperAndLower->setSizes({upperAndLower->sizes()[0] - 50, upperAndLower->sizes()[1] + 50});
        QCOMPARE(control<QWidget>("Panel1")->height(), lowerBefore + 50);
        auto* charts = control<QSplitter>("Splitter2");
        const int chart3Before = control<QWidget>("Chart3")->width();
        charts->setSizes({charts->sizes()[0] + 40, charts->sizes()[1] - 40});
        QCOMPARE(control<QWidget>("Chart2")->width(), 272 + 40);
        QCOMPARE(control<QWidget>("Chart3")->width(), chart3Before - 40);
    }

    void settingsSurviveARestart() {
        for (const auto& [name, typed] :
             {std::pair{"Edit2", u"319"_s}, {"Edit3", u"2000"_s}, {"Edit4", u"30"_s}}) {
            edit(name)->selectAll();
            QTest::keyClicks(edit(name), typed);
        }
        auto* spin = control<SpinEdit>("SpinEdit1");
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, u"25"_s);
        QTest::mouseClick(control<QCheckBox>("CheckBox1"), Qt::LeftButton);
        QTest::mouseClick(control<QCheckBox>("CheckBox2"), Qt::LeftButton);
        form->move(10, 20);
        form->resize(form->minimumSize() + QSize(20, 20));
        auto* upperAndLower = control<QSplitter>("Splitter1");
        upperAndLower->setSizes({upperAndLower->sizes()[0] - 50, upperAndLower->sizes()[1] + 50});
        auto* charts = control<QSplitter>("Splitter2");
        charts->setSizes({charts->sizes()[0] + 40, charts->sizes()[1] - 40});
        const QStringList closed = rememberedState();
        // These three lines show that the changes really took effect before the window was closed.
        // Otherwise the comparison at the end could pass by comparing defaults with defaults.
        QVERIFY(closed.contains(u"Label24 1/319.00"_s));
        QVERIFY(closed.contains(u"CheckBox1 0"_s));
        QVERIFY(closed.contains(u"CheckBox2 1"_s));

        // Closed before the new window is built, because startAgain constructs the new one while
        // the old object still exists.
        form->close();
        startAgain();
        QCOMPARE(rememberedState(), closed);
    }

    void badSettingsGiveTheFirstStart_data() {
        QTest::addColumn<QByteArray>("contents");
        // The length is given because the contents begin with a zero byte, at which the
        // constructor would otherwise stop counting.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[TForm1]\x80\n\x01=\x02", 16);
        // Each entry is wrong in its own way: a value of another type, a list where a number
        // belongs, about ten million digits (10 << 20), a spin value one above the limit of 1000,
        // a negative pane size, a single pane size where two belong, a negative height and a place
        // far off the screen.
        QTest::newRow("wrong types, sizes and place")
            << QByteArray("[TForm1]\nEdit1=@ByteArray(2)\nEdit2=9, 9\nEdit3=") +
                   QByteArray(10 << 20, '1') +
                   "\nEdit4=@Rect(1 2 3 4)\nSpinEdit1=1001\nCheckBox1=2\n"
                   "Splitter1=-5, 300\nSplitter2=272\nsize=@Size(100000 -5)\n"
                   "position=@Point(-30000 -30000)\nmaximized=yes\n";
    }
    void badSettingsGiveTheFirstStart() {
        QFETCH(QByteArray, contents);
        const QStringList firstStart = rememberedState();
        // The old window has to be gone before the contents are written, so that nothing it stores
        // on its way out can replace them. The expected state was taken before that, from the
        // window that init built on fresh settings.
        form.reset();
        settings->write(contents);
        startAgain();
        QCOMPARE(rememberedState(), firstStart);
        QVERIFY(!form->isMaximized());
    }

    void closingDuringARunEndsPromptly_data() {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void closingDuringARunEndsPromptly() {
        QFETCH(bool, paused);
        setLongRun();
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QTRY_VERIFY(control<QProgressBar>("ProgressBar1")->value() >= 1);
        if (paused) {
            QTest::mouseClick(button("Button3"), Qt::LeftButton);
        }
        // Only the worker's join is timed: tearing the widgets down afterwards may take long on
        // a loaded machine without the run being any less prompt to end.
        using Clock = std::chrono::steady_clock;
        auto* worker = form->findChild<Thread1*>(u"Thread1"_s);
        QVERIFY(worker);
        // Written in the worker thread and read here, hence atomic. The direct connection makes
        // the lambda run in the thread that emits finished; otherwise it would be queued for the
        // GUI thread, which is busy destroying the window, and would not run in time.
        std::atomic<Clock::rep> finishedAt{0};
        connect(
            worker, &QThread::finished, worker,
            [&finishedAt] { finishedAt = Clock::now().time_since_epoch().count(); },
            Qt::DirectConnection);
        form->close();
        const Clock::time_point begin = Clock::now();
        form.reset();
        // A value other than 0 shows that the worker had finished before reset returned, so the
        // window did not leave it running. The records belong to the test and can still be checked
        // after the window is gone.
        QVERIFY(finishedAt != 0);
        QVERIFY(Clock::time_point(Clock::duration(finishedAt.load())) - begin <
                std::chrono::seconds(1));
        QCOMPARE(QString::fromStdString(testing::runInvariantViolation(
                     records->settings, records->history, records->statistics)),
                 QString());
    }

    void calculatorButtonAsksForTheCalculator() {
        int requests = 0;
        connect(form.get(), &TForm1::calculatorRequested, [&] { ++requests; });
        QTest::mouseClick(button("Button7"), Qt::LeftButton);
        QCOMPARE(requests, 1);
    }

    void analysisButtonSitsBesideTheCalculatorButton() {
        const QPushButton* calculator = button("Button7");
        QPushButton* analysis = button("Button8");
        QCOMPARE(analysis->text(), u"詳細分析"_s);
        QCOMPARE(analysis->y(), calculator->y());
        QCOMPARE(analysis->height(), calculator->height());
        // QRect's right() is the last pixel inside the rectangle, x + width - 1, so a greater x
        // means that the buttons do not overlap.
        QVERIFY(analysis->x() > calculator->geometry().right());
        QVERIFY(analysis->geometry().right() <= control<QWidget>("GroupBox3")->geometry().right());
        // Tab has to lead from Button7 directly to Button8, so the order of focus follows the
        // order on screen.
        QCOMPARE(calculator->nextInFocusChain(), analysis);
        int requests = 0;
        connect(form.get(), &TForm1::analysisRequested, [&] { ++requests; });
        QTest::mouseClick(analysis, Qt::LeftButton);
        QCOMPARE(requests, 1);
    }

    void windowStopsShrinkingWhereTheLeftColumnIsWhole() {
        const QSize firstSize = form->size();
        QVERIFY(form->minimumWidth() <= firstSize.width());
        QVERIFY(form->minimumHeight() <= firstSize.height());
        // Far below what the layout needs; Qt holds the resize at the window's minimum size, which
        // the next line confirms. The checks after it ask whether that minimum is large enough for
        // the controls.
        form->resize(100, 100);
        QCOMPARE(form->size(), form->minimumSize());
        const QWidget* resultArea = control<QWidget>("GroupBox4");
        QTRY_VERIFY(resultArea->width() >= resultArea->minimumSizeHint().width());
        QVERIFY(resultArea->height() >= resultArea->minimumSizeHint().height());
        QList<QWidget*> leftColumn{control<QWidget>("Button7"), control<QWidget>("Button8"),
                                   label("Label40"), label("Label41"),
                                   control<QWidget>("CheckBox2")};
        for (const char* group : {"GroupBox1", "GroupBox2", "GroupBox3"}) {
            // findChildren searches all levels, so controls nested inside the group boxes are
            // checked too, and one added there later is covered without a change here.
            leftColumn << control<QWidget>(group)
                       << control<QWidget>(group)->findChildren<QWidget*>();
        }
        for (const QWidget* widget : leftColumn) {
            // Positions are converted to window coordinates, since a nested control's own geometry
            // is relative to its parent. Each control must then lie wholly inside the window and
            // clear of the result area.
            const QRect inWindow(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
            QVERIFY2(form->rect().contains(inWindow), qPrintable(widget->objectName()));
            QVERIFY2(!inWindow.intersects(resultArea->geometry()),
                     qPrintable(widget->objectName()));
        }
    }

    // Typed through a Japanese input method, "２０００" arrives as a commit, not as key presses.
    void inputMethodCommitsTakeFullWidthDigits_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Edit3 full-width digits") << u"Edit3"_s << u"２０００"_s << u"2000"_s;
        QTest::newRow("Edit2 period and kana dropped") << u"Edit2"_s << u"１．２か"_s << u"12"_s;
        QTest::newRow("Edit6 filter bound") << u"Edit6"_s << u"３"_s << u"3"_s;
    }
    // Commits are cleaned as they arrive: full-width digits become ASCII and the rest is dropped,
    // so "１．２か" leaves 12. Pasted text differs, as it stays in the field unchanged.
    void inputMethodCommitsTakeFullWidthDigits() {
        QFETCH(QString, fieldName);
        QFETCH(QString, commit);
        QFETCH(QString, expected);
        QLineEdit* field = edit(fieldName.toLatin1().constData());
        field->clear();
        QInputMethodEvent event;
        event.setCommitString(commit);
        // sendEvent delivers the event before it returns and does not take ownership, so the event
        // can live on the stack and the text can be compared at once.
        QApplication::sendEvent(field, &event);
        QCOMPARE(field->text(), expected);
    }
};

// Supplies main with an application object and runs the tests. The moc output has to be included
// after it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"

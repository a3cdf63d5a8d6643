/*
 * Drives the main window and the analysis window together, wired by their signals, and compares
 * the texts on screen with those the core makes from the same records. A typical test fills the
 * main window's fields, clicks Start, waits for the run and then for the analysis jobs of both
 * windows, and reads the labels. Both windows share one RunRecords and one gap tally, which have
 * to outlive them. The restart tests destroy windows while the temporary settings stay, so that
 * the next windows read what the earlier ones wrote.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <memory>

#include "analysis/PageTexts.h"
#include "analysis/charts/GapTally.h"
#include "analysis/drought/DroughtAnalysis.h"
#include "analysis_window/DroughtPage.h"
#include "analysis_window/Unit3.h"
#include "main_window/Unit1.h"
#include "simulation/ReferenceEngine.h"
#include "simulation/ReplaySeed.h"
#include "support/AnalysisIdle.h"
#include "support/EngineComparison.h"
#include "support/NamedControl.h"
#include "support/TemporarySettings.h"

using namespace ruvenka;
using namespace Qt::Literals::StringLiterals;

namespace {

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The texts of a grid's labels below its column captions, row by row and left to right.
QStringList figureTexts(const QGroupBox* box) {
    // Both casts are unchecked: the box must have a grid layout, and whatever stands in it from
    // row 1 down must be a label. Any other widget placed there would be read as a label.
    const auto* grid = static_cast<const QGridLayout*>(box->layout());
    QStringList texts;
    QList<const QLayoutItem*> seen;  // a label over several columns once
    for (int row = 1; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QLayoutItem* item = grid->itemAtPosition(row, column);
            if (item && !seen.contains(item)) {
                seen << item;
                texts << static_cast<const QLabel*>(item->widget())->text();
            }
        }
    }
    return texts;
}

// Flattens the report in the order the page is read: the sections row by row, then the drought
// table with six texts a row, then its note. The result has to line up with the group boxes listed
// in verifyPageShowsTheRecords, text for text.
QStringList reportTexts(const DroughtReport& report) {
    QStringList texts;
    for (const FigureSection& section : report.sections) {
        for (const FigureRow& row : section.rows) {
            texts << qs(row.caption) << qs(row.run) << qs(row.theory);
        }
    }
    for (const DroughtTableRow& row : report.droughtTable) {
        const DroughtLookup& lookup = row.lookup;
        texts << qs(row.caption) << qs(lookup.spins) << qs(lookup.run.percent)
              << qs(lookup.run.reciprocal) << qs(lookup.theory.percent)
              << qs(lookup.theory.reciprocal);
    }
    return texts << qs(report.droughtTableNote);
}

}  // namespace

class AnalysisWindowTest : public QObject {
    Q_OBJECT

  private:
    // Declared first and so destroyed last: should the members go without cleanup, the windows
    // still go before the records they refer to and the settings folder they write to.
    std::unique_ptr<testing::TemporarySettings> settings;
    std::unique_ptr<RunRecords> records;
    RunGapTally gaps;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm3> form3;

    template <class T>
    static T* control(const QWidget* parent, const char* name) {
        return testing::namedControl<T>(*parent, name);
    }
    // These accessors search again on every call. Tests replace form3 midway, and a pointer kept
    // from the old window would dangle.
    QWidget* page() const { return control<DroughtPage>(form3.get(), "TabSheet1"); }
    QLabel* pageLabel(const char* name) const { return control<QLabel>(page(), name); }
    QLineEdit* spinsField() const { return control<QLineEdit>(page(), "Edit2"); }
    QLineEdit* seedField() const { return control<QLineEdit>(form3.get(), "Edit1"); }
    QPushButton* replayButton() const { return control<QPushButton>(form3.get(), "Button1"); }
    QLabel* seedLabel() const { return control<QLabel>(form3.get(), "Label1"); }
    QLabel* seedMessage() const { return control<QLabel>(form3.get(), "Label3"); }

    // Taken from the system locale, so the expected figures carry the group and decimal signs of
    // the machine that runs the test.
    LocaleSeparators separators() const {
        const QLocale locale = QLocale::system();
        return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
    }
    // Tallies the gaps afresh from the history instead of using the shared tally, so a wrong
    // shared tally shows up as a difference and does not spoil both sides alike.
    DroughtAnalysis coreAnalysis() const {
        return DroughtAnalysis(*records, GapTally(records->history));
    }

    void setFields(const QString& numerator, const QString& denominator, const QString& spins,
                   const QString& trials) {
        // The names are looked up under the main window. The analysis window has an Edit1 of its
        // own, the seed field, and its page an Edit2, the look-up's spins.
        for (const auto& [name, text] : {std::pair{"Edit1", numerator},
                                         {"Edit2", denominator},
                                         {"Edit3", spins},
                                         {"Edit4", trials}}) {
            control<QLineEdit>(form1.get(), name)->setText(text);
        }
    }
    // Button5 being enabled stands for "no run is going". figuresFollowTheRuns also relies on the
    // reverse, that it is disabled as soon as the click on Start returns.
    bool runEnded() const { return control<QPushButton>(form1.get(), "Button5")->isEnabled(); }
    void click(QWidget* parent, const char* button) {
        QTest::mouseClick(control<QPushButton>(parent, button), Qt::LeftButton);
    }
    // Two waits are needed: the end of the run only asks for the analyses, and the figures land
    // when those jobs are done.
    void runAndWait() {
        click(form1.get(), "Button1");
        QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 20000);
        waitForResults();
    }
    // Until both windows have placed what their analysis jobs were asked for.
    void waitForResults() {
        QVERIFY(testing::waitForAnalysis(*form1));
        QVERIFY(testing::waitForAnalysis(*form3));
    }
    // isVisible is also false while the window or the tab around the panel is hidden, so a test
    // must open the analysis window before it expects results here.
    bool showsResults() const { return control<QWidget>(page(), "Panel1")->isVisible(); }

    // Every figure of the page and the look-up as the core makes them from the records, and no
    // figure that is not a number or "-".
    void verifyPageShowsTheRecords() {
        QVERIFY(showsResults());
        QStringList shown;
        // The order of the boxes is the order of reportTexts, and changing one means changing the
        // other.
        for (const char* box : {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox5"}) {
            shown << figureTexts(control<QGroupBox>(page(), box));
        }
        const DroughtAnalysis analysis = coreAnalysis();
        QCOMPARE(shown, reportTexts(analysis.report(separators())));
        // The core is asked with the very text in the field, so an empty or oversized entry is
        // checked by the same path as a plain number.
        const DroughtLookup lookup =
            analysis.lookup(spinsField()->text().toStdString(), separators());
        QCOMPARE(QStringList({pageLabel("Label5")->text(), pageLabel("Label6")->text(),
                              pageLabel("Label7")->text(), pageLabel("Label8")->text(),
                              pageLabel("Label9")->text()}),
                 QStringList({qs(lookup.run.percent), qs(lookup.run.reciprocal),
                              qs(lookup.theory.percent), qs(lookup.theory.reciprocal),
                              qs(lookup.note)}));
        // Searches labels at any depth, so a failed division would be caught in a note or caption
        // as well as in a figure.
        for (const QLabel* label : page()->findChildren<QLabel*>()) {
            for (const QString& bad : {u"nan"_s, u"inf"_s}) {
                QVERIFY2(!label->text().contains(bad, Qt::CaseInsensitive),
                         qPrintable(label->text()));
            }
        }
        QCOMPARE(seedLabel()->text(), qs(seedCaption(records->seed)));
    }

    // The windows go before the records, to which they were given references. The settings stay,
    // which is what lets a test build new windows as a restart would.
    void cleanupWindowsKeepingSettings() {
        form3.reset();
        form1.reset();
        records.reset();
    }

  private slots:
    // Qt Test calls this before each test function and again for each data row. The settings come
    // first because the windows read them while being built, and the records come before the
    // windows that refer to them.
    void init() {
        settings = std::make_unique<testing::TemporarySettings>();
        records = std::make_unique<RunRecords>();
        form1 = std::make_unique<TForm1>(*records, gaps);
        form3 = std::make_unique<TForm3>(*records, gaps);
        // As main.cpp wires them.
        connect(form1.get(), &TForm1::analysisRequested, form3.get(), &TForm3::showOrRaise);
        connect(form1.get(), &TForm1::resultsCleared, form3.get(), &TForm3::clearRun);
        connect(form1.get(), &TForm1::resultsShown, form3.get(), &TForm3::showRun);
        connect(form3.get(), &TForm3::replayRequested, form1.get(), &TForm1::startRunWithSeed);
        // The analysis window is left hidden, so tests that look at it open it first, most of them
        // through Button8.
        form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(form1.get()));
    }
    void cleanup() {
        cleanupWindowsKeepingSettings();
        settings.reset();
    }

    void settingsSurviveARestart() {
        form3->showOrRaise();
        QVERIFY(QTest::qWaitForWindowExposed(form3.get()));
        auto* pages = control<QTabWidget>(form3.get(), "PageControl1");
        pages->setCurrentIndex(1);
        auto* spinRate = control<QLineEdit>(form3.get(), "SpinRateEdit");
        for (auto [field, typed] :
             {std::pair{seedField(), u"4242"_s}, {spinsField(), u"777"_s}, {spinRate, u"20.5"_s}}) {
            // Selecting first makes the typed keys replace what the field held instead of being
            // added to it.
            field->selectAll();
            QTest::keyClicks(field, typed);
        }
        QTest::mouseClick(control<QRadioButton>(form3.get(), "OneYenButton"), Qt::LeftButton);
        form3->move(30, 40);
        // The size is read, not chosen, so the later comparison holds whatever size the platform
        // gave the window.
        const QSize size = form3->size();
        form3->close();

        // The new window is built before the assignment destroys the closed one, so what it reads
        // must already have been stored by then and cannot come from the old window's destructor.
        form3 = std::make_unique<TForm3>(*records, gaps);
        // A typed seed is not kept: the field offers the last run's, and there was none.
        QCOMPARE(seedField()->text(), QString());
        QVERIFY(!replayButton()->isEnabled());
        QCOMPARE(spinsField()->text(), u"777"_s);
        QCOMPARE(control<QTabWidget>(form3.get(), "PageControl1")->currentIndex(), 1);
        QCOMPARE(control<QLineEdit>(form3.get(), "SpinRateEdit")->text(), u"20.5"_s);
        QVERIFY(control<QRadioButton>(form3.get(), "OneYenButton")->isChecked());
        QVERIFY(!control<QRadioButton>(form3.get(), "FourYenButton")->isChecked());
        QCOMPARE(form3->pos(), QPoint(30, 40));
        QCOMPARE(form3->size(), size);
    }

    // The seed of the last run started is remembered with the settings: at the next start the
    // seed field holds it, and このシードで再実行 plays that run again, record for record.
    void lastRunSeedIsOfferedAfterARestart() {
        setFields("3", "41", "700", "60");
        click(form1.get(), "Button1");
        QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 20000);
        const std::uint32_t seed = records->seed;
        // A copy, because the records are destroyed with the windows below and the replay fills a
        // new object.
        const RunRecords first = *records;
        form1->close();
        cleanupWindowsKeepingSettings();

        records = std::make_unique<RunRecords>();
        form1 = std::make_unique<TForm1>(*records, gaps);
        form3 = std::make_unique<TForm3>(*records, gaps);
        // Only the replay signal is wired: this test compares records and does not look at the
        // page's figures, so the end of the run is all it waits for.
        connect(form3.get(), &TForm3::replayRequested, form1.get(), &TForm1::startRunWithSeed);
        QCOMPARE(seedField()->text(), QString::number(seed));
        form3->showOrRaise();
        QVERIFY(QTest::qWaitForWindowExposed(form3.get()));
        // The main window's fields are not typed again. The replay can match only if they too came
        // back from the settings, since the seed alone does not fix a run.
        QTest::mouseClick(replayButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 20000);
        QCOMPARE(records->seed, seed);
        // Both sides are given as completed, so the comparison rests on the histories and
        // statistics alone.
        QCOMPARE(QString::fromStdString(testing::runDifference(
                     {RunEnd::completed, records->history, records->statistics},
                     {RunEnd::completed, first.history, first.statistics})),
                 QString());
    }

    // A remembered seed the program could not have written leaves the field empty.
    void rememberedSeedIsTakenOnlyWhereSound_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("shown");
        // 4294967295 is 2^32 - 1, the last value a 32-bit seed can hold. The row with 4294967296
        // would wrap to 0 if it were merely cut to 32 bits, and must leave the field empty
        // instead.
        QTest::newRow("the largest seed") << QByteArray("4294967295") << u"4294967295"_s;
        QTest::newRow("zero") << QByteArray("0") << u"0"_s;
        QTest::newRow("one past 32 bits") << QByteArray("4294967296") << QString();
        QTest::newRow("negative") << QByteArray("-1") << QString();
        QTest::newRow("no number") << QByteArray("abc") << QString();
        // QSettings reads this notation as a stored QPoint, so the value arrives as neither text
        // nor number.
        QTest::newRow("a stored type") << QByteArray("@Point(1 2)") << QString();
    }
    void rememberedSeedIsTakenOnlyWhereSound() {
        QFETCH(QByteArray, value);
        QFETCH(QString, shown);
        // The window from init has read its settings already, so the file is written by hand and a
        // second window is built to read it.
        settings->write("[TForm1]\nlastRunSeed=" + value + "\n");
        form3 = std::make_unique<TForm3>(*records, gaps);
        QCOMPARE(seedField()->text(), shown);
    }

    void button8ShowsOneHiddenWindowThatClosingHides() {
        QVERIFY(form3->isHidden());
        click(form1.get(), "Button8");
        QVERIFY(QTest::qWaitForWindowExposed(form3.get()));
        QCOMPARE(form3->windowTitle(), u"詳細分析"_s);
        QCOMPARE(form3->font().family(), form1->font().family());
        QCOMPARE(control<QTabWidget>(form3.get(), "PageControl1")->currentWidget(), page());
        QVERIFY(!showsResults());
        QCOMPARE(pageLabel("Label4")->text(), qs(noResultsText));
        QCOMPARE(seedLabel()->text(), u"乱数シード: -"_s);

        form3->close();
        QVERIFY(form3->isHidden());
        click(form1.get(), "Button8");
        QVERIFY(form3->isVisible());
        // The list holds hidden top-level widgets too, so a second window would be counted even if
        // it had not been shown.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](const QWidget* w) { return qobject_cast<const TForm3*>(w); }),
                 1);
    }

    // Cleared from Start while the run goes, filled at its end, a stopped run's too.
    void figuresFollowTheRuns() {
        click(form1.get(), "Button8");
        setFields("1", "99", "1000", "365");
        runAndWait();
        verifyPageShowsTheRecords();

        // Days of two billion spins at a rare win: a run long enough to be seen going.
        setFields("1", "200000", "2000000000", "3000");
        // At 1/200,000 a day of 2,000,000,000 spins brings about 10,000 wins, so 3,000 days would
        // bring about 30 million. That leaves time to look at the windows and press stop.
        click(form1.get(), "Button1");
        QVERIFY(!runEnded());
        // Checked with no wait in between: the old figures have to be gone by the time the click
        // on Start returns.
        QVERIFY(!showsResults());
        QCOMPARE(seedLabel()->text(), u"乱数シード: -"_s);
        click(form1.get(), "Button2");
        QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 20000);
        waitForResults();
        // Fewer trials begun than asked for shows that the stop came during the run. Had the run
        // finished first, the check below would not cover a stopped one.
        QVERIFY(records->history.trialsBegun() < 3000);
        verifyPageShowsTheRecords();
    }

    // From the run's end until its analysis lands the page says "計算中…" in place of the figures.
    void pageSaysComputingUntilItsFiguresLand() {
        click(form1.get(), "Button8");
        setFields("1", "99", "1000", "365");
        QString shownAtTheEnd;
        bool figuresAtTheEnd = true;
        // After the window's own connection: the page has just been asked for the run.
        const QMetaObject::Connection atTheEnd =
            connect(form1.get(), &TForm1::resultsShown, this, [&] {
                shownAtTheEnd = pageLabel("Label4")->text();
                figuresAtTheEnd = showsResults();
            });
        runAndWait();
        // The lambda writes to this function's locals by reference, while its context object, the
        // test itself, lives on. Without this a later run's signal would write to locals that are
        // gone.
        disconnect(atTheEnd);
        QCOMPARE(shownAtTheEnd, qs(computingText));
        QVERIFY(!figuresAtTheEnd);
        verifyPageShowsTheRecords();
    }

    // Runs at the edges of the model, each answering the look-up for N at the edges too.
    void edgeRunsGiveClearFigures_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("numerator 0: no wins") << QStringList{"0", "99", "1000", "30"};
        QTest::newRow("p close to 1") << QStringList{"99999", "100000", "1000", "30"};
        QTest::newRow("one spin a day") << QStringList{"1", "3", "1", "500"};
        // 2,147,483,647 spins at 1/2,000,000 give about 1,074 wins, so the largest day still has
        // gaps to analyse.
        QTest::newRow("2^31-1 spins in a day") << QStringList{"1", "2000000", "2147483647", "1"};
    }
    void edgeRunsGiveClearFigures() {
        QFETCH(QStringList, fields);
        click(form1.get(), "Button8");
        setFields(fields[0], fields[1], fields[2], fields[3]);
        runAndWait();
        // Zero, the length of a day in two of the rows, the largest signed 32-bit number, one past
        // it, and an empty field. The texts are set without keys and compared at once, so the
        // look-up has to answer within setText.
        for (const QString& spins : {u"0"_s, u"1000"_s, u"2147483647"_s, u"2147483648"_s, u""_s}) {
            spinsField()->setText(spins);
            verifyPageShowsTheRecords();
        }
    }

    void lookUpFollowsTyping() {
        click(form1.get(), "Button8");
        setFields("1", "99", "1000", "100");
        runAndWait();
        spinsField()->clear();
        // Only digits are typed; the answer follows each key.
        QTest::keyClicks(spinsField(), u"3a-0.0"_s);
        QCOMPARE(spinsField()->text(), u"300"_s);
        verifyPageShowsTheRecords();
        // What each figure counts is said beside it: the drought points and the look-up differ.
        QCOMPARE(pageLabel("Label11")->text(), qs(droughtLookupNote));
        const auto* droughtGrid =
            static_cast<const QGridLayout*>(control<QGroupBox>(page(), "GroupBox1")->layout());
        // Row 0 holds the column captions, which figureTexts skips, so this one is checked here.
        QCOMPARE(static_cast<const QLabel*>(droughtGrid->itemAtPosition(0, 0)->widget())->text(),
                 u"%点: 当日内に当たった当選間"_s);
        QCOMPARE(pageLabel("Label7")->text(),
                 qs(coreAnalysis().lookup("300", separators()).theory.percent));
        QVERIFY(pageLabel("Label7")->text() != pageLabel("Label8")->text());
        // Larger than a day: the run has no moment with 5,000 spins left, the theory has.
        QTest::keyClick(spinsField(), Qt::Key_Backspace);
        QTest::keyClicks(spinsField(), u"5000"_s);
        QCOMPARE(pageLabel("Label5")->text(), u"-"_s);
        QVERIFY(pageLabel("Label7")->text().endsWith(u"%"_s));
    }

    // A seed typed in the window plays the run the engine plays from it, with the main window's
    // fields, record for record; the window then shows that seed.
    void replayPlaysTheSeedsRun_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("a time of day") << u"45296789"_s << 45296789u;
        // The value lies above 2^31 - 1, so reading it as a signed 32-bit number would fail. One
        // blank is an ordinary space and the other a full-width one.
        QTest::newRow("past the signed range, between blanks") << u" 4294967295　"_s << 4294967295u;
    }
    void replayPlaysTheSeedsRun() {
        QFETCH(QString, typed);
        QFETCH(quint32, seed);
        setFields("3", "41", "700", "60");
        click(form1.get(), "Button8");
        // Set as a paste would be, since the field drops blanks that are typed.
        seedField()->setText(typed);
        QVERIFY(replayButton()->isEnabled());
        QCOMPARE(seedMessage()->text(), QString());
        QTest::mouseClick(replayButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 20000);
        waitForResults();
        QCOMPARE(records->seed, seed);

        WinHistory history;
        RunStatistics statistics;
        RunGate gate;
        // The reference engine gets the settings the window stored with its run, so the two differ
        // in engine alone. Its own end is passed on below, so a reference run that did not
        // complete is reported as a difference.
        const RunEnd end = playReferenceRun(records->settings, seed, history, statistics, gate);
        QCOMPARE(QString::fromStdString(testing::runDifference(
                     {RunEnd::completed, records->history, records->statistics},
                     {end, history, statistics})),
                 QString());
        QCOMPARE(seedLabel()->text(), u"乱数シード: "_s + QString::number(seed));
        verifyPageShowsTheRecords();
    }

    // What is no seed disables the button and says why under the field; nothing opens a box.
    void seedFieldSaysWhatIsNoSeed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The largest seed grouped, as every number in a message is.
        const QString unreadableSeedMessage =
            u"シードは0～4,294,967,295の整数で入力してください"_s.replace(u',',
                                                                          qs(separators().group));
        QTest::newRow("empty") << QString() << qs(emptySeedMessage);
        QTest::newRow("blanks only") << u"　 "_s << qs(emptySeedMessage);
        QTest::newRow("one past 32 bits") << u"4294967296"_s << unreadableSeedMessage;
        QTest::newRow("pasted letters") << u"abc"_s << unreadableSeedMessage;
        QTest::newRow("pasted negative") << u"-5"_s << unreadableSeedMessage;
        // An empty message marks a row that is a seed: the test then expects an enabled button and
        // one replay.
        QTest::newRow("full-width digits") << u"１２３"_s << QString();
    }
    void seedFieldSaysWhatIsNoSeed() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        click(form1.get(), "Button8");
        int replays = 0;
        // This connection joins the one from init and does not replace it, so a replay also
        // reaches startRunWithSeed in the main window.
        connect(form3.get(), &TForm3::replayRequested, [&] { ++replays; });
        // A valid seed first makes the next text a change even in the empty row, where setText on
        // an empty field would emit nothing. It also means the button has to go from enabled to
        // disabled.
        seedField()->setText(u"7"_s);
        seedField()->setText(text);
        QCOMPARE(seedMessage()->text(), message);
        QCOMPARE(replayButton()->isEnabled(), message.isEmpty());
        // Enter in the field replays only a seed.
        QTest::keyClick(seedField(), Qt::Key_Return);
        QCOMPARE(replays, message.isEmpty() ? 1 : 0);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void seedFieldTakesDigitsOnly() {
        click(form1.get(), "Button8");
        // Typed key by key, unlike the pasted rows above: the letter, the blank and the minus do
        // not reach the field, so no message is needed for them.
        QTest::keyClicks(seedField(), u"1x2 -3"_s);
        QCOMPARE(seedField()->text(), u"123"_s);
    }
};

QTEST_MAIN(AnalysisWindowTest)
#include "tst_analysis_window.moc"

/*
 * Tests the money tab and the chain tab of TForm3 with one machine at a time. playRun fills
 * records straight from the fast engine, the form shows them after showRun, and the label texts
 * are compared with those machineRunReport makes from the same records. The form and the tests
 * share records and gaps, so a run played anew is on the page only once showRun has been called.
 * Figures are priced away from the GUI thread: a choice or an edit hides them at once, and the
 * tests wait for them to return before reading the rows.
 */
#include <QBarSet>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "analysis/money/MachineFigures.h"
#include "analysis/money/MachinePresets.h"
#include "analysis/money/MachineSpecFile.h"
#include "analysis_window/BalancePage.h"
#include "analysis_window/Unit3.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"
#include "support/AnalysisIdle.h"
#include "support/MessageCatcher.h"
#include "support/NamedControl.h"
#include "support/TemporarySettings.h"
#include "widgets/FileSaving.h"

using namespace ruvenka;

namespace {

// The test runs under LC_ALL=C: the page's separators are these.
const LocaleSeparators separators{",", "."};

// The combo lists the presets first and in this order, so a place in the vector is also a combo
// index. An unknown id ends the program through qFatal, which does not return; that is why no
// value follows the loop.
int presetIndex(std::string_view id) {
    const auto& presets = machinePresets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (presets[i].id == id) {
            return static_cast<int>(i);
        }
    }
    qFatal("no preset");
}

// Adds up all sets of the stack, so the total does not depend on how the bars are divided among
// them.
double barTotal(const QStackedBarSeries* series) {
    double total = 0;
    for (const QBarSet* set : series->barSets()) {
        for (int i = 0; i < set->count(); ++i) {
            total += set->at(i);
        }
    }
    return total;
}

}  // namespace

// The form works on the records and gaps declared before it, so they outlive it. Tests may fill
// them again while the form stands, but must then call showRun.
class MachinePageTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testing::TemporarySettings> settings;
    RunRecords records;
    RunGapTally gaps;
    std::unique_ptr<TForm3> form;

    // Searches the present form at each call. A pointer got from here dies with that form, so it
    // has to be fetched again once the form is rebuilt.
    template <typename T = QWidget>
    T* control(const char* name) const {
        return testing::namedControl<T>(*form, name);
    }
    QWidget* moneyPage() const { return control("TabSheet2"); }
    void choose(std::string_view presetId) {
        control<QComboBox>("MachineCombo")->setCurrentIndex(presetIndex(presetId));
    }
    // True only with the money tab in front of a shown window, since a widget with a hidden parent
    // is not visible.
    bool figuresShown() const { return control("FigurePanel")->isVisible(); }
    QString message() const { return control<QLabel>("MessageLabel")->text(); }
    // Puts run and theory of each row side by side: Run1, Theory1, Run2 and so on to Theory11.
    // coreRows uses the same order, and as whole lists are compared, a core report with more or
    // fewer than 11 rows fails too.
    QStringList shownRows() const {
        QStringList texts;
        for (int row = 1; row <= 11; ++row) {
            texts << control<QLabel>(qPrintable(QStringLiteral("MachineFiguresRun%1").arg(row)))
                         ->text()
                  << control<QLabel>(qPrintable(QStringLiteral("MachineFiguresTheory%1").arg(row)))
                         ->text();
        }
        return texts;
    }
    // Prices whatever records holds at the time of the call, so it matches the page only while
    // both speak of the same run.
    QStringList coreRows(const MachineSpec& spec, const PlayConditions& conditions) const {
        QStringList texts;
        for (const FigureRow& row :
             machineRunReport(records, spec, conditions, separators, {}).rows) {
            texts << QString::fromStdString(row.run) << QString::fromStdString(row.theory);
        }
        return texts;
    }
    // Plays to the end before returning. The old records are replaced as a whole, so no history or
    // statistics of an earlier run mix with the new ones.
    void playRun(const RunSettings& settings, std::uint32_t seed) {
        records = RunRecords{};
        gaps.clear();
        records.settings = settings;
        records.seed = seed;
        RunGate gate;
        playFastRun(settings, seed, records.history, records.statistics, gate);
    }
    // The click returns with the dialog still open, which lets a test work in the dialog and watch
    // the page behind it.
    QDialog* openDialog() {
        QTest::mouseClick(control<QPushButton>("MachineSpecButton"), Qt::LeftButton);
        return control<QDialog>("MachineSpecDialog");
    }

  private slots:
    void init() {
        // Made before the form and released after it. A test may rebuild the form in between and
        // find what the first one stored.
        settings = std::make_unique<testing::TemporarySettings>();
        // 60 days of 3,000 spins at the presets' 1/319.7.
        playRun({205, 65536, 3'000, 60}, 4242);
        form = std::make_unique<TForm3>(records, gaps);
        form->showOrRaise();
        control<QTabWidget>("PageControl1")->setCurrentWidget(moneyPage());
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->showRun();
        // 単純モデル's figures, priced off the GUI thread.
        QVERIFY(testing::waitForAnalysis(*form));
    }
    void cleanup() {
        form.reset();
        settings.reset();
        // The replacements hold references to locals of the test that set them, so they must be
        // gone before the next test. Doing it here covers tests that end early as well.
        replaceSavePathDialog({});
        replaceOpenPathDialog({});
    }

    void aPresetShowsItsFiguresBesideTheory() {
        // The run's odds are ミドル ST's: no note. ライトミドル ST's are not.
        choose("middle-st");
        QVERIFY(!control("OddsNoteLabel")->isVisible());
        choose("light-middle-st");
        QVERIFY(control("OddsNoteLabel")->isVisible());
        // Priced off the GUI thread: "計算中…" until the figures come.
        QCOMPARE(message(), QString("計算中…"));
        QVERIFY(!figuresShown());
        QTRY_VERIFY(figuresShown());
        const MachineSpec& spec = *findMachinePreset("light-middle-st")->spec;
        QCOMPARE(shownRows(), coreRows(spec, {}));
        // 持ち玉遊技 and the spins an hour reach the figures.
        control<QLineEdit>("SpinsPerHourEdit")->setText("250");
        QTest::mouseClick(control("HeldBallsCheck"), Qt::LeftButton);
        PlayConditions held;
        held.playWithHeldBalls = true;
        held.spinsPerHour = 250;
        // Both edits have hidden the old figures by now, so visible figures are the ones priced
        // under the new conditions.
        QTRY_VERIFY(figuresShown());
        QCOMPARE(shownRows(), coreRows(spec, held));
        // Guards the check before it: if these conditions changed no text, that check would pass
        // even for a page that ignored them.
        QVERIFY(shownRows() != coreRows(spec, {}));
        // 単純モデル's own fields are not read for a machine.
        QVERIFY(!control("BallsPerHitEdit")->isEnabled());
    }

    void aMachineOfOtherOddsOffersARunAtItsOwn() {
        // 1/319 is close to the preset's 205/65536, about 1/319.7, but not the same, and that is
        // enough for the note.
        playRun({1, 319, 2'000, 30}, 7);
        form->showRun();
        choose("middle-st");
        QTRY_VERIFY(figuresShown());
        QVERIFY(control("OddsNoteLabel")->isVisible());
        QVERIFY(control<QLabel>("OddsNoteLabel")->text().contains("205/65,536"));
        QSignalSpy runs(form.get(), &TForm3::runAtOddsRequested);
        QTest::mouseClick(control<QPushButton>("PlaySpecOddsButton"), Qt::LeftButton);
        QCOMPARE(runs.count(), 1);
        // The signal carries the machine's odds as numerator and denominator, not those of the run
        // on show.
        QCOMPARE(runs.front(), (QVariantList{205, 65536}));
    }

    void aWrongCellMarksItselfAndHidesTheFigures() {
        choose("middle-st");
        QDialog* dialog = openDialog();
        // Looked up under the dialog and not through control, which searches from the form.
        auto* heso = testing::namedControl<QTableWidget>(*dialog, "HesoTable");
        auto* ok = testing::namedControl<QPushButton>(*dialog, "OkButton");
        QVERIFY(ok->isEnabled());
        heso->item(1, 0)->setText("abc");
        QCOMPARE(heso->item(1, 0)->background().color(), QColor(255, 200, 200));
        QVERIFY(heso->item(1, 0)->toolTip().contains("ヘソ振り分け2行目の割合"));
        QVERIFY(testing::namedControl<QLabel>(*dialog, "ProblemLabel")
                    ->text()
                    .contains("ヘソ振り分け2行目の割合"));
        QVERIFY(!ok->isEnabled());
        // The page follows the spec as typed: カスタム, and no figures while a field is wrong.
        QCOMPARE(control<QComboBox>("MachineCombo")->currentText(), QString("カスタム"));
        QVERIFY(!figuresShown());
        QVERIFY(message().startsWith("機種設定に誤りがあります：ヘソ振り分け2行目の割合"));
        QVERIFY(control<QLabel>("MachineFiguresRun1")->text().isEmpty());

        // An edit box is marked too; put right, the figures of the edited machine come back.
        heso->item(1, 0)->setText("50");
        auto* stSpins = testing::namedControl<QLineEdit>(*dialog, "StSpinsEdit");
        stSpins->setText("0");
        // An edit box is marked by a property named "wrong", where a table cell gets a colour and
        // a tooltip.
        QVERIFY(stSpins->property("wrong").toBool());
        QVERIFY(!figuresShown());
        stSpins->setText("130");
        QVERIFY(!stSpins->property("wrong").toBool());
        QVERIFY(ok->isEnabled());
        QTRY_VERIFY(figuresShown());
        // A copy, so the shared preset stays as it is for the comparison after the cancel.
        MachineSpec edited = *findMachinePreset("middle-st")->spec;
        edited.rush.stSpins = 130;
        QCOMPARE(shownRows(), coreRows(edited, {}));

        // Cancelled, the machine chosen before comes back.
        dialog->reject();
        QCOMPARE(control<QComboBox>("MachineCombo")->currentIndex(), presetIndex("middle-st"));
        QTRY_VERIFY(figuresShown());
        QCOMPARE(shownRows(), coreRows(*findMachinePreset("middle-st")->spec, {}));
    }

    void specFilesRoundTripAndABadFileIsRefused() {
        QTemporaryDir folder;
        const QString path = folder.filePath("spec.json");
        // The path is given only if the name proposed is built from the spec's name. With any
        // other proposal no file is written for the reading below to find.
        replaceSavePathDialog([&](QWidget*, const SaveQuestion& question) {
            // The spec's name suggests the file's.
            return question.suggestedPath.endsWith("甘デジ ST＋時短.json") ? path : QString();
        });
        replaceOpenPathDialog([&](QWidget*, const QString&, const QString&) { return path; });
        auto* combo = control<QComboBox>("MachineCombo");
        // Counted before saving, as the base for the checks that exactly one entry is added.
        const int entries = combo->count();
        choose("amadeji-st-jitan");
        QTRY_VERIFY(figuresShown());
        const QStringList presetRows = shownRows();
        QTest::mouseClick(control<QPushButton>("SaveSpecButton"), Qt::LeftButton);
        // Read back through the core and not the page, so an error shared by the page's saving and
        // loading would not go unseen.
        const MachineSpecReading saved = loadMachineSpecFile(path.toStdString(), ",");
        QVERIFY2(saved.spec, saved.error.c_str());
        QCOMPARE(*saved.spec, *findMachinePreset("amadeji-st-jitan")->spec);
        // Saved, the spec is one of the player's for this session, chosen.
        QCOMPARE(combo->count(), entries + 1);
        QCOMPARE(combo->currentText(), QString("甘デジ ST＋時短"));
        // With N presets at 0 to N - 1, index N is the first entry after them: the saved spec.
        QCOMPARE(combo->currentIndex(), static_cast<int>(machinePresets().size()));

        // Loaded again from 単純モデル: the same machine, listed once, the same figures.
        choose("simple");
        QTest::mouseClick(control<QPushButton>("LoadSpecButton"), Qt::LeftButton);
        QCOMPARE(combo->count(), entries + 1);
        QCOMPARE(combo->currentIndex(), static_cast<int>(machinePresets().size()));
        QTRY_VERIFY(figuresShown());
        QCOMPARE(shownRows(), presetRows);

        // A broken file: its message, and nothing loaded.
        choose("simple");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"version": 2})");
        }
        // Must exist before the click, to take the message the page is about to show.
        testing::MessageCatcher messages;
        QTest::mouseClick(control<QPushButton>("LoadSpecButton"), Qt::LeftButton);
        QTRY_COMPARE(messages.texts().size(), 1);
        const QString shown = messages.texts().front();
        QVERIFY2(shown.startsWith("「spec.json」を読み込めませんでした。\n"), qPrintable(shown));
        // Everything after the first line has to be the core's own error for the same text.
        QCOMPARE(shown.section('\n', 1),
                 QString::fromStdString(readMachineSpecJson(R"({"version": 2})", ",").error));
        QCOMPARE(combo->count(), entries + 1);
        QCOMPARE(combo->currentIndex(), presetIndex("simple"));
    }

    // The machine chosen is kept across a restart: a preset by its id, a spec file by its path,
    // read again. A file that no longer reads gives the default machine without a word, and the
    // other fields are kept all the same.
    void machineChoiceSurvivesARestart_data() {
        // "chosen" is a preset id or one of the words "file" and "custom". "fileAtRestart" is what
        // the spec file holds when the second form is built, with no bytes meaning that it is
        // deleted. "restored" is the name the combo must then show.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QByteArray>("fileAtRestart");
        QTest::addColumn<QString>("restored");
        const QByteArray kept = QByteArray::fromStdString(
            machineSpecJson(*findMachinePreset("amadeji-st-jitan")->spec));
        QTest::newRow("a preset") << "light-middle-st" << kept << "ライトミドル ST";
        QTest::newRow("a spec file") << "file" << kept << "甘デジ ST＋時短";
        QTest::newRow("a spec file since deleted") << "file" << QByteArray() << "単純モデル";
        QTest::newRow("a spec file since broken")
            << "file" << QByteArray(R"({"version": 2})") << "単純モデル";
        QTest::newRow("カスタム") << "custom" << kept << "単純モデル";
    }
    void machineChoiceSurvivesARestart() {
        QFETCH(QString, chosen);
        QFETCH(QByteArray, fileAtRestart);
        QFETCH(QString, restored);
        QTemporaryDir folder;
        const QString path = folder.filePath("spec.json");
        // True only if the file opened and took all the bytes. It closes on return, ready for the
        // page to read.
        const auto writeFile = [&](const QByteArray& contents) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
        };
        QVERIFY(writeFile(QByteArray::fromStdString(
            machineSpecJson(*findMachinePreset("amadeji-st-jitan")->spec))));
        replaceOpenPathDialog([&](QWidget*, const QString&, const QString&) { return path; });
        auto* combo = control<QComboBox>("MachineCombo");
        if (chosen == "file") {
            QTest::mouseClick(control<QPushButton>("LoadSpecButton"), Qt::LeftButton);
        } else if (chosen == "custom") {
            // カスタム is the last entry, after the presets and any specs of the player's.
            combo->setCurrentIndex(combo->count() - 1);
        } else {
            choose(chosen.toStdString());
        }
        auto* spinRate = control<QLineEdit>("SpinRateEdit");
        spinRate->setText("20.5");
        form->close();
        // The form goes but the settings stay, which makes this a restart: the second form has
        // only them and the file to go by.
        form.reset();
        if (fileAtRestart.isEmpty()) {
            QVERIFY(QFile::remove(path));
        } else {
            QVERIFY(writeFile(fileAtRestart));
        }

        // Set up before the second form, so that a message shown during its construction is caught
        // too.
        testing::MessageCatcher messages;
        form = std::make_unique<TForm3>(records, gaps);
        // The earlier pointer belonged to the destroyed form. The name is checked before the
        // window is shown, so the choice must be restored while the form is built.
        combo = control<QComboBox>("MachineCombo");
        QCOMPARE(combo->currentText(), restored);
        QCOMPARE(control<QLineEdit>("SpinRateEdit")->text(), QString("20.5"));
        form->showOrRaise();
        control<QTabWidget>("PageControl1")->setCurrentWidget(moneyPage());
        form->showRun();
        QTRY_VERIFY(figuresShown());
        QVERIFY(messages.texts().isEmpty());
        if (restored == "甘デジ ST＋時短") {
            PlayConditions conditions;
            // The restored spin rate has to reach the figures and not just its field. 20.5 has an
            // exact binary value, so the typed text and this constant are the same number.
            conditions.spinsPerThousandYen = 20.5L;
            QCOMPARE(shownRows(),
                     coreRows(*findMachinePreset("amadeji-st-jitan")->spec, conditions));
        }
    }

    void exchangeFollowsThePriceUnlessTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("toOneYen");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("lent");
        // Par is 100 yen over the price of a ball: 25 at 4 yen, 100 at 1 yen. A rate equal to the
        // old price's par moves to the new one's even when typed. The balls lent are 1,000 yen
        // over the price, 250 or 1,000.
        QTest::newRow("4円's par becomes 1円's") << "25" << true << "100"
                                                 << ""
                                                 << "1,000円で1,000玉";
        QTest::newRow("1円's par becomes 4円's") << "100" << false << "25"
                                                 << ""
                                                 << "1,000円で250玉";
        // 100/28 is 3.57 yen a ball, above the 1 yen paid. The rate is kept in the field and
        // refused, not replaced.
        QTest::newRow("a typed rate stays, refused above cost at 1円")
            << "28" << true << "28"
            << "交換率28玉/100円では1玉が3.57円になり、1円で借りた玉がそれより高く交換されます。"
               "1円貸しの交換率には100玉/100円以上を入力してください"
            << "1,000円で1,000玉";
        // 100/110 is about 0.91 yen a ball, under the 1 yen paid, so it is allowed.
        QTest::newRow("a typed rate below par stays at 1円") << "110" << true << "110"
                                                             << ""
                                                             << "1,000円で1,000玉";
        QTest::newRow("above cost at 4円")
            << "20" << false << "20"
            << "交換率20玉/100円では1玉が5.00円になり、4円で借りた玉がそれより高く交換されます。"
               "4円貸しの交換率には25玉/100円以上を入力してください"
            << "1,000円で250玉";
        QTest::newRow("a large typed rate stays") << "1000000" << false << "1000000"
                                                  << ""
                                                  << "1,000円で250玉";
    }
    void exchangeFollowsThePriceUnlessTyped() {
        QFETCH(QString, typed);
        QFETCH(bool, toOneYen);
        QFETCH(QString, exchange);
        QFETCH(QString, refusal);
        QFETCH(QString, lent);
        choose("middle-st");
        // Typed at the other price than the one chosen last.
        QTest::mouseClick(control(toOneYen ? "FourYenButton" : "OneYenButton"), Qt::LeftButton);
        auto* edit = control<QLineEdit>("ExchangeRateEdit");
        edit->setText(typed);
        QTest::mouseClick(control(toOneYen ? "OneYenButton" : "FourYenButton"), Qt::LeftButton);
        QCOMPARE(edit->text(), exchange);
        QCOMPARE(control<QLabel>("LentBallsLabel")->text(), lent);
        // Figures that are allowed need time to arrive; for a refused rate they are hidden already
        // and this passes at once.
        QTRY_COMPARE(figuresShown(), refusal.isEmpty());
        if (!refusal.isEmpty()) {
            QCOMPARE(message(), refusal);
        }
    }

    void theChainPageShowsBarsAfterARun() {
        control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet3"));
        // 単純モデル has no machine's chains.
        QVERIFY(control("ChainMessageLabel")->isVisible());
        QVERIFY(control<QLabel>("ChainMessageLabel")->text().contains("単純モデル以外"));
        // A machine chosen while the chain page is seen: its chains, theory dashed over them.
        choose("middle-kakuhen-loop");
        QCOMPARE(control<QLabel>("ChainMessageLabel")->text(), QString("計算中…"));
        QTRY_VERIFY(control("ChainPanel")->isVisible());
        const MachineReport report = machineRunReport(
            records, *findMachinePreset("middle-kakuhen-loop")->spec, {}, separators, {});
        double firstHits = 0;
        for (const ChartBar& bar : report.chainLengths) {
            firstHits += static_cast<double>(bar.value);
        }
        // With no first hits, two empty charts would match the totals below.
        QVERIFY(firstHits > 0);
        // Both charts sort the same first hits, one by chain length and one by balls, so each must
        // add up to the same total.
        QCOMPARE(barTotal(control<QStackedBarSeries>("ChainLengthSeries")), firstHits);
        QCOMPARE(barTotal(control<QStackedBarSeries>("ChainBallsSeries")), firstHits);
        auto* theory = control<QLineSeries>("TheoryChainLengthSeries");
        QVERIFY(theory->isVisible());
        // The theory has one point for each bar of the length chart, whether or not the run
        // reached that length.
        QCOMPARE(theory->count(), static_cast<int>(chainLengthBars));
        // A new run clears the page.
        form->clearRun();
        QVERIFY(control("ChainMessageLabel")->isVisible());
        // Hiding the panel is not enough: the bars themselves must be emptied.
        QCOMPARE(barTotal(control<QStackedBarSeries>("ChainLengthSeries")), 0.0);
    }
};

QTEST_MAIN(MachinePageTest)
#include "tst_machine_page.moc"

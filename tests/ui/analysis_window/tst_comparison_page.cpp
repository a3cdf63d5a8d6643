/*
 * Drives the comparison tab of TForm3 through its controls and holds the results against two other
 * ways to the same figures: the core called directly, and the command run as a process of its own.
 * coreTable plays and prices each machine with the values typed into the page, and its rows are
 * then matched with labels, clipboard text, chart series and printed lines. init builds a new form
 * for each test and data row, so a refused input or a stopped comparison leaves nothing behind for
 * the next. The form reads its fields as they are typed, while a comparison ends later, so results
 * are looked at only after compare has waited.
 */
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "analysis/money/MachineComparison.h"
#include "analysis/money/MachinePresets.h"
#include "analysis_window/Unit3.h"
#include "simulation/fast/FastEngine.h"
#include "support/AnalysisIdle.h"
#include "support/NamedControl.h"
#include "support/TemporarySettings.h"
#include "widgets/FileSaving.h"

using namespace ruvenka;

namespace {

// The test runs under LC_ALL=C: the page's separators are these, as the command's are.
const LocaleSeparators separators{",", "."};

// Run control that answers no at each question, so a run handed to it plays all its days.
struct Unstopped {
    bool stopRequested(std::int32_t, std::int32_t) { return false; }
    void trialBegun(std::int32_t) {}
};

// The machines played and priced through the core as the page plays them, and their table.
std::vector<ComparisonRow> coreTable(const std::vector<std::string>& presetIds, std::int32_t spins,
                                     std::int32_t days, std::uint32_t seed) {
    std::vector<MachineSpec> specs;
    std::vector<RunIdentity> runs;
    std::vector<PricedMachineRun> priced;
    for (const std::string& id : presetIds) {
        specs.push_back(*findMachinePreset(id)->spec);
        RunRecords records;
        // The fields go in by position: odds numerator, odds denominator, spins per day, days.
        records.settings = {specs.back().normalOdds.numerator, specs.back().normalOdds.denominator,
                            spins, days};
        records.seed = seed;
        Unstopped control;
        playWindowRun(records.settings, seed, records.history, records.statistics,
                      RunControlRef(control));
        // Default conditions fit only while the page's money fields are left as they start; a test
        // that edits them needs its own conditions here.
        priced.push_back(pricedMachineRun(records, specs.back(), PlayConditions{}, separators, {}));
        runs.push_back({records.settings, seed});
    }
    // Pointers into specs and priced are taken only now that both have stopped growing. Taken in
    // the loop above, they would dangle as soon as a push_back moved the elements.
    std::vector<ComparedMachine> machines;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        machines.push_back({&specs[i], runs[i], &priced[i].price, &priced[i].report});
    }
    return comparisonTable(machines, separators);
}

// Searches by the name shown, so the place of a preset in the combo does not matter. A name the
// combo lacks gives -1, which as current index selects nothing.
int presetChoice(const QComboBox* combo, std::string_view id) {
    return combo->findText(QString::fromStdString(findMachinePreset(id)->name));
}

}  // namespace

// One object serves all tests, so init has to renew whatever a test may change. The form is
// declared after the records it is handed, and so is destroyed before them.
class ComparisonPageTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void comparesLikeTheCoreAndTheCommand();
    void refusesBadInputs_data();
    void refusesBadInputs();
    void stopLeavesThePageUsable_data();
    void stopLeavesThePageUsable();

  private:
    template <typename T = QWidget>
    T* control(const char* name) const {
        return testing::namedControl<T>(*form, name);
    }
    void setText(const char* field, const QString& text) {
        control<QLineEdit>(field)->setText(text);
    }
    QString status() const { return control<QLabel>("ComparisonStatus")->text(); }
    // Plays the comparison as set and waits for its table.
    void compare() {
        QVERIFY(control<QPushButton>("CompareButton")->isEnabled());
        control<QPushButton>("CompareButton")->click();
        QVERIFY(testing::waitForAnalysis(*form, 120000));
    }

    std::unique_ptr<testing::TemporarySettings> settings;
    QTemporaryDir folder;
    // Stands for the main window's run. It stays empty here, which is how the comparison is shown
    // to keep its runs to itself.
    RunRecords mainRecords;
    RunGapTally mainGaps;
    std::unique_ptr<TForm3> form;
};

void ComparisonPageTest::init() {
    settings = std::make_unique<testing::TemporarySettings>();
    mainRecords = RunRecords();
    form = std::make_unique<TForm3>(mainRecords, mainGaps);
    form->show();
    // A widget on a tab that is not current counts as hidden, so the isVisible checks on the
    // charts need this tab in front.
    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet4"));
}

void ComparisonPageTest::cleanup() {
    // The reverse of init's order: the form goes while the settings it was built under still
    // stand.
    form.reset();
    settings.reset();
}

void ComparisonPageTest::comparesLikeTheCoreAndTheCommand() {
    auto* first = control<QComboBox>("MachineCombo1");
    auto* second = control<QComboBox>("MachineCombo2");
    first->setCurrentIndex(presetChoice(first, "light-middle-st"));
    second->setCurrentIndex(presetChoice(second, "amadeji-st-jitan"));
    // The third place stays empty, so two machines are compared and the third column and series
    // must show nothing.
    QCOMPARE(control<QComboBox>("MachineCombo3")->currentText(), QStringLiteral("なし"));
    // Typed with a separator, while the core gets 1500 and the command "1500": the page has to
    // read all three as one number.
    setText("CompareSpinsEdit", "1,500");
    setText("CompareDaysEdit", "45");
    setText("CompareSeedEdit", "2468");
    compare();

    const std::vector<ComparisonRow> expected =
        coreTable({"light-middle-st", "amadeji-st-jitan"}, 1500, 45, 2468);
    QCOMPARE(status(), QStringLiteral("乱数シード: 2468"));
    // The labels show the table, a row's caption and texts under the row's name.
    for (const ComparisonRow& row : expected) {
        const QList<QLabel*> labels = form->findChildren<QLabel*>(QString::fromUtf8(row.name));
        QCOMPARE(labels.size(), 5);
        // Label 0 is the caption, so values[0] is at label 1 and values[1] at label 2. Label 3 has
        // to be blank, as no third machine is chosen.
        QCOMPARE(labels[1]->text().toStdString(), row.values[0]);
        QCOMPARE(labels[2]->text().toStdString(), row.values[1]);
        QVERIFY(labels[3]->text().isEmpty());
    }
    control<QPushButton>("CopyButton")->click();
    const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
    QVERIFY(copied.front().startsWith(QStringLiteral("1日1,500回転 × 45日")));
    // The first line gives the conditions and is cut off with mid(1). Joining the rest with the
    // same '\n' restores the text exactly, so even a missing line end would show.
    QCOMPARE(copied.mid(1).join('\n').toStdString(), comparisonTableText(expected));

    // One line per machine in each chart, named as the machine.
    for (const char* chart : {"ComparisonSpreadChart", "ComparisonSlumpChart"}) {
        for (int line = 0; line < 2; ++line) {
            // Series are found by chart name and a number from 1, as in
            // "ComparisonSpreadChartSeries1". The table's first row holds the machine names that
            // the series must bear.
            const auto* series = control<QLineSeries>(
                qPrintable(QStringLiteral("%1Series%2").arg(chart).arg(line + 1)));
            QVERIFY(series->isVisible());
            QCOMPARE(series->name().toStdString(), expected.front().values[line]);
            QVERIFY(series->count() > 1);
        }
        QVERIFY(!control<QLineSeries>(qPrintable(QString(chart) + "Series3"))->isVisible());
    }
    // A chart's image names the comparison and carries each machine's run.
    QString asked;
    // Answers in place of the save dialog, noting the name proposed. The lambda refers to a local,
    // so the replacement is taken back right after the action has run.
    replaceSavePathDialog([&](QWidget*, const SaveQuestion& question) {
        asked = QFileInfo(question.suggestedPath).fileName();
        return folder.filePath("slump.png");
    });
    auto* slump = control("ComparisonSlumpChart");
    const QList<QAction*> actions = slump->actions();
    actions.front()->trigger();
    replaceSavePathDialog({});
    // The end of the name lists both machines' odds in the order chosen, 328/65536 then 656/65536,
    // then the seed and the chart's name in lower case. What comes before is left open.
    QVERIFY2(asked.endsWith("-328-65536-656-65536-seed2468-comparisonslumpchart.png"),
             qPrintable(asked));
    QImage saved;
    QVERIFY(saved.load(folder.filePath("slump.png"), "PNG"));
    // The image's text entries are numbered by machine. Both carry 2468, because each machine is
    // played from the same seed.
    QCOMPARE(saved.text("Seed 1"), QStringLiteral("2468"));
    QCOMPARE(saved.text("Seed 2"), QStringLiteral("2468"));
    QCOMPARE(saved.text("Denominator 2"), QStringLiteral("65536"));
    QCOMPARE(saved.text("Spins per day 1"), QStringLiteral("1500"));
    QCOMPARE(saved.text("Days 2"), QStringLiteral("45"));

    // The page played runs of its own.
    QCOMPARE(mainRecords.history.size(), 0);
    QCOMPARE(mainRecords.settings.trialCount, 0);

    // The command prints the same table for the same seed.
    QProcess cli;
    cli.start(RUVENKA_CLI_PATH,
              {"compare", "--machine", "light-middle-st", "--machine", "amadeji-st-jitan",
               "--spins", "1500", "--days", "45", "--seed", "2468"});
    // False also when the program could not be started, so a wrong path fails here and not at the
    // output.
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    const QString printed = QString::fromUtf8(cli.readAllStandardOutput());
    for (const ComparisonRow& row : expected) {
        // Builds "^caption +value +value$", so column widths are free but nothing else may stand
        // on the line. The texts are escaped since a "." or "+" in them would otherwise act as a
        // pattern, and MultilineOption lets ^ and $ match at each line.
        QString line =
            QStringLiteral("^") + QRegularExpression::escape(QString::fromStdString(row.caption));
        for (const std::string& value : row.values) {
            line +=
                QStringLiteral(" +") + QRegularExpression::escape(QString::fromStdString(value));
        }
        const QRegularExpression pattern(line + QStringLiteral("$"),
                                         QRegularExpression::MultilineOption);
        QVERIFY2(pattern.match(printed).hasMatch(),
                 qPrintable(QString::fromStdString(row.caption) + "\n" + printed));
    }
}

void ComparisonPageTest::refusesBadInputs_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no spins") << "CompareSpinsEdit"
                              << ""
                              << "全ての項目に数値を入力してください";
    QTest::newRow("no day") << "CompareDaysEdit"
                            << "0"
                            << "試行回数には1から2,147,483,647までの数を入力してください";
    QTest::newRow("no spin rate, as the money page says") << "CompareSpinRateEdit"
                                                          << ""
                                                          << "回転率を入力してください";
    // 100 yen over 20 balls is 5.00 yen a ball, above the 4 yen paid; 100/25 is exactly 4.00,
    // hence the limit of 25 in the message.
    QTest::newRow("exchange above the ball's cost")
        << "CompareExchangeRateEdit"
        << "20"
        << "交換率20玉/100円では1玉が5.00円になり、4円で借りた玉がそれより高く交換されます。4円"
           "貸しの交換率には25玉/100円以上を入力してください";
    QTest::newRow("spins per hour out of range")
        << "CompareSpinsPerHourEdit"
        << "0"
        << "1時間の回転数には1から10,000までの整数を入力してください";
    // 2^32, one more than the largest seed a 32-bit unsigned number holds.
    QTest::newRow("seed out of range") << "CompareSeedEdit"
                                       << "4294967296"
                                       << "シードは0～4,294,967,295の整数で入力してください";
}

void ComparisonPageTest::refusesBadInputs() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    auto* button = control<QPushButton>("CompareButton");
    // The starting values are good, so the message that follows can come only from the one field
    // changed. It is expected on typing, without a click.
    QVERIFY(button->isEnabled());
    setText(qPrintable(field), text);
    QCOMPARE(status(), message);
    QVERIFY(!button->isEnabled());
    // Enter in the field plays nothing either.
    QTest::keyClick(control(qPrintable(field)), Qt::Key_Return);
    QVERIFY(AnalysisJobs::noneAwaitedIn(*form));
    QVERIFY(form->findChildren<QLabel*>("ComparisonMeanDay")[1]->text().isEmpty());
}

void ComparisonPageTest::stopLeavesThePageUsable_data() {
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("中止") << false;
    QTest::newRow("closing the window") << true;
}

void ComparisonPageTest::stopLeavesThePageUsable() {
    QFETCH(bool, byClosing);
    // Long enough that it is still being played when stopped.
    setText("CompareSpinsEdit", "100000");
    setText("CompareDaysEdit", "20000");
    setText("CompareSeedEdit", "7");
    control<QPushButton>("CompareButton")->click();
    // Checked before events are processed again: the buttons and the status must change within the
    // click itself.
    QVERIFY(control<QPushButton>("StopButton")->isEnabled());
    QVERIFY(!control<QPushButton>("CompareButton")->isEnabled());
    QVERIFY2(status().startsWith(QStringLiteral("機種 1/2 を")), qPrintable(status()));
    QTest::qWait(50);
    if (byClosing) {
        form->close();
    } else {
        control<QPushButton>("StopButton")->click();
    }
    // Read without waiting, on the closed window too: close only hides the form, which the test
    // still owns.
    QCOMPARE(status(), QStringLiteral("中止しました"));
    QVERIFY(!control<QPushButton>("StopButton")->isEnabled());
    QVERIFY(!control<QPushButton>("CopyButton")->isEnabled());
    // The lane lets go of its records at once.
    QTRY_VERIFY_WITH_TIMEOUT(!AnalysisJobs::anyBusy(), 20000);

    form->show();
    setText("CompareSpinsEdit", "300");
    setText("CompareDaysEdit", "31");
    // The seed field was not touched again, so this shorter comparison must report seed 7.
    compare();
    QCOMPARE(status(), QStringLiteral("乱数シード: 7"));
    const QList<QLabel*> months = form->findChildren<QLabel*>("ComparisonLosingMonths");
    QVERIFY(months[1]->text().endsWith('%'));
    QVERIFY(control<QPushButton>("CopyButton")->isEnabled());
}

// The moc output is included below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(ComparisonPageTest)
#include "tst_comparison_page.moc"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>

#include <sys/resource.h>

#include "SummaryFigureLabels.h"
#include "analysis/PageTexts.h"
#include "analysis/results/ResultAnalysis.h"
#include "analysis_window/Unit3.h"
#include "calculator_window/Unit2.h"
#include "main_window/Unit1.h"
#include "simulation/RunInputs.h"
#include "support/AnalysisIdle.h"
#include "support/MessageCatcher.h"
#include "support/RunInvariants.h"
#include "support/TemporarySettings.h"
#include "widgets/FileSaving.h"

using namespace ruvenka;

namespace {

// While set, every allocation of 256 KiB or more made off the GUI thread fails, as it does on a
// machine out of memory: the analysis jobs' tables and lists are that large, Qt's own allocations
// on the GUI thread are left alone.
std::atomic<bool> jobAllocationsFail{false};
std::atomic<std::thread::id> guiThread;

}  // namespace

void* operator new(std::size_t size) {
    if (jobAllocationsFail.load(std::memory_order_relaxed) && size >= (std::size_t{1} << 18) &&
        std::this_thread::get_id() != guiThread.load()) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
// Every other form takes the same allocator, so that no block is freed by another than made it.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// Field texts a player might type or paste: small numbers that make short runs, and everything
// else the fields can be given.
QString randomFieldText(std::mt19937& random) {
    static const QStringList pasted{"",    "0",   "-1",  "-2147483648", "2147483647",  "3000000000",
                                    "abc", " 12", "1e3", "５",          "99999999999", "+7"};
    if (std::uniform_int_distribution<>(0, 3)(random) == 0) {
        return pasted[std::uniform_int_distribution<qsizetype>(0, pasted.size() - 1)(random)];
    }
    return QString::number(std::uniform_int_distribution<>(0, 400)(random));
}

}  // namespace

class RunControlStressTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testing::TemporarySettings> settings;
    RunRecords records;
    RunGapTally gaps;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> calculator;
    int messagesClosed = 0;

    QPushButton* button(const char* name) const {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const {
        return form->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    bool runGoing() const { return !button("Button5")->isEnabled(); }
    // Lifts every pause; a run that still takes long is aborted. Returns when it has ended.
    bool waitForRunEnd() {
        for (int i = 0; i < 100 && runGoing(); ++i) {
            click("Button4");
            QTest::qWait(2);
        }
        if (!QTest::qWaitFor([this] { return !runGoing(); }, 3000)) {
            click("Button2");
        }
        return QTest::qWaitFor([this] { return !runGoing(); }, 10000) &&
               testing::waitForAnalysis(*form);
    }

    void closeMessageBoxes() {
        while (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->accept();
            ++messagesClosed;
            QCoreApplication::processEvents();
        }
    }
    void click(const char* name) {
        // A refused Start opens a modal box: it is closed from the event loop it runs.
        QTimer::singleShot(0, this, [this] { closeMessageBoxes(); });
        QTest::mouseClick(button(name), Qt::LeftButton);
    }

    void verifyRecordsAndLabels() {
        QCOMPARE(QString::fromStdString(testing::runInvariantViolation(
                     records.settings, records.history, records.statistics)),
                 QString());
        const QLocale locale = QLocale::system();
        const LocaleSeparators separators{locale.groupSeparator().toStdString(),
                                          locale.decimalPoint().toStdString()};
        const SummaryFigures figures = summaryFigures(records.settings, records.statistics,
                                                      records.history.trialsBegun(), separators);
        for (const auto& [labelName, figure] : testing::summaryFigureLabels) {
            QCOMPARE(form->findChild<QLabel*>(QString::fromLatin1(labelName))->text(),
                     QString::fromStdString(figures.*figure));
        }
    }

  private slots:
    void initTestCase() { guiThread = std::this_thread::get_id(); }
    void init() {
        settings = std::make_unique<testing::TemporarySettings>();
        form = std::make_unique<TForm1>(records, gaps);
        calculator = std::make_unique<TForm2>();
        connect(form.get(), &TForm1::calculatorRequested, calculator.get(), &TForm2::showOrRaise);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() {
        calculator.reset();
        form.reset();
        settings.reset();
    }

    void randomClicksNeverBreakTheRun_data() {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u}) {
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
        }
    }
    void randomClicksNeverBreakTheRun() {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        const char* const runButtons[] = {"Button1", "Button2", "Button3", "Button4"};
        const char* const fields[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
        int runsChecked = 0;
        bool resultsCurrent = false;
        for (int step = 0; step < 400; ++step) {
            switch (std::uniform_int_distribution<>(0, 9)(random)) {
                case 0:
                case 1:
                case 2:
                    edit(fields[std::uniform_int_distribution<>(0, 5)(random)])
                        ->setText(randomFieldText(random));
                    break;
                case 3:
                case 4:
                case 5: {
                    const char* name = runButtons[std::uniform_int_distribution<>(0, 3)(random)];
                    click(name);
                    if (QByteArray(name) == "Button1") {
                        // Accepted exactly when a worker now writes the records.
                        resultsCurrent = runGoing();
                    }
                    break;
                }
                case 6:
                    // Filter and reset act only when no run writes the history.
                    click(std::uniform_int_distribution<>(0, 1)(random) ? "Button5" : "Button6");
                    break;
                case 7:
                    form->findChild<QRadioButton*>(std::uniform_int_distribution<>(0, 1)(random)
                                                       ? "RadioButton1"
                                                       : "RadioButton2")
                        ->setChecked(true);
                    break;
                case 8:
                    click("Button7");
                    break;
                case 9:
                    QVERIFY(waitForRunEnd());
                    // After a run ended, the figures are those of its records; a refused Start
                    // since may have changed the settings or cleared the figures on purpose.
                    if (resultsCurrent) {
                        verifyRecordsAndLabels();
                        ++runsChecked;
                    }
                    break;
            }
            QCoreApplication::processEvents();
            closeMessageBoxes();
            QVERIFY(QApplication::activeModalWidget() == nullptr);
        }
        // End with a run of the window's own settings and check it against its records.
        for (const char* field : fields) {
            edit(field)->clear();
        }
        edit("Edit1")->setText("1");
        edit("Edit2")->setText("7");
        edit("Edit3")->setText("300");
        edit("Edit4")->setText("40");
        click("Button1");
        QVERIFY(waitForRunEnd());
        verifyRecordsAndLabels();
        qInfo("seed %u: 400 steps, %d finished runs checked, %d message boxes closed", seed,
              runsChecked, messagesClosed);
    }

    void allocationFailureDuringARunEndsItWithAMessage() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("the sanitizers reserve more address space than the limit below allows");
#endif
        edit("Edit1")->setText("1");
        edit("Edit2")->setText("2");
        edit("Edit3")->setText("100000000");
        edit("Edit4")->setText("3");
        // The estimate finds the run small enough for the machine; then the address space is
        // capped so that its records (hundreds of MiB) cannot be had while it plays.
        rlimit original{};
        QCOMPARE(getrlimit(RLIMIT_AS, &original), 0);
        rlimit capped = original;
        capped.rlim_cur = currentAddressSpaceBytes() + (256u << 20);
        QCOMPARE(setrlimit(RLIMIT_AS, &capped), 0);
        QStringList messages;
        QTimer catcher;
        connect(&catcher, &QTimer::timeout, this, [&messages] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages.append(box->text());
                box->accept();
            }
        });
        catcher.start(10);
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        const bool ended = QTest::qWaitFor([this] { return !runGoing(); }, 30000);
        QCOMPARE(setrlimit(RLIMIT_AS, &original), 0);
        QVERIFY(ended);
        QTRY_COMPARE(messages, QStringList{QString::fromUtf8(outOfMemoryMessage.data(),
                                                             outOfMemoryMessage.size())});
        QVERIFY(testing::waitForAnalysis(*form));
        // The cut run's results are shown, and they are those of its records.
        QVERIFY(records.statistics.totalSpins < 300000000);
        verifyRecordsAndLabels();
        // The window stays usable: the next run plays and shows its results.
        edit("Edit3")->setText("1000");
        click("Button1");
        QVERIFY(waitForRunEnd());
        QCOMPARE(records.statistics.totalSpins, 3000);
        verifyRecordsAndLabels();
    }

    // Closing the window while any analysis job reads the records stops it and waits for it: no
    // crash, no hang, no job left, the records whole, and a save's temporary file gone.
    void closingDuringAJobEndsCleanly_data() {
        QTest::addColumn<QString>("job");
        for (const char* job :
             {"end of run", "filter", "whole list", "overlays", "redraw", "history save"}) {
            QTest::newRow(job) << QString::fromLatin1(job);
        }
    }
    void closingDuringAJobEndsCleanly() {
        QFETCH(QString, job);
        // About 2.5 x 10^7 wins: every job over them takes a while.
        edit("Edit1")->setText("1");
        edit("Edit2")->setText("2");
        edit("Edit3")->setText("5000000");
        edit("Edit4")->setText("10");
        click("Button1");
        QVERIFY(QTest::qWaitFor([this] { return !runGoing(); }, 30000));
        QTemporaryDir folder;
        if (job != "end of run") {
            QVERIFY(testing::waitForAnalysis(*form));
        }
        if (job == "filter") {
            edit("Edit5")->setText("1000000");
            click("Button5");
        } else if (job == "whole list") {
            click("Button6");
        } else if (job == "overlays") {
            form->findChild<QCheckBox*>("CheckBox2")->click();
        } else if (job == "redraw") {
            form->findChild<QCheckBox*>("CheckBox1")->click();
            QCoreApplication::processEvents();
        } else if (job == "history save") {
            replaceSavePathDialog(
                [&folder](QWidget*, const SaveQuestion&) { return folder.filePath("h.csv"); });
            const QList<QAction*> actions = form->findChild<QWidget*>("ListBox1")->actions();
            actions.front()->trigger();
            replaceSavePathDialog({});
        }
        QVERIFY(!AnalysisJobs::noneAwaitedIn(*form));
        form->close();
        form.reset();
        QVERIFY(!AnalysisJobs::anyBusy());
        QCOMPARE(QString::fromStdString(testing::runInvariantViolation(
                     records.settings, records.history, records.statistics)),
                 QString());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A job that cannot get its memory says so (the main window in a message, the drought page in
    // place of its figures); every other part of the windows goes on, and the next request works.
    void aJobWithoutMemoryLeavesTheRestWorking() {
        TForm3 analysis(records, gaps);
        connect(form.get(), &TForm1::resultsCleared, &analysis, &TForm3::clearRun);
        connect(form.get(), &TForm1::resultsShown, &analysis, &TForm3::showRun);
        edit("Edit1")->setText("1");
        edit("Edit2")->setText("2");
        edit("Edit3")->setText("1000");
        edit("Edit4")->setText("200");
        click("Button1");
        QVERIFY(waitForRunEnd());
        QVERIFY(testing::waitForAnalysis(analysis));
        auto* pageStatus = analysis.findChild<QWidget*>("TabSheet1")->findChild<QLabel*>("Label4");
        const QStringList wholeList = listLines();

        testing::MessageCatcher messages;
        // The gaps counted for the charts would spare the drought page its largest table.
        gaps.clear();
        jobAllocationsFail = true;
        click("Button6");
        analysis.showRun();
        const bool landed = testing::waitForAnalysis(*form) && testing::waitForAnalysis(analysis);
        jobAllocationsFail = false;
        QVERIFY(landed);
        QTRY_COMPARE(messages.texts(),
                     QStringList{QString::fromUtf8(analysisOutOfMemoryMessage.data(),
                                                   analysisOutOfMemoryMessage.size())});
        QCOMPARE(pageStatus->text(),
                 QString::fromUtf8(droughtOutOfMemoryText.data(), droughtOutOfMemoryText.size()));
        verifyRecordsAndLabels();

        click("Button6");
        analysis.showRun();
        QVERIFY(testing::waitForAnalysis(*form) && testing::waitForAnalysis(analysis));
        QCOMPARE(listLines(), wholeList);
        QVERIFY(analysis.findChild<QWidget*>("Panel1")->isVisibleTo(&analysis));
        QCOMPARE(messages.texts().size(), 1);
    }

  private:
    QStringList listLines() const {
        QStringList lines;
        auto* list = form->findChild<QListWidget*>("ListBox1");
        for (int i = 0; i < list->count(); ++i) {
            lines << list->item(i)->text();
        }
        return lines;
    }
    static rlim_t currentAddressSpaceBytes() {
        QFile status("/proc/self/status");
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:")) {
                return line.mid(7).trimmed().split(' ').first().toULongLong() * 1024;
            }
        }
        return 0;
    }
};

QTEST_MAIN(RunControlStressTest)
#include "tst_run_control_stress.moc"

// What the main window copies and saves after a run, driven through its real controls and context
// menu actions, with the save dialog replaced by a path in a temporary folder: the summary figures
// as text, the charts as PNG files and on the clipboard, the whole history as CSV, a cancelled save
// and the failures that leave a message and no file.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <sstream>

#include "SummaryFigureLabels.h"
#include "charts/ResultChartView.h"
#include "export/HistoryCsv.h"
#include "export/SaveFailure.h"
#include "main_window/Unit1.h"
#include "support/AnalysisIdle.h"
#include "support/MessageCatcher.h"
#include "support/NamedControl.h"
#include "support/TemporarySettings.h"
#include "widgets/FileSaving.h"

using namespace ruvenka;
using namespace Qt::Literals::StringLiterals;
Q_DECLARE_METATYPE(SaveFailure)

namespace {

// While it lives, the calling thread does without the capabilities that let root write where file
// permissions forbid it, so a read-only folder is read-only to it too. The save runs on this
// thread.
class WithoutPermissionOverride {
  public:
    WithoutPermissionOverride() {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, lowered);
    }
    ~WithoutPermissionOverride() { syscall(SYS_capset, &header_, saved_); }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
};

QAction* actionOf(const QWidget& widget, const QString& text) {
    for (QAction* action : widget.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    qFatal("%s offers no action %s", qPrintable(widget.objectName()), qPrintable(text));
}

QString today() {
    return QDate::currentDate().toString(Qt::ISODate);
}

// The files in `folder`, hidden ones (a save's temporary file) included.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

}  // namespace

class MainWindowExportTest : public QObject {
    Q_OBJECT

  private:
    // The windows read and write their settings; none of the player's.
    testing::TemporarySettings settings;
    std::unique_ptr<RunRecords> records;
    RunGapTally gaps;
    std::unique_ptr<TForm1> form;
    QTemporaryDir folder;
    // What the replaced save dialog was asked last.
    SaveQuestion asked;

    template <class T>
    T* control(const char* name) const {
        return testing::namedControl<T>(*form, name);
    }
    void run(const char* numerator, const char* denominator, const char* spins,
             const char* trials) {
        control<QLineEdit>("Edit1")->setText(QString::fromLatin1(numerator));
        control<QLineEdit>("Edit2")->setText(QString::fromLatin1(denominator));
        control<QLineEdit>("Edit3")->setText(QString::fromLatin1(spins));
        control<QLineEdit>("Edit4")->setText(QString::fromLatin1(trials));
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(control<QPushButton>("Button5")->isEnabled(), 30000);
        QVERIFY(testing::waitForAnalysis(*form));
    }
    // The save dialog answers `path`.
    void answerSaveDialog(const QString& path) {
        replaceSavePathDialog([this, path](QWidget*, const SaveQuestion& question) {
            asked = question;
            return path;
        });
    }
    QAction* saveHistoryAction() const {
        return actionOf(*control<QListWidget>("ListBox1"), u"CSV形式で保存..."_s);
    }
    std::string coreCsv() const {
        std::ostringstream out;
        writeHistoryCsv(records->history, out, [](std::int64_t, std::int64_t) { return true; });
        return out.str();
    }

  private slots:
    void init() {
        records = std::make_unique<RunRecords>();
        form = std::make_unique<TForm1>(*records, gaps);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        for (const QString& name : filesIn(folder.path())) {
            QFile::remove(folder.filePath(name));
        }
    }
    void cleanup() {
        replaceSavePathDialog({});
        form.reset();
        records.reset();
    }

    // A right click where the player would make it opens a menu of the actions offered there.
    void rightClickOpensTheMenu_data() {
        QTest::addColumn<QString>("controlName");
        QTest::addColumn<QStringList>("texts");
        const QStringList chart{u"画像として保存..."_s, u"クリップボードにコピー"_s};
        QTest::newRow("Chart1") << u"Chart1"_s << chart;
        QTest::newRow("Chart3") << u"Chart3"_s << chart;
        QTest::newRow("ListBox1") << u"ListBox1"_s << QStringList{u"CSV形式で保存..."_s};
        QTest::newRow("a figure in GroupBox3") << u"Label33"_s << QStringList{u"結果をコピー"_s};
    }
    void rightClickOpensTheMenu() {
        QFETCH(QString, controlName);
        QFETCH(QStringList, texts);
        auto* clicked = control<QWidget>(qPrintable(controlName));
        if (auto* area = qobject_cast<QAbstractScrollArea*>(clicked)) {
            clicked = area->viewport();
        }
        QStringList shown;
        QTimer::singleShot(50, [&shown] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* action : menu->actions()) {
                    shown << action->text();
                }
                menu->close();
            }
        });
        const QPoint at(clicked->width() / 2, clicked->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, clicked->mapToGlobal(at));
        QApplication::sendEvent(clicked, &event);
        QTRY_COMPARE(shown, texts);
    }

    // The run's settings and seed come first, so that the figures can be played again; then every
    // line is a caption as the window shows it, a tab and the figure beside it, in the window's
    // order. Nothing is offered while no results stand.
    void copyResultsAfterASmallRun() {
        auto* button = control<QPushButton>("Button9");
        QVERIFY(!button->isEnabled());
        QVERIFY(!actionOf(*control<QGroupBox>("GroupBox3"), u"結果をコピー"_s)->isEnabled());
        run("1", "9", "1000", "10");
        QVERIFY(button->isEnabled());
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(button, Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();
        QStringList expected{u"分子\t1"_s, u"分母\t9"_s,
                             u"抽選回数\t1"_s + QLocale::system().groupSeparator() + u"000"_s,
                             u"試行回数\t10"_s, u"乱数シード\t%1"_s.arg(records->seed)};
        for (const auto& [labelName, figure] : testing::summaryFigureLabels) {
            const auto* shown = control<QLabel>(labelName);
            QString caption;
            for (const QLabel* beside : shown->parentWidget()->findChildren<QLabel*>()) {
                if (beside != shown && beside->y() == shown->y()) {
                    caption = beside->text();
                }
            }
            expected << caption + u'\t' + shown->text();
        }
        QCOMPARE(copied, expected.join(u'\n') + u'\n');

        QGuiApplication::clipboard()->clear();
        actionOf(*control<QGroupBox>("GroupBox2"), u"結果をコピー"_s)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // Each chart's image file is named after the day, the run's probability and seed and the
    // chart, holds what the view shows and carries the run's settings and seed as text fields;
    // the clipboard gets the same picture.
    void chartSavedAsPngAndCopied() {
        run("1", "9", "100", "10");
        const QString seed = QString::number(records->seed);
        for (const char* name : {"Chart1", "Chart2", "Chart3"}) {
            const auto* chart = control<ResultChartView>(name);
            const QString path = folder.filePath(u"chart.png"_s);
            answerSaveDialog(path);
            actionOf(*chart, u"画像として保存..."_s)->trigger();
            QCOMPARE(QFileInfo(asked.suggestedPath).fileName(),
                     u"ruvenka-%1-1-9-seed%2-%3.png"_s.arg(today(), seed,
                                                           QString::fromLatin1(name).toLower()));
            const QImage shown = const_cast<ResultChartView*>(chart)->grab().toImage();
            QImage saved;
            QVERIFY(saved.load(path, "PNG"));
            QCOMPARE(saved.convertToFormat(shown.format()), shown);
            QCOMPARE(saved.textKeys(), (QStringList{u"Days"_s, u"Denominator"_s, u"Numerator"_s,
                                                    u"Seed"_s, u"Spins per day"_s}));
            QCOMPARE((QStringList{saved.text(u"Numerator"_s), saved.text(u"Denominator"_s),
                                  saved.text(u"Spins per day"_s), saved.text(u"Days"_s),
                                  saved.text(u"Seed"_s)}),
                     (QStringList{u"1"_s, u"9"_s, u"100"_s, u"10"_s, seed}));

            QGuiApplication::clipboard()->clear();
            actionOf(*chart, u"クリップボードにコピー"_s)->trigger();
            QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(shown.format()), shown);
        }
    }

    // A run whose list is cut at its line limit: the file holds every trial and every gap.
    void historySavedWholeAsCsv() {
        QVERIFY(!saveHistoryAction()->isEnabled());
        run("1", "2", "1000", "300");
        QVERIFY(control<QListWidget>("ListBox1")->count() < records->history.entryCount());
        const QString path = folder.filePath(u"history.csv"_s);
        answerSaveDialog(path);
        saveHistoryAction()->trigger();
        QVERIFY(testing::waitForAnalysis(*form));
        QCOMPARE(QFileInfo(asked.suggestedPath).fileName(),
                 u"ruvenka-%1-1-2-seed%2-history.csv"_s.arg(today()).arg(records->seed));
        QCOMPARE(asked.suffix, u"csv"_s);
        const QByteArray saved = contentsOf(path);
        QCOMPARE(saved.toStdString(), coreCsv());
        QCOMPARE(filesIn(folder.path()), QStringList{u"history.csv"_s});
    }

    // Cancelled in its progress dialog, the save leaves an older file of that name as it was
    // and nothing else.
    void cancelledSaveLeavesNoFile() {
        run("1", "2", "10000", "250");
        QVERIFY(records->history.entryCount() > 1'000'000);
        const QString path = folder.filePath(u"history.csv"_s);
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older\n");
        older.close();
        answerSaveDialog(path);
        bool cancelled = false;
        QTimer canceller;
        connect(&canceller, &QTimer::timeout, [&cancelled] {
            if (auto* progress =
                    qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
                progress->cancel();
                cancelled = true;
            }
        });
        canceller.start(5);
        saveHistoryAction()->trigger();
        QVERIFY(testing::waitForAnalysis(*form));
        QVERIFY(cancelled);
        QCOMPARE(contentsOf(path), QByteArray("older\n"));
        QCOMPARE(filesIn(folder.path()), QStringList{u"history.csv"_s});
    }

    void failedSaveSaysWhyAndLeavesNoFile_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("fileName");
        // Days of 10,000 spins at 1/2: 250 make a history whose save shows its progress.
        QTest::addColumn<QString>("days");
        QTest::addColumn<SaveFailure>("failure");
        QTest::newRow("read-only folder")
            << u"read-only"_s << u"history.csv"_s << u"2"_s << SaveFailure::cannotCreate;
        QTest::newRow("folder gone")
            << u"gone"_s << u"history.csv"_s << u"2"_s << SaveFailure::folderMissing;
        QTest::newRow("folder gone, no progress dialog behind the message")
            << u"gone"_s << u"history.csv"_s << u"250"_s << SaveFailure::folderMissing;
        QTest::newRow("name longer than the file system takes")
            << u"writable"_s << QString(300, u'a') + u".csv"_s << u"2"_s
            << SaveFailure::nameRefused;
    }
    void failedSaveSaysWhyAndLeavesNoFile() {
        QFETCH(QString, where);
        QFETCH(QString, fileName);
        QFETCH(QString, days);
        QFETCH(SaveFailure, failure);
        run("1", "2", "10000", qPrintable(days));
        const QString target = folder.filePath(where);
        if (where != u"gone"_s) {
            QVERIFY(QDir().mkpath(target));
        }
        if (where == u"read-only"_s) {
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner));
        }
        answerSaveDialog(QDir(target).filePath(fileName));
        testing::MessageCatcher messages;
        {
            const WithoutPermissionOverride asOrdinaryUser;
            saveHistoryAction()->trigger();
        }
        QVERIFY(testing::waitForAnalysis(*form));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(messages.texts(), QStringList{QString::fromStdString(
                                       saveFailureMessage(failure, fileName.toStdString()))});
        QCOMPARE(filesIn(target), QStringList());
        QDir(target).removeRecursively();
        // Nothing else changed: the results stand and can be saved elsewhere.
        QVERIFY(saveHistoryAction()->isEnabled());
    }
};

QTEST_MAIN(MainWindowExportTest)
#include "tst_main_window_export.moc"

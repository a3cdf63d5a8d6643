// ruvenka-screenshots: plays a real run and saves the windows as PNG files, for the
// README and for looking at the program without a desktop. Usage:
//   QT_QPA_PLATFORM=offscreen ruvenka-screenshots <output folder>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <clocale>

#include "analysis_window/Unit3.h"
#include "calculator_window/Unit2.h"
#include "help_window/HelpWindow.h"
#include "main_window/Unit1.h"
#include "widgets/AnalysisJobs.h"

namespace {

void waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

bool save(QWidget& window, const QString& path) {
    QApplication::processEvents();
    const bool saved = window.grab().save(path);
    QTextStream(stdout) << (saved ? "saved " : "could not save ") << path << "\n";
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    ruvenka::RunRecords records;
    ruvenka::RunGapTally gaps;
    ruvenka::TForm1 form1(records, gaps);
    ruvenka::TForm2 form2;
    ruvenka::TForm3 form3(records, gaps);
    ruvenka::HelpWindow help;
    QObject::connect(&form1, &ruvenka::TForm1::resultsCleared, &form3, &ruvenka::TForm3::clearRun);
    QObject::connect(&form1, &ruvenka::TForm1::resultsShown, &form3, &ruvenka::TForm3::showRun);
    QObject::connect(&form1, &ruvenka::TForm1::helpRequested, &help, &ruvenka::HelpWindow::showAt);
    form1.show();
    form1.findChild<QLineEdit*>("Edit1")->setText("1");
    form1.findChild<QLineEdit*>("Edit2")->setText("319");
    form1.findChild<QLineEdit*>("Edit3")->setText("2000");
    form1.findChild<QLineEdit*>("Edit4")->setText("365");
    auto* history = form1.findChild<QPushButton*>("Button5");
    form1.findChild<QPushButton*>("Button1")->click();
    waitUntil([&] { return history->isEnabled(); });
    const auto analysed = [&] {
        return ruvenka::AnalysisJobs::noneAwaitedIn(form1) &&
               ruvenka::AnalysisJobs::noneAwaitedIn(form3);
    };
    waitUntil(analysed);

    bool saved = save(form1, folder.filePath("main-window.png"));
    // The same run with the expected values over the charts.
    auto* theory = form1.findChild<QCheckBox*>("CheckBox2");
    theory->setChecked(true);
    waitUntil(analysed);
    saved &= save(form1, folder.filePath("main-window-theory.png"));
    theory->setChecked(false);
    form1.resize(1600, 1000);
    saved &= save(form1, folder.filePath("main-window-large.png"));
    // Where the charts have the least room.
    form1.resize(form1.minimumSize());
    saved &= save(form1, folder.filePath("main-window-smallest.png"));
    form2.showOrRaise();
    saved &= save(form2, folder.filePath("calculator.png"));
    form3.showOrRaise();
    saved &= save(form3, folder.filePath("analysis-window.png"));
    // The money page over the same run, in the 詳細分析 window.
    auto* pages = form3.findChild<QTabWidget*>("PageControl1");
    auto* moneyPage = form3.findChild<QWidget*>("TabSheet2");
    pages->setCurrentWidget(moneyPage);
    // A machine whose RUSH goes on at 80 %, as most players would try it.
    moneyPage->findChild<QLineEdit*>("ContinuationEdit")->setText("80");
    waitUntil(analysed);
    saved &= save(form3, folder.filePath("balance-page.png"));
    // A preset machine: its figures beside theory, and the note on its odds, 1/319.69 against
    // the run's 1/319.
    moneyPage->findChild<QComboBox*>("MachineCombo")->setCurrentIndex(1);
    // Priced off the GUI thread.
    auto* figures = moneyPage->findChild<QWidget*>("FigurePanel");
    waitUntil([&] { return figures->isVisible(); });
    saved &= save(form3, folder.filePath("balance-page-machine.png"));
    moneyPage->findChild<QPushButton*>("MachineSpecButton")->click();
    auto* dialog = moneyPage->findChild<QDialog*>("MachineSpecDialog");
    saved &= dialog && save(*dialog, folder.filePath("machine-spec-dialog.png"));
    if (dialog) {
        dialog->reject();
    }
    pages->setCurrentWidget(form3.findChild<QWidget*>("TabSheet3"));
    auto* chains = form3.findChild<QWidget*>("ChainPanel");
    waitUntil([&] { return chains->isVisible(); });
    saved &= save(form3, folder.filePath("chain-page.png"));
    // Two machines compared on the same spins: a ミドル against a 甘デジ over a year, one seed.
    auto* comparisonPage = form3.findChild<QWidget*>("TabSheet4");
    pages->setCurrentWidget(comparisonPage);
    comparisonPage->findChild<QLineEdit*>("CompareSeedEdit")->setText("2468");
    comparisonPage->findChild<QPushButton*>("CompareButton")->click();
    waitUntil(analysed);
    saved &= save(form3, folder.filePath("comparison-page.png"));
    // The help as the main window's ヘルプ opens it.
    form1.findChild<QPushButton*>("HelpButton")->click();
    saved &= save(help, folder.filePath("help-window.png"));
    return saved ? 0 : 1;
}

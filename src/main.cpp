#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>

#include "analysis_window/Unit3.h"
#include "calculator_window/Unit2.h"
#include "help_window/HelpWindow.h"
#include "main_window/Unit1.h"
#include "simulation/RunRecords.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Qt sets the C locale from the environment; our formatting never goes
    // through it.
    std::setlocale(LC_NUMERIC, "C");
    // Where the windows remember their inputs and geometry (QSettings' usual place).
    QCoreApplication::setOrganizationName(QStringLiteral("Ruvenka"));
    QCoreApplication::setApplicationName(QStringLiteral("Ruvenka"));
    // The windows speak Japanese whatever the system's language, and so do Qt's own dialogs and
    // buttons (the save dialog, キャンセル) where Qt's Japanese translation is installed.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtJapanese);
    }

    // The run records live as long as the process; declared first, so they
    // outlive the windows and any worker the main window still has to stop.
    // Their gap tally, counted once a run for the charts and the droughts,
    // lives as long.
    ruvenka::RunRecords records;
    ruvenka::RunGapTally gaps;
    ruvenka::TForm1 form1(records, gaps);
    ruvenka::TForm2 form2;
    ruvenka::TForm3 form3(records, gaps);
    ruvenka::HelpWindow help;
    // Closing the main window ends the program, also while the calculator is
    // shown.
    form2.setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(&form1, &ruvenka::TForm1::calculatorRequested, &form2,
                     &ruvenka::TForm2::showOrRaise);
    // The analysis window reads the records only while the main window's results stand.
    QObject::connect(&form1, &ruvenka::TForm1::analysisRequested, &form3,
                     &ruvenka::TForm3::showOrRaise);
    QObject::connect(&form1, &ruvenka::TForm1::resultsCleared, &form3, &ruvenka::TForm3::clearRun);
    QObject::connect(&form1, &ruvenka::TForm1::resultsShown, &form3, &ruvenka::TForm3::showRun);
    QObject::connect(&form3, &ruvenka::TForm3::replayRequested, &form1,
                     &ruvenka::TForm1::startRunWithSeed);
    // F1 and ヘルプ in every window open the one help window at that window's place.
    QObject::connect(&form1, &ruvenka::TForm1::helpRequested, &help, &ruvenka::HelpWindow::showAt);
    QObject::connect(&form2, &ruvenka::TForm2::helpRequested, &help, &ruvenka::HelpWindow::showAt);
    QObject::connect(&form3, &ruvenka::TForm3::helpRequested, &help, &ruvenka::HelpWindow::showAt);
    QObject::connect(&form3, &ruvenka::TForm3::runAtOddsRequested, &form1,
                     &ruvenka::TForm1::startRunAtOdds);
    form1.show();
    const int exitCode = application.exec();
    // The windows still open when the main window ended the program remember what they show,
    // as they do when the player closes them.
    for (QWidget* window : std::initializer_list<QWidget*>{&form2, &form3}) {
        if (window->isVisible()) {
            window->close();
        }
    }
    return exitCode;
}

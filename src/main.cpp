#include <QApplication>
#include <clocale>

#include "calculator_window/Unit2.h"
#include "main_window/Unit1.h"
#include "simulation/RunRecords.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Qt sets the C locale from the environment; our formatting never goes
    // through it.
    std::setlocale(LC_NUMERIC, "C");

    // The run records live as long as the process; declared first, so they
    // outlive the windows and any worker the main window still has to stop.
    ruvenka::RunRecords records;
    ruvenka::TForm1 form1(records);
    ruvenka::TForm2 form2;
    // Closing the main window ends the program, also while the calculator is
    // shown.
    form2.setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(&form1, &ruvenka::TForm1::calculatorRequested, &form2,
                     &ruvenka::TForm2::showOrRaise);
    form1.show();
    return application.exec();
}

#include <QApplication>
#include <clocale>

#include "main_window/Unit1.h"
#include "simulation/RunRecords.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Qt sets the C locale from the environment; our formatting never goes through it.
    std::setlocale(LC_NUMERIC, "C");

    ruvenka::RunRecords records;
    ruvenka::TForm1 form1(records);
    form1.show();
    return application.exec();
}

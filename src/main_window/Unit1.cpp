/*
 * Builds the main window with its title and starting size, keeping a reference to the run records.
 */
#include "main_window/Unit1.h"

namespace ruvenka {

TForm1::TForm1(RunRecords& records, QWidget* parent) : QWidget(parent), records(records) {
    setWindowTitle(QStringLiteral("Ruvenka v1.03"));
    resize(999, 717);
}

}  // namespace ruvenka

#pragma once
// TForm1, the main window: run inputs and controls on the left, the results on the right.

#include <QWidget>

#include "simulation/RunRecords.h"

namespace ruvenka {

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(RunRecords& records, QWidget* parent = nullptr);

  private:
    RunRecords& records;
};

}  // namespace ruvenka

#pragma once

#include <QGroupBox>
#include <vector>

#include "analysis/money/MachineFigures.h"

class QLabel;

namespace ruvenka {

// A group box of figure rows under the column captions 実戦 and 理論: each row the core's caption,
// the run's text and the theory's. The labels are named by the box and the row, from 1:
// "<name>Run3", "<name>Theory3".
class FigureRowsBox : public QGroupBox {
    Q_OBJECT

  public:
    FigureRowsBox(const char* name, const QString& title, QWidget* parent);

    // Makes as many rows as `rows` has, the first time, and writes their texts.
    void setRows(const std::vector<FigureRow>& rows);
    // The run's and theory's texts blank, the captions kept: while no figures stand.
    void clearFigures();

  private:
    struct Row {
        QLabel* caption;
        QLabel* run;
        QLabel* theory;
    };
    std::vector<Row> rows_;
};

}  // namespace ruvenka

#pragma once

#include <QTableWidget>
#include <string>
#include <vector>

#include "analysis/money/MachineSpecTexts.h"

namespace ruvenka {

// One split of the 機種設定 dialog: a row per outcome with its share in %, its balls, where it
// leads (a combo box: RUSH, 時短, 通常) and the 時短's spins. The cells hold the texts as typed;
// the dialog reads them with the core and marks the cells the core names.
class SplitTable : public QTableWidget {
    Q_OBJECT

  public:
    // `key` is the split's key in the problems ("heso").
    SplitTable(const char* name, std::string key, QWidget* parent);

    void setRows(const std::vector<SplitRowTexts>& rows);
    std::vector<SplitRowTexts> rows() const;
    // A row like the last one (or a whole share leading to normal play), and the last row away.
    void addRow();
    void removeLastRow();

    // Marks the cells the problems name ("heso[2].balls"), and every share when the split as a
    // whole is wrong ("heso"); clears the marks of the others.
    void markProblems(const std::vector<SpecProblem>& problems);

  signals:
    // Any cell or route changed, or a row came or went.
    void edited();

  private:
    enum Column { shareColumn, ballsColumn, routeColumn, jitanColumn };
    void appendRow(const SplitRowTexts& texts);
    QString cellText(int row, int column) const;
    Route routeOf(int row) const;
    // The 時短's spins are asked only of a row that leads to a 時短.
    void followRoute(int row);

    const std::string key_;
    // Rows are rebuilt without telling anyone.
    bool filling_ = false;
};

}  // namespace ruvenka

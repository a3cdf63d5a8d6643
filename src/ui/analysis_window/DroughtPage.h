#pragma once
// The drought page of the 詳細分析 window: the last run's figures beside their theory in three
// sections (ハマリ, 当選回数, 初当たり), the chance that a drought reaches N spins for the N the
// player types, and the same for 1 to 10 expected gaps. Every text comes from the core's
// DroughtAnalysis, made once when a run's results stand and kept for the look-ups until the next
// Start; the page only copies texts into labels.

#include <QWidget>
#include <optional>
#include <vector>

#include "analysis/drought/DroughtAnalysis.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"
#include "widgets/WindowSettings.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

namespace ruvenka {

class DroughtPage : public QWidget {
    Q_OBJECT

  public:
    explicit DroughtPage(const RunRecords& records, QWidget* parent = nullptr);

    // The run's results now stand: analyses the records and shows every figure.
    void showRun();
    // The results are gone (a run has started): "結果がありません", and the analysis is dropped so
    // that its memory is free for the run.
    void clearRun();
    // What the page keeps from one start of the program to the next: N.
    QList<RememberedControl> rememberedControls() const;

  private:
    void createLookupGroup(QWidget* panel);
    void createDroughtTableGroup(QWidget* panel);
    void createSectionBoxes(const std::vector<FigureSection>& sections);
    void showReport(const DroughtReport& report);
    // Edit2 "N回転ハマる確率": the answer follows every change of N.
    void Edit2Change();

    const RunRecords& records_;
    LocaleSeparators separators_;
    std::optional<DroughtAnalysis> analysis_;

    // Label4 "結果がありません" or Panel1 with the figures.
    QStackedLayout* stack_;
    QLabel* Label4;
    QWidget* Panel1;
    // One group box per section of the report (ハマリ, 当選回数, 初当たり): caption, run and
    // theory in each row under the column captions.
    std::vector<QGroupBox*> sectionBoxes_;
    QVBoxLayout* sectionColumn_;
    QGroupBox* GroupBox4;
    QLineEdit* Edit2;
    // The look-up's chance as a percentage and as 1/X, run and theory.
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    // The drought table: N = 1, 2, 3, 5 and 10 expected gaps, one row each.
    QGroupBox* GroupBox5;
    QGridLayout* droughtTable_;
};

}  // namespace ruvenka

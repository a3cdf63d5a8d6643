#pragma once
// The drought page of the 詳細分析 window: the last run's figures beside their theory in three
// sections (ハマリ, 当選回数, 初当たり), the chance that a drought reaches N spins for the N the
// player types, and the same for 1 to 10 expected gaps. Every text comes from the core's
// DroughtAnalysis, made on an analysis job when a run's results stand ("計算中…" meanwhile) and
// kept for the look-ups until the next Start; the page only copies texts into labels.

#include <QWidget>
#include <optional>
#include <vector>

#include "analysis/charts/RunGapTally.h"
#include "analysis/drought/DroughtAnalysis.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"
#include "widgets/AnalysisJobs.h"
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
    DroughtPage(const RunRecords& records, RunGapTally& gaps, QWidget* parent = nullptr);

    // The run's results now stand: "計算中…" while a job analyses the records, then every figure.
    void showRun();
    // The results are gone (a run has started): the job stopped and waited for, "結果がありません",
    // and the analysis dropped so that its memory is free for the run.
    void clearRun();
    // What the page keeps from one start of the program to the next: N.
    QList<RememberedControl> rememberedControls() const;

  private:
    void createLookupGroup(QWidget* panel);
    void createDroughtTableGroup(QWidget* panel);
    void createSectionBoxes(const std::vector<FigureSection>& sections);
    void showReport(const DroughtReport& report);
    // `text` in place of the figures: no results, still computing, or out of memory.
    void showInPlaceOfFigures(std::string_view text);
    // The chance that a drought reaches the N of the look-up: it follows every change of N.
    void showLookup();

    const RunRecords& records_;
    // Counted once a run for this page and the main window's charts.
    RunGapTally& gaps_;
    LocaleSeparators separators_;
    std::optional<DroughtAnalysis> analysis_;

    // "結果がありません", "計算中…" or the memory message (Label4), or the figures (Panel1).
    QStackedLayout* stack_;
    QLabel* noResultsLabel_;
    QWidget* figurePanel_;
    // One group box per section of the report (ハマリ, 当選回数, 初当たり): caption, run and
    // theory in each row under the column captions.
    std::vector<QGroupBox*> sectionBoxes_;
    QVBoxLayout* sectionColumn_;
    // The look-up "N回転ハマる確率" (GroupBox4): N (Edit2), and its chance as a percentage and as
    // 1/X, run (Label5, Label6) and theory (Label7, Label8).
    QGroupBox* lookupGroup_;
    QLineEdit* lookupSpinsEdit_;
    QLabel* runPercentLabel_;
    QLabel* runReciprocalLabel_;
    QLabel* theoryPercentLabel_;
    QLabel* theoryReciprocalLabel_;
    // Why a figure of the look-up is "-" (Label9).
    QLabel* lookupNoteLabel_;
    // The drought table (GroupBox5): N = 1, 2, 3, 5 and 10 expected gaps, one row each.
    QGroupBox* droughtTableGroup_;
    QGridLayout* droughtTable_;
    // Why figures of the drought table are "-" (Label10).
    QLabel* droughtTableNoteLabel_;
    // Last: destroyed, cancelled and waited for first.
    AnalysisJobs jobs_{this};
};

}  // namespace ruvenka

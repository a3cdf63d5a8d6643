#pragma once
// TForm1, the main window. The left column holds the run's inputs and controls
// and the fourteen result figures; the right side ("結果分析") the three
// charts, the win history and its filter, growing with the window. Handlers
// read the controls, call the core (RunInputs, the result analysis) and write
// what it returns; the run itself is played by a Thread1 worker that a WorkerOwner
// keeps. Whatever is computed from a finished run is computed on analysis jobs,
// and the window only places what they return (Unit1Results.cpp). The pixel
// layout is in Unit1Layout.cpp.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "analysis/charts/RunGapTally.h"
#include "analysis/results/ResultAnalysis.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"
#include "widgets/AnalysisJobs.h"
#include "widgets/FileSaving.h"
#include "widgets/WindowSettings.h"
#include "worker/WorkerOwner.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;

namespace ruvenka {

class GapAgainstExpectationChartView;
class SpinEdit;
class SpinsBetweenWinsChartView;
struct SummaryFigures;
class WinsPerTrialChartView;

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // `gaps` is the records' gap tally, shared with the other windows' jobs.
    TForm1(RunRecords& records, RunGapTally& gaps, QWidget* parent = nullptr);

    // Starts a run with the fields' settings from the generator state `seed`, as Start does from
    // the clock: the same checks, messages and clearing, a running run replaced.
    void startRunWithSeed(std::uint32_t seed);
    // Sets 分子 and 分母 (Edit1, Edit2) to the odds and presses Start.
    void startRunAtOdds(std::int32_t numerator, std::int32_t denominator);

  signals:
    // Button7 "確率計算機": the calculator window is to be shown.
    void calculatorRequested();
    // Button8 "詳細分析": the analysis window is to be shown.
    void analysisRequested();
    // The results are gone from the window: a run has started, or Start cleared them. Emitted
    // before the records change: a receiver stops reading them (its jobs cancelled and waited
    // for) before it returns.
    void resultsCleared();
    // A run's results now stand (the window is placing them): the records may be read until
    // resultsCleared.
    void resultsShown();
    // F1 or HelpButton "ヘルプ": the help is to be shown at `anchor`.
    void helpRequested(const QString& anchor);

  protected:
    // Remembers the inputs, the window's geometry and the splitters for the next start.
    void closeEvent(QCloseEvent* event) override;
    // Enter that no control used clicks Button1.
    void keyPressEvent(QKeyEvent* event) override;
    // GroupBox4, the result area, follows the window's size (Unit1Layout.cpp).
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The labels of one row of GroupBox2 or GroupBox3: a caption and its result figure.
    struct FigureRow {
        QLabel* TForm1::*caption;
        const char* captionName;
        QLabel* TForm1::*figure;
        const char* figureName;
    };
    // The rows of GroupBox2 "抽選結果", then those of GroupBox3 "一日単位での統計", top to
    // bottom: row i shows the caption and figure of summaryFigureCaptions[i].
    static const FigureRow figureRows[];

    // The layout (Unit1Layout.cpp): every control made, named and placed, the tab order, the
    // window's least and first size and place.
    void createControls();
    // The splitters' first sizes, at the window's size as restored.
    void placeSplitters();
    void createLeftColumn();
    // Rows [first, end) of figureRows. gapBeforeRow: the row that half a row of extra space
    // precedes; 0 for none.
    void createFigureRows(QGroupBox* box, std::size_t first, std::size_t end, int rowHeight,
                          std::size_t gapBeforeRow);
    void createResultArea();
    void createHistoryArea(QWidget* panel);
    void setTabOrder();
    void connectHandlers();
    // What the window keeps from one start of the program to the next, besides its geometry.
    QList<RememberedControl> rememberedControls() const;

    // The results cleared, as before any run.
    void FormCreate();
    // Edit1 or Edit2 changed: Label24 shows the probability as 1/X, and the hint on decimal odds
    // goes.
    void Edit1Change();
    // A key the fields refused: a decimal point in 分子 or 分母 shows, in Label49, how decimal
    // odds are typed.
    void showDecimalOddsHint(const QObject* field, QChar character);
    // Button1 "スタート": a run of the fields' settings from a seed taken from the clock.
    void Button1Click();
    // Button2 "中止": stops the run (once any pause is lifted) and empties the progress bar.
    void Button2Click();
    // Button3 "中断": pauses the run; pauses nest.
    void Button3Click();
    // Button4 "再開": lifts one pause.
    void Button4Click();
    // Button5 "表示": the history filtered as GroupBox5 asks, and the count of matches.
    void Button5Click();
    // Button6 "リセット": the whole history again.
    void Button6Click();
    // Button7 "確率計算機": asks for the calculator window.
    void Button7Click();
    // Button8 "詳細分析": asks for the analysis window.
    void Button8Click();
    // Button9 "結果をコピー": the summary figures on the clipboard as tab-separated text.
    void Button9Click();
    // "CSV形式で保存...": the whole history into a CSV file the player chooses.
    void SaveHistoryCsv();

    void UpdateProbabilityLabel();
    // Every job that reads the records cancelled and waited for, here and (resultsCleared) in the
    // other windows, before the results' figures and the gap tally are cleared.
    void ClearResults();
    // The results' figures, charts and list asked of the analysis jobs; "集計中…" until they
    // have landed.
    void ShowResults();
    void DrawCharts(const ChartControls& controls);
    // The charts of the stored run again, with the drawing options as they now stand.
    void RedrawCharts();
    // Puts the expected values over the drawn charts, or takes them away, as CheckBox2 stands.
    void CheckBox2Click();
    void FillHistoryList();
    // ListBox1 holds `lines`, the lines `matchedLines` marked.
    void showHistory(const QStringList& lines, const std::vector<std::size_t>& matchedLines);
    // Label13 and the progress bar follow the end of a run's analysis until its parts have landed.
    void followTallying();
    // This window's jobs cancelled and waited for: none reads the records after this.
    void stopAnalysis();
    void showAnalysisOutOfMemory();

    void endOfRun(const Thread1& ended, RunEnd end);
    void followProgress();
    // The bar at `trialsBegun`, with its percentage and, during a long run, the time left.
    void showProgress(std::int32_t trialsBegun);
    void setHistoryButtonsEnabled(bool enabled);
    // What copies or saves the results is offered only while they stand.
    void setExportsEnabled(bool enabled);
    void showRunStatus(std::string_view text);
    void showMessage(std::string_view text);
    void setFigureLabels(const SummaryFigures& figures);

    RunRecords& records_;
    RunGapTally& gaps_;
    LocaleSeparators separators_;
    // Plays the runs; gone before the window's controls are, a run still going stopped and
    // waited for, so the records outlive every worker.
    WorkerOwner workerOwner_;
    // Feeds the progress bar from the worker's count of trials begun, at screen
    // rate.
    QTimer progressTimer_;
    // Restarted at each tick of the timer; the run's time without its pauses adds up in
    // runningSeconds_, from which the time left is estimated.
    QElapsedTimer progressClock_;
    double runningSeconds_ = 0;
    // False once Abort has set the bar to 0 for this run: nothing moves it back
    // up.
    bool progressFollowsRun_ = false;
    // What the charts were drawn with, or are being drawn with; none while no run's
    // results stand (before the first run, and from Start to the run's end).
    std::optional<ChartControls> drawnCharts_;
    // From the end of a run until its figures, charts and list have landed.
    bool tallying_ = false;
    // The bar's value at the run's end, shown again once the tallying is over.
    int runEndProgress_ = 0;
    // The analysis jobs, one lane for each part of the window that a newer request supersedes.
    // After the records and separators they read: destroyed, cancelled and waited for first.
    AnalysisJobs figureJobs_{this};
    AnalysisJobs chartJobs_{this};
    AnalysisJobs overlayJobs_{this};
    AnalysisJobs listJobs_{this};
    // The history's CSV, written on a job of its own.
    BackgroundSave historySave_{this};

    // Left column.
    QGroupBox* GroupBox1;
    QLabel* Label3;
    QLabel* Label18;
    QLineEdit* Edit1;
    QLabel* Label20;
    QLineEdit* Edit2;
    QLabel* Label24;
    // Over the fields below 分母 until the next edit: how decimal odds are typed.
    QLabel* Label49;
    QLabel* Label7;
    QLineEdit* Edit3;
    QLabel* Label39;
    QLabel* Label2;
    QLineEdit* Edit4;
    QLabel* Label8;
    QLabel* Label46;
    SpinEdit* SpinEdit1;
    QLabel* Label47;
    QCheckBox* CheckBox1;
    // "スタート".
    QPushButton* Button1;
    QLabel* Label13;
    QProgressBar* ProgressBar1;
    // "中止", "中断", "再開": the run's controls under the progress bar.
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    // Under the run buttons: "中断中" while paused, how an aborted run ended.
    QLabel* Label48;

    QGroupBox* GroupBox2;
    QLabel* Label4;
    QLabel* Label25;
    QLabel* Label5;
    QLabel* Label26;
    QLabel* Label6;
    QLabel* Label27;
    QLabel* Label10;
    QLabel* Label28;
    QLabel* Label11;
    QLabel* Label29;

    QGroupBox* GroupBox3;
    QLabel* Label9;
    QLabel* Label30;
    QLabel* Label15;
    QLabel* Label35;
    QLabel* Label38;
    QLabel* Label37;
    QLabel* Label16;
    QLabel* Label31;
    QLabel* Label17;
    QLabel* Label32;
    QLabel* Label14;
    QLabel* Label33;
    QLabel* Label1;
    QLabel* Label34;
    QLabel* Label36;
    QLabel* Label44;
    QLabel* Label43;
    QLabel* Label45;
    // "結果をコピー", on the title row of GroupBox2; GroupBox2 and GroupBox3 offer it in their
    // context menus too.
    QPushButton* Button9;
    QAction* copyResultsAction_;

    // "確率計算機" and "詳細分析": the other two windows.
    QPushButton* Button7;
    QPushButton* Button8;
    QLabel* Label40;
    QLabel* Label41;
    // "理論値を重ねる": the expected values over the three charts.
    QCheckBox* CheckBox2;

    // Result area.
    QGroupBox* GroupBox4;
    // "ヘルプ", at the right end of GroupBox4's title row.
    QPushButton* HelpButton;
    QSplitter* Splitter1;
    QFrame* Panel2;
    QFrame* Panel3;
    SpinsBetweenWinsChartView* Chart1;
    QFrame* Panel1;
    QSplitter* Splitter2;
    GapAgainstExpectationChartView* Chart2;
    WinsPerTrialChartView* Chart3;

    // History area in Panel3.
    QLabel* Label19;
    QLabel* Label12;
    QListWidget* ListBox1;
    // ListBox1's context menu: "CSV形式で保存...".
    QAction* saveHistoryAction_;
    QGroupBox* GroupBox5;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLabel* Label21;
    QLineEdit* Edit5;
    QLabel* Label22;
    QLineEdit* Edit6;
    QLabel* Label23;
    QLabel* Label42;
    // "表示" and "リセット": the history filtered, then whole again.
    QPushButton* Button5;
    QPushButton* Button6;
};

}  // namespace ruvenka

#pragma once
// The money page of the 詳細分析 window (収支シミュレーション): the player's inputs and the
// machine, the run's money in yen, the machine's figures beside theory, the model the figures
// assume, the spread of the daily balance and the slump graph.
//
// Every pricing runs on the page's job lane, "計算中…" standing in place of the figures meanwhile
// and a newer input superseding the pricing. 単純モデル prices every win as a streak at the
// page's 出玉 and 継続率 through the core's BalanceAnalysis, made by the first pricing after a
// run's results stand and kept until the next Start, so that each change of an input only re-prices
// the streaks or the days. Any other machine (a preset, a spec the player saved or loaded this
// session, the カスタム spec of the 機種設定 dialog) prices the run with the core's
// machineRunReport(); its report comes back to placeMachineReport(), and the chain page draws it
// too. The page only copies the texts and chart data the core returns. The inputs stay as typed
// for the page's life; BalancePageMachine.cpp holds the machine's side.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/money/BalanceAnalysis.h"
#include "analysis/money/MachineFigures.h"
#include "analysis/money/MachineSpecTexts.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"
#include "widgets/WindowSettings.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;

namespace ruvenka {

class AnalysisJobs;
class BalanceSpreadChartView;
class FigureRowsBox;
class SlumpGraphChartView;

class BalancePage : public QWidget {
    Q_OBJECT

  public:
    explicit BalancePage(const RunRecords& records, QWidget* parent = nullptr);
    // Cancels and waits for the pricing, which reads the page's analysis.
    ~BalancePage() override;

    // The run's results now stand in the records: reads them and shows the money, at once or
    // when the page (or the chain page) is next shown.
    void showRun();
    // A run has started, before it writes the records: "結果がありません", and the analysis is
    // dropped so that its memory is free for the run.
    void clearRun();
    // Whether the chain page is on screen: the run is priced while either page is.
    void setChainsWanted(bool wanted);
    // What the page keeps from one start of the program to the next: its inputs, and the machine
    // chosen when it is a preset or a spec file.
    QList<RememberedControl> rememberedControls();

  signals:
    // この確率で実行: a run at the machine's normal odds, as its exact fraction (205/65536).
    void specOddsRunRequested(std::int32_t numerator, std::int32_t denominator);
    // The machine's report, for the chain page; or why it has none.
    void chainsPriced(const ruvenka::MachineReport& report);
    void chainsUnavailable(const QString& reason);
    // The 機種設定 dialog's F1 or ヘルプ: the help at `anchor`.
    void helpRequested(const QString& anchor);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The labels of a row of the figures: its caption and its figure.
    struct FigureLabels {
        const char* captionName;
        QLabel* BalancePage::*figure;
        const char* figureName;
    };
    // Row i shows the caption and figure of balanceFigureCaptions[i].
    static const FigureLabels figureRows[];

    void createInputGroup();
    void createMachineRow(QWidget* parent, QGridLayout* grid);
    void createFigureGroup();
    // Reads the inputs and shows the money, or the message in place of the figures.
    void recompute();
    void showMessage(const std::string& message);
    // The figures and the machine's rows at once, the spread and the slump graph each in a later
    // turn of the event loop; `report` holds what they read until then.
    void placeBalance(const BalanceFigures& figures, const std::vector<FigureRow>& rows,
                      const std::vector<ChartBar>& spread, const std::vector<double>& cumulative,
                      const std::vector<SlumpPoint>& expected, std::shared_ptr<const void> report);
    void priceSimpleModel(const BalanceInputs& inputs, std::int32_t spinsPerHour);
    void placeSimpleModel(std::shared_ptr<const SimpleModelReport> report);
    void showOutOfMemory();

    // In BalancePageMachine.cpp.
    // The spec of the machine chosen; nothing for 単純モデル.
    std::optional<MachineSpec> chosenSpec() const;
    // What is wrong with the chosen spec (the カスタム one as typed): empty when it stands.
    std::string chosenSpecProblem() const;
    // Lists the presets, the player's specs and カスタム, choosing `current`.
    void fillMachineChoice(int current);
    int customIndex() const;
    void followMachineChoice();
    void openSpecDialog();
    void saveSpec();
    void loadSpec();
    // Adds a spec read from or written to the file at `path` (once) and chooses it.
    void choosePlayerSpec(const MachineSpec& spec, const QString& path);
    // The machine chosen as settings keep it: "preset:" and the preset's id, or "file:" and the
    // spec file's path; empty for カスタム.
    QString machineChoiceText() const;
    // Chooses the machine of machineChoiceText(); a preset no longer known or a file that no
    // longer reads leaves the choice as it is.
    void restoreMachineChoice(const QString& text);
    void followPrice();
    void showOddsNote(const MachineSpec* spec);
    void priceMachine(const MachineSpec& spec, const PlayConditions& conditions);
    void placeMachineReport(std::shared_ptr<const MachineReport> report);

    const RunRecords& records_;
    LocaleSeparators separators_;
    // A run's results stand in the records.
    bool runStands_ = false;
    // The chain page is on screen.
    bool chainsWanted_ = false;
    // Inputs changed while neither page was seen: the figures are made again when one is.
    bool stale_ = false;
    // Made, used and kept by the 単純モデル pricing jobs; read by the GUI thread only while no
    // job runs.
    std::optional<BalanceAnalysis> analysis_;
    // Specs the player saved or loaded this session, each with its file's path (the last one),
    // and the one of the 機種設定 dialog as typed, wrong fields included.
    struct PlayerSpec {
        MachineSpec spec;
        QString path;
    };
    std::vector<PlayerSpec> playerSpecs_;
    MachineSpecTextReading customSpec_;

    QGroupBox* inputGroup_;
    QComboBox* machineCombo_;
    QPushButton* specButton_;
    QPushButton* saveSpecButton_;
    QPushButton* loadSpecButton_;
    QLineEdit* spinRateEdit_;
    QRadioButton* fourYenButton_;
    QRadioButton* oneYenButton_;
    QLabel* lentBallsLabel_;
    QLineEdit* exchangeRateEdit_;
    // 単純モデル's own inputs, with their captions and units.
    QLineEdit* ballsPerHitEdit_;
    QLineEdit* continuationEdit_;
    QList<QWidget*> simpleModelRows_;
    QCheckBox* heldBallsCheck_;
    QLineEdit* spinsPerHourEdit_;

    QGroupBox* figureGroup_;
    // The message label or the figures.
    QStackedLayout* figureStack_;
    QLabel* messageLabel_;
    QWidget* figurePanel_;
    QLabel* investmentLabel_;
    QLabel* takingsLabel_;
    QLabel* balanceLabel_;
    QLabel* averageLabel_;
    QLabel* expectedLabel_;
    QLabel* winningShareLabel_;
    QLabel* bestDayLabel_;
    QLabel* worstDayLabel_;
    QLabel* drawdownLabel_;
    QLabel* borderLabel_;
    QLabel* parBorderLabel_;
    FigureRowsBox* machineFigures_;

    QLabel* modelLabel_;
    QLabel* oddsNoteLabel_;
    QPushButton* playSpecOddsButton_;
    BalanceSpreadChartView* spreadChart_;
    SlumpGraphChartView* slumpChart_;
    // The pricing, of 単純モデル or of a machine.
    AnalysisJobs* pricingJobs_;
};

}  // namespace ruvenka

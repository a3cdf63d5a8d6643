#pragma once
// The money page of the 詳細分析 window (収支シミュレーション): the player's five inputs, the run's
// money in yen, the model the figures assume, the spread of the daily balance and the slump graph.
// The core's BalanceAnalysis is made when a run's results stand and the page is on screen (its
// streak draws take a moment after a long run, which a page the player does not look at need not
// spend), and kept until the next Start; each change of an input (as the player types) prices
// the run again from it, and the page only copies the texts and chart data it returns. The inputs
// stay as typed for the page's life.

#include <QWidget>
#include <optional>
#include <string>

#include "analysis/money/BalanceAnalysis.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"
#include "widgets/WindowSettings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedLayout;

namespace ruvenka {

class BalanceSpreadChartView;
class SlumpGraphChartView;

class BalancePage : public QWidget {
    Q_OBJECT

  public:
    explicit BalancePage(const RunRecords& records, QWidget* parent = nullptr);

    // The run's results now stand in the records: reads them and shows the money, at once or
    // when the page is next shown.
    void showRun();
    // A run has started, before it writes the records: "結果がありません", and the analysis is
    // dropped so that its memory is free for the run.
    void clearRun();
    // What the page keeps from one start of the program to the next: its inputs.
    QList<RememberedControl> rememberedControls() const;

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
    void createFigureGroup();
    // Reads the inputs and shows the money, or the message in place of the figures.
    void recompute();
    void showMessage(const std::string& message);

    const RunRecords& records_;
    LocaleSeparators separators_;
    // A run's results stand in the records.
    bool runStands_ = false;
    std::optional<BalanceAnalysis> analysis_;

    QGroupBox* inputGroup_;
    QLineEdit* spinRateEdit_;
    QRadioButton* fourYenButton_;
    QRadioButton* oneYenButton_;
    QLineEdit* exchangeRateEdit_;
    QLineEdit* ballsPerHitEdit_;
    QLineEdit* continuationEdit_;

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

    QLabel* modelLabel_;
    BalanceSpreadChartView* spreadChart_;
    SlumpGraphChartView* slumpChart_;
};

}  // namespace ruvenka

#pragma once
// The chain page of the 詳細分析 window (連チャン分析): how the chains of the machine chosen on the
// money page spread, by length beside the counts theory expects and by the balls a first hit
// brought. The money page prices the run and hands the page its report (or the reason there is
// none); the page only draws what the report holds. TForm3 wires the two.

#include <QWidget>

#include "analysis/money/MachineFigures.h"

class QLabel;
class QStackedLayout;

namespace ruvenka {

class ChainBallsChartView;
class ChainLengthChartView;

class ChainPage : public QWidget {
    Q_OBJECT

  public:
    explicit ChainPage(QWidget* parent = nullptr);

    // The chains of a priced run.
    void showChains(const MachineReport& report);
    // No chains to show, and why ("結果がありません", "計算中…", a wrong spec …).
    void showMessage(const QString& message);

  signals:
    // The page came on screen or left it: the money page prices the run only while one of the
    // pages that show its results is seen.
    void shownChanged(bool shown);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QStackedLayout* stack_;
    QLabel* messageLabel_;
    QWidget* chartPanel_;
    ChainLengthChartView* lengthChart_;
    ChainBallsChartView* ballsChart_;
};

}  // namespace ruvenka

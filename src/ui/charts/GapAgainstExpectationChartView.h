#pragma once

#include <span>

#include "analysis/GapAgainstExpectationChart.h"
#include "charts/ResultChartView.h"

class QBarCategoryAxis;
class QHorizontalBarSeries;
class QValueAxis;

namespace ruvenka {

// Chart2 "当選確率に対して○倍で当選した割合": Series4, twelve horizontal brown bars, "～1/10" at
// the top and "ノーヒット" at the bottom, each marked with its share.
class GapAgainstExpectationChartView : public ResultChartView {
    Q_OBJECT

  public:
    explicit GapAgainstExpectationChartView(QWidget* parent = nullptr);

    void clear();
    void draw(const GapAgainstExpectationChart& chart);

  private:
    void drawBars(std::span<const ChartBar> bars);
    void placeOverlays() override;

    QHorizontalBarSeries* series4_;
    QBarCategoryAxis* categories_;
    QValueAxis* counts_;
    TextLayer marks_;
    TextLayer labels_;
    AxisLabels countLabels_;

    // In the core's order, top to bottom.
    MeasuredBars shownBars_;
};

}  // namespace ruvenka

#pragma once

#include <span>

#include "analysis/charts/GapAgainstExpectationChart.h"
#include "charts/ResultChartView.h"

class QBarCategoryAxis;
class QGraphicsPathItem;
class QHorizontalBarSeries;
class QValueAxis;

namespace ruvenka {

// Chart2 "当選確率に対して○倍で当選した割合": Series4, twelve horizontal brown bars, "～1/10" at
// the top and "ノーヒット" at the bottom, each marked with its share; with expected values,
// TheoryMarks2, a short dashed mark across each bar at its expected share.
class GapAgainstExpectationChartView : public ResultChartView {
    Q_OBJECT

  public:
    explicit GapAgainstExpectationChartView(QWidget* parent = nullptr);

    void draw(const GapAgainstExpectationChart& chart);
    // Over the drawn chart: the expected share in percent of each bar, top to bottom. draw()
    // takes them away.
    void showTheory(std::span<const double> shares);
    void hideTheory();

  private:
    void drawBars(std::span<const ChartBar> bars);
    // A count axis that shows every bar, mark and expected share.
    void fitCountAxis();
    void placeOverlays() override;
    void drawEmpty() override;
    // The dashes at the expected shares and the caption.
    void placeTheory(QPainterPath& dashes, TextOccupancy& taken, qreal slot);
    // Where the end of bar k, or its expected share beyond it, leaves room for its mark.
    qreal markLeft(int k, int count) const;

    QHorizontalBarSeries* series4_;
    QBarCategoryAxis* categories_;
    QValueAxis* counts_;
    TextLayer marks_;
    TextLayer labels_;
    AxisLabels countLabels_;
    QGraphicsPathItem* theoryHalo_;
    QGraphicsPathItem* theoryMarks_;

    // In the core's order, top to bottom.
    MeasuredBars shownBars_;
    // The expected shares as counts of the count axis; empty while none are drawn.
    std::vector<double> theoryCounts_;
};

}  // namespace ruvenka

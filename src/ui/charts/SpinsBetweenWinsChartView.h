#pragma once

#include <span>

#include "analysis/charts/SpinsBetweenWinsChart.h"
#include "charts/PaletteBarChartView.h"

namespace ruvenka {

// Chart1 "当選間回転数": Series2 (bars, 3D) and Series3 (the cumulative line, right axis); with
// expected values, TheorySeries1 over the bars and TheoryCumulativeSeries1 beside Series3.
class SpinsBetweenWinsChartView : public PaletteBarChartView {
    Q_OBJECT

  public:
    explicit SpinsBetweenWinsChartView(QWidget* parent = nullptr);

    void draw(const SpinsBetweenWinsChart& chart);
    // Over the drawn chart: the expected count of each bar, the no-hit bar last, and the expected
    // cumulative percentage at each point of the line. draw() takes them away.
    void showTheory(std::span<const double> counts, std::span<const double> percents);
};

}  // namespace ruvenka

#pragma once

#include <span>

#include "analysis/charts/WinsPerTrialChart.h"
#include "charts/PaletteBarChartView.h"

namespace ruvenka {

// Chart3 "一試行における当選回数": BarSeries1 (bars, flat) and FastLineSeries1 (inactive, never
// filled); with expected values, TheorySeries3 over the bars.
class WinsPerTrialChartView : public PaletteBarChartView {
    Q_OBJECT

  public:
    explicit WinsPerTrialChartView(QWidget* parent = nullptr);

    void draw(const WinsPerTrialChart& chart);
    // Over the drawn chart: the expected number of trials in each class. draw() takes it away.
    void showTheory(std::span<const double> counts);
};

}  // namespace ruvenka

#pragma once

#include "analysis/WinsPerTrialChart.h"
#include "charts/PaletteBarChartView.h"

namespace ruvenka {

// Chart3 "一試行における当選回数": BarSeries1 (bars, flat) and FastLineSeries1 (inactive, never
// filled).
class WinsPerTrialChartView : public PaletteBarChartView {
    Q_OBJECT

  public:
    explicit WinsPerTrialChartView(QWidget* parent = nullptr);

    void draw(const WinsPerTrialChart& chart);
};

}  // namespace ruvenka

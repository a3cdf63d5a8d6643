#pragma once

#include "analysis/SpinsBetweenWinsChart.h"
#include "charts/PaletteBarChartView.h"

namespace ruvenka {

// Chart1 "当選間回転数": Series2 (bars, 3D) and Series3 (the cumulative line, right axis).
class SpinsBetweenWinsChartView : public PaletteBarChartView {
    Q_OBJECT

  public:
    explicit SpinsBetweenWinsChartView(QWidget* parent = nullptr);

    void draw(const SpinsBetweenWinsChart& chart);
};

}  // namespace ruvenka

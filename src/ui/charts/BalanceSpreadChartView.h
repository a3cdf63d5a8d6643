#pragma once

#include <vector>

#include "analysis/charts/ChartBar.h"
#include "charts/PaletteBarChartView.h"

namespace ruvenka {

// The spread of the daily balance on the money page: BalanceSpreadSeries, one flat palette bar per
// class of yen with the number of days in it, the classes' bounds in grouped yen under them.
class BalanceSpreadChartView : public PaletteBarChartView {
    Q_OBJECT

  public:
    explicit BalanceSpreadChartView(QWidget* parent = nullptr);

    // The core's classes (BalanceBook::spread), lowest first.
    void draw(const std::vector<ChartBar>& classes);
};

}  // namespace ruvenka

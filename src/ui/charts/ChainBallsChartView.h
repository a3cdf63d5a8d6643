#pragma once

#include <vector>

#include "analysis/charts/ChartBar.h"
#include "charts/PaletteBarChartView.h"

namespace ruvenka {

// The chain page's payouts: ChainBallsSeries, one flat palette bar per class of net balls a first
// hit brought with its chain ("0～999玉" …), the run's first hits in each.
class ChainBallsChartView : public PaletteBarChartView {
    Q_OBJECT

  public:
    explicit ChainBallsChartView(QWidget* parent = nullptr);

    // The core's classes (MachineReport::chainBalls), lowest first.
    void draw(const std::vector<ChartBar>& classes);
};

}  // namespace ruvenka

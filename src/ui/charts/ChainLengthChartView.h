#pragma once

#include <span>
#include <vector>

#include "analysis/charts/ChartBar.h"
#include "charts/PaletteBarChartView.h"

namespace ruvenka {

// The chain page's lengths: ChainLengthSeries, one 3D palette bar per chain length ("1連" …
// "20連以上") with the run's chains of that length, and TheoryChainLengthSeries, the count theory
// expects for the same first hits, dashed over them.
class ChainLengthChartView : public PaletteBarChartView {
    Q_OBJECT

  public:
    explicit ChainLengthChartView(QWidget* parent = nullptr);

    // The core's bars (MachineReport::chainLengths) and, where theory has them, the expected
    // counts of the same lengths.
    void draw(const std::vector<ChartBar>& lengths, std::span<const double> expected);
};

}  // namespace ruvenka

/*
 * Shows the payout classes of first hits as palette bars: the constructor configures
 * PaletteBarChartView for this chart, and draw passes the classes on in the order given.
 */
#include "charts/ChainBallsChartView.h"

namespace ruvenka {

ChainBallsChartView::ChainBallsChartView(QWidget* parent)
    : PaletteBarChartView(
          {.chartName = QStringLiteral("ChainBallsChart"),
           .barsName = QStringLiteral("ChainBallsSeries"),
           .lineName = QStringLiteral("ChainBallsLine"),
           .title = QStringLiteral("初当たり1回の出玉の分布　（横軸：出玉（玉）　縦軸：回数）"),
           .backgroundEnd = QColor(255, 240, 170),
           .smallest = QSize(360, 220)},
          parent) {}

void ChainBallsChartView::draw(const std::vector<ChartBar>& classes) {
    drawBars(classes, {});
}

}  // namespace ruvenka

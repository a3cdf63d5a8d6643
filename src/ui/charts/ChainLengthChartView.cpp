/*
 * Shows chain lengths as 3D palette bars with the expected counts over them; the constructor
 * configures PaletteBarChartView, and draw hands it the bars first and the theory second.
 */
#include "charts/ChainLengthChartView.h"

namespace ruvenka {

ChainLengthChartView::ChainLengthChartView(QWidget* parent)
    : PaletteBarChartView({.chartName = QStringLiteral("ChainLengthChart"),
                           .barsName = QStringLiteral("ChainLengthSeries"),
                           .lineName = QStringLiteral("ChainLengthLine"),
                           .title = QStringLiteral(
                               "連チャン数の分布　（横軸：初当たり1回の連チャン数　縦軸：回数）"),
                           .backgroundEnd = QColor(255, 200, 220),
                           .smallest = QSize(360, 220),
                           .threeD = true,
                           .theoryName = QStringLiteral("TheoryChainLengthSeries")},
                          parent) {}

void ChainLengthChartView::draw(const std::vector<ChartBar>& lengths,
                                std::span<const double> expected) {
    drawBars(lengths, {});
    // Without expected counts showTheoryValues is not called at all. The counts belong to the bars
    // by position, so both lists need the same order.
    if (!expected.empty()) {
        showTheoryValues(expected, {});
    }
}

}  // namespace ruvenka

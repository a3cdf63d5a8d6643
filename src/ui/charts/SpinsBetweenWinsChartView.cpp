/*
 * Sets up the shared palette bar chart for the spins between wins, with 3D bars, a cumulative line
 * and a theory series for each, and passes the computed values on to the base class.
 */
#include "charts/SpinsBetweenWinsChartView.h"

namespace ruvenka {

SpinsBetweenWinsChartView::SpinsBetweenWinsChartView(QWidget* parent)
    : PaletteBarChartView(
          {.chartName = QStringLiteral("Chart1"),
           .barsName = QStringLiteral("Series2"),
           .lineName = QStringLiteral("Series3"),
           .title = QStringLiteral("当選間回転数　（横軸：当選回転数　縦軸：該当回数）"),
           .backgroundEnd = QColor(128, 255, 255),
           .smallest = QSize(300, 220),
           .threeD = true,
           .lineShown = true,
           .theoryName = QStringLiteral("TheorySeries1"),
           .theoryLineName = QStringLiteral("TheoryCumulativeSeries1")},
          parent) {}

// Bars and line go in together, from one chart value, so they describe the same run.
void SpinsBetweenWinsChartView::draw(const SpinsBetweenWinsChart& chart) {
    drawBars(chart.bars, chart.line);
}

void SpinsBetweenWinsChartView::showTheory(std::span<const double> counts,
                                           std::span<const double> percents) {
    showTheoryValues(counts, percents);
}

}  // namespace ruvenka

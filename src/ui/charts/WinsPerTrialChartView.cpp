/*
 * Sets up the shared palette bar chart for the wins in one trial, with bars and expected bars but
 * no cumulative figures.
 */
#include "charts/WinsPerTrialChartView.h"

namespace ruvenka {

WinsPerTrialChartView::WinsPerTrialChartView(QWidget* parent)
    : PaletteBarChartView(
          {.chartName = QStringLiteral("Chart3"),
           .barsName = QStringLiteral("BarSeries1"),
           .lineName = QStringLiteral("FastLineSeries1"),
           .title = QStringLiteral("一試行における当選回数　（横軸：当選回数　縦軸：該当試行数）"),
           .backgroundEnd = QColor(176, 255, 176),
           .smallest = QSize(260, 220),
           .theoryName = QStringLiteral("TheorySeries3")},
          parent) {}

// The empty second argument leaves the line without points; showTheory() likewise passes no
// percentages.
void WinsPerTrialChartView::draw(const WinsPerTrialChart& chart) {
    drawBars(chart.bars, {});
}

void WinsPerTrialChartView::showTheory(std::span<const double> counts) {
    showTheoryValues(counts, {});
}

}  // namespace ruvenka

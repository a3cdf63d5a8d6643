#include "charts/WinsPerTrialChartView.h"

namespace ruvenka {

WinsPerTrialChartView::WinsPerTrialChartView(QWidget* parent)
    : PaletteBarChartView(
          {QStringLiteral("Chart3"), QStringLiteral("BarSeries1"),
           QStringLiteral("FastLineSeries1"),
           QStringLiteral("一試行における当選回数　（横軸：当選回数　縦軸：該当試行数）"),
           QColor(176, 255, 176), QSize(260, 220), false, false, QStringLiteral("TheorySeries3"),
           QString()},
          parent) {}

void WinsPerTrialChartView::draw(const WinsPerTrialChart& chart) {
    drawBars(chart.bars, {});
}

void WinsPerTrialChartView::showTheory(std::span<const double> counts) {
    showTheoryValues(counts, {});
}

}  // namespace ruvenka

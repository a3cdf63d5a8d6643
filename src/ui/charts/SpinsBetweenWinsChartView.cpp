#include "charts/SpinsBetweenWinsChartView.h"

namespace ruvenka {

SpinsBetweenWinsChartView::SpinsBetweenWinsChartView(QWidget* parent)
    : PaletteBarChartView(
          {QStringLiteral("Chart1"), QStringLiteral("Series2"), QStringLiteral("Series3"),
           QStringLiteral("当選間回転数　（横軸：当選回転数　縦軸：該当回数）"),
           QColor(128, 255, 255), QSize(300, 220), true, true, QStringLiteral("TheorySeries1"),
           QStringLiteral("TheoryCumulativeSeries1")},
          parent) {}

void SpinsBetweenWinsChartView::draw(const SpinsBetweenWinsChart& chart) {
    drawBars(chart.bars, chart.line);
}

void SpinsBetweenWinsChartView::showTheory(std::span<const double> counts,
                                           std::span<const double> percents) {
    showTheoryValues(counts, percents);
}

}  // namespace ruvenka

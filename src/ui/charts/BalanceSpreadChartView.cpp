/*
 * Shows the classes of the daily balance as palette bars: the constructor gives
 * PaletteBarChartView the names, title, colour and smallest size, and draw passes the classes on
 * unchanged.
 */
#include "charts/BalanceSpreadChartView.h"

namespace ruvenka {

BalanceSpreadChartView::BalanceSpreadChartView(QWidget* parent)
    : PaletteBarChartView(
          {.chartName = QStringLiteral("BalanceSpreadChart"),
           .barsName = QStringLiteral("BalanceSpreadSeries"),
           .lineName = QStringLiteral("BalanceSpreadLine"),
           .title = QStringLiteral("1日の収支の分布　（横軸：収支（円）　縦軸：日数）"),
           .backgroundEnd = QColor(255, 228, 181),
           .smallest = QSize(300, 190)},
          parent) {}

void BalanceSpreadChartView::draw(const std::vector<ChartBar>& classes) {
    drawBars(classes, {});
}

}  // namespace ruvenka

#include "charts/BalanceSpreadChartView.h"

namespace ruvenka {

BalanceSpreadChartView::BalanceSpreadChartView(QWidget* parent)
    : PaletteBarChartView(
          [] {
              Look look;
              look.chartName = QStringLiteral("BalanceSpreadChart");
              look.barsName = QStringLiteral("BalanceSpreadSeries");
              look.lineName = QStringLiteral("BalanceSpreadLine");
              look.title = QStringLiteral("1日の収支の分布　（横軸：収支（円）　縦軸：日数）");
              look.backgroundEnd = QColor(255, 228, 181);
              look.smallest = QSize(300, 190);
              return look;
          }(),
          parent) {}

void BalanceSpreadChartView::draw(const std::vector<ChartBar>& classes) {
    drawBars(classes, {});
}

}  // namespace ruvenka

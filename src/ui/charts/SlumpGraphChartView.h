#pragma once

#include <vector>

#include "analysis/money/BalanceAnalysis.h"
#include "charts/ResultChartView.h"

class QLineSeries;
class QValueAxis;

namespace ruvenka {

// The slump graph of the money page: SlumpSeries, the cumulative balance day by day;
// ExpectedSeries, the expected cumulative balance, dashed; ZeroSeries, the zero line. The view
// keeps the whole series and draws it decimated to its plot area's width in pixels (slumpLine),
// again whenever that width changes, so that 100,000 days draw as fast as a few hundred and look
// the same.
class SlumpGraphChartView : public ResultChartView {
    Q_OBJECT

  public:
    explicit SlumpGraphChartView(QWidget* parent = nullptr);

    // `cumulative`: the balance after each day, day 0 first; `expected`: the expected line.
    void draw(std::vector<double> cumulative, const std::vector<SlumpPoint>& expected);

  private:
    void placeOverlays() override;
    void drawEmpty() override;
    // The slump line for the plot area's current width.
    void fillSlumpLine();

    QLineSeries* slump_;
    QLineSeries* expected_;
    QLineSeries* zero_;
    QValueAxis* days_;
    QValueAxis* yen_;
    AxisLabels dayLabels_;
    AxisLabels yenLabels_;

    std::vector<double> cumulative_;
    // The plot area's width the slump line was decimated for.
    int columns_ = 0;
};

}  // namespace ruvenka

/*
 * Draws a run's balance day by day over an expected line and a zero line. draw() keeps the whole
 * balance, fits the axes and margins, fills the two other lines, then calls placeOverlays(), which
 * has fillSlumpLine() thin the balance before the axis labels are placed. The order matters: label
 * sizes set the margins, the margins set the plot area, and its width decides how finely the
 * balance is drawn.
 */
#include "charts/SlumpGraphChartView.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace ruvenka {

// dayLabels_ and yenLabels_ take the axes by reference, so the class must declare days_ and yen_
// before them: members are initialized in declaration order, whatever the order of this list.
SlumpGraphChartView::SlumpGraphChartView(QWidget* parent)
    : ResultChartView(
          QStringLiteral("SlumpGraphChart"),
          QStringLiteral("スランプグラフ　（横軸：日数　縦軸：収支累計（円）　点線：理論値）"),
          QColor(200, 225, 255), QSize(300, 190), parent),
      slump_(new QLineSeries),
      expected_(new QLineSeries),
      zero_(new QLineSeries),
      days_(new QValueAxis),
      yen_(new QValueAxis),
      dayLabels_(*chart(), *days_, Qt::AlignBottom),
      yenLabels_(*chart(), *yen_, Qt::AlignLeft) {
    slump_->setObjectName(QStringLiteral("SlumpSeries"));
    expected_->setObjectName(QStringLiteral("ExpectedSeries"));
    zero_->setObjectName(QStringLiteral("ZeroSeries"));
    // The zero line first, under the others; the run's line over the expectation.
    for (QLineSeries* series : {zero_, expected_, slump_}) {
        addSeries(series);
    }
    zero_->setPen(QPen(QColor(96, 96, 96), 1));
    expected_->setPen(QPen(QColor(0, 120, 0), 1.5, Qt::DashLine));
    slump_->setPen(QPen(QColor(210, 0, 0), 1.5));

    addAxis(days_, Qt::AlignBottom);
    addAxis(yen_, Qt::AlignLeft);
    yen_->setGridLineVisible(true);
    yen_->setGridLinePen(QPen(QColor(210, 210, 210), 0));
    for (QLineSeries* series : {zero_, expected_, slump_}) {
        series->attachAxis(days_);
        series->attachAxis(yen_);
    }
    chart()->setPlotAreaBackgroundVisible(true);
    chart()->setPlotAreaBackgroundBrush(Qt::white);
    chart()->setPlotAreaBackgroundPen(QPen(Qt::gray, 0));
    followPlotArea();
    clear();
}

void SlumpGraphChartView::drawEmpty() {
    draw({}, {});
}

void SlumpGraphChartView::draw(std::vector<double> cumulative,
                               const std::vector<SlumpPoint>& expected) {
    markDrawn();
    cumulative_ = std::move(cumulative);
    // Both bounds start at 0, so zero is part of the range handed to roundRange: balances from
    // 2000 to 9000 give 0 to 9000.
    double lowest = 0;
    double highest = 0;
    if (!cumulative_.empty()) {
        const auto [low, high] = std::minmax_element(cumulative_.begin(), cumulative_.end());
        lowest = std::min(lowest, *low);
        highest = std::max(highest, *high);
    }
    QList<QPointF> expectedPoints;
    for (const SlumpPoint& point : expected) {
        expectedPoints.append(QPointF(point.day, point.yen));
        lowest = std::min(lowest, point.yen);
        highest = std::max(highest, point.yen);
    }
    // Day 0 comes first, so 100 balances end at day 99. Casting before subtracting makes an empty
    // run -1, not a wrapped unsigned value, and the minimum of 1 keeps the day range from having
    // no length.
    const double lastDay = std::max<double>(static_cast<double>(cumulative_.size()) - 1, 1);
    const AxisRange yen = roundRange(lowest, highest);
    const AxisRange days = roundRange(0, lastDay);

    // The view draws the axes' labels, so the chart keeps their room free: the yen on the left,
    // the days below.
    const QSizeF yenLabel = yenLabels_.setRange(yen.bottom, yen.top, yen.step);
    const QSizeF dayLabel = dayLabels_.setRange(0, days.top, days.step);
    setChartMargins(
        QMargins(chartMargin + static_cast<int>(std::ceil(yenLabel.width() + labelGap)),
                 chartMargin, chartMargin + static_cast<int>(std::ceil(dayLabel.width() / 2)),
                 chartMargin + static_cast<int>(std::ceil(dayLabel.height() + labelGap))));
    expected_->replace(expectedPoints);
    zero_->replace(cumulative_.empty() ? QList<QPointF>{} : QList<QPointF>{{0, 0}, {days.top, 0}});
    // Applies the new margins now; otherwise placeOverlays() could read the plot area of the
    // former layout.
    chart()->layout()->activate();
    // fillSlumpLine() asks for at least 1 column, so 0 matches no width and forces a refill with
    // the new balance even at an unchanged width.
    columns_ = 0;
    placeOverlays();
}

void SlumpGraphChartView::fillSlumpLine() {
    const int columns = std::max(static_cast<int>(std::ceil(chart()->plotArea().width())), 1);
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    QList<QPointF> points;
    for (const SlumpPoint& point : slumpLine(cumulative_, columns)) {
        points.append(QPointF(point.day, point.yen));
    }
    slump_->replace(points);
}

void SlumpGraphChartView::placeOverlays() {
    const QRectF plot = chart()->plotArea();
    // Returning before fillSlumpLine() leaves columns_ as it was, so a line still waiting to be
    // filled is filled by the next call that finds room.
    if (plot.width() <= 0 || plot.height() <= 0) {
        return;
    }
    fillSlumpLine();
    const QRectF bounds(QPointF(0, 0), size());
    yenLabels_.place(plot, bounds);
    dayLabels_.place(plot, bounds);
}

}  // namespace ruvenka

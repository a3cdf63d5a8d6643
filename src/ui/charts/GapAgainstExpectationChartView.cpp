#include "charts/GapAgainstExpectationChartView.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <cmath>

namespace ruvenka {

GapAgainstExpectationChartView::GapAgainstExpectationChartView(QWidget* parent)
    : ResultChartView(QStringLiteral("Chart2"), QStringLiteral("当選確率に対して○倍で当選した割合"),
                      QColor(255, 255, 128), QSize(272, 255), parent),
      series4_(new QHorizontalBarSeries),
      categories_(new QBarCategoryAxis),
      counts_(new QValueAxis),
      marks_(chart(), QStringLiteral("Series4")),
      labels_(chart(), chartLabelOwner),
      countLabels_(*chart(), *counts_, Qt::AlignBottom) {
    series4_->setObjectName(QStringLiteral("Series4"));
    series4_->setBarWidth(0.7);
    addSeries(series4_);
    addAxis(counts_, Qt::AlignBottom);
    counts_->setGridLineVisible(true);
    addAxis(categories_, Qt::AlignLeft);
    categories_->setLabelsVisible(false);
    series4_->attachAxis(counts_);
    series4_->attachAxis(categories_);
    chart()->setPlotAreaBackgroundVisible(true);
    chart()->setPlotAreaBackgroundBrush(Qt::white);
    chart()->setPlotAreaBackgroundPen(QPen(Qt::gray, 0));
    // The panel behind the chart.
    setBackgroundBrush(QColor(253, 254, 203));
    followPlotArea();
}

void GapAgainstExpectationChartView::clear() {
    drawBars({});
}

void GapAgainstExpectationChartView::draw(const GapAgainstExpectationChart& chart) {
    drawBars(chart.bars);
}

void GapAgainstExpectationChartView::drawBars(std::span<const ChartBar> bars) {
    shownBars_ = measuredBars(bars);
    // The category axis ignores setReverse(): the bars go in bottom first.
    const std::vector<ChartBar> bottomUp(bars.rbegin(), bars.rend());

    series4_->clear();
    categories_->clear();
    categories_->append(categoryTexts(bottomUp));
    // The view draws the labels, so the chart keeps their room free: the categories' on the left,
    // the counts' below.
    const qreal lineHeight = textMetrics_.leading() + textMetrics_.height();
    setChartMargins(QMargins(
        static_cast<int>(std::ceil(shownBars_.widestLabel + labelGap)) + chartMargin, chartMargin,
        chartMargin, static_cast<int>(std::ceil(lineHeight + labelGap)) + chartMargin));
    chart()->layout()->activate();
    std::vector<qreal> markRoom;
    for (const Text& mark : shownBars_.marks) {
        markRoom.push_back(2 * markGap + mark.size.width() + textClearance);
    }
    const CountRange range =
        countRange(shownBars_.values, markRoom, chart()->plotArea().width(), 1.35);
    countLabels_.setRange(range.top, range.step);
    if (!bottomUp.empty()) {
        auto* set = new QBarSet(QString());
        for (const ChartBar& bar : bottomUp) {
            set->append(static_cast<qreal>(bar.value));
        }
        const QColor brown(128, 64, 0);
        set->setBrush(barGradient(brown, Qt::Vertical));
        set->setPen(QPen(brown.darker(130), 0));
        series4_->append(set);
    }
    placeOverlays();
}

void GapAgainstExpectationChartView::placeOverlays() {
    marks_.begin();
    labels_.begin();
    const QRectF plot = chart()->plotArea();
    const int count = static_cast<int>(shownBars_.values.size());
    if (plot.width() > 0 && plot.height() > 0) {
        countLabels_.place(plot, QRectF(QPointF(0, 0), size()));
    }
    if (count > 0 && plot.width() > 0 && plot.height() > 0) {
        const QRectF inner =
            plot.adjusted(textClearance, textClearance, -textClearance, -textClearance);
        TextOccupancy taken;
        for (int k = 0; k < count; ++k) {
            const Text& mark = shownBars_.marks[static_cast<std::size_t>(k)];
            const QPointF end = chart()->mapToPosition(
                QPointF(shownBars_.values[static_cast<std::size_t>(k)], count - 1 - k), series4_);
            const QRectF rect(QPointF(end.x() + markGap * 2, end.y() - mark.size.height() / 2),
                              mark.size);
            // Without room beside its bar, a mark would stand on the bar or on the frame.
            if (inner.contains(rect) && taken.tryTake(rect)) {
                marks_.place(mark.text, rect.topLeft());
            }
        }
        const qreal slot = plot.height() / count;
        std::vector<LabelSpan> spans;
        for (int k = 0; k < count; ++k) {
            const qreal centre = plot.top() + (k + 0.5) * slot;
            const qreal half = shownBars_.labels[static_cast<std::size_t>(k)].size.height() / 2;
            spans.push_back({centre - half, centre + half});
        }
        for (const int k : thinnedLabels(spans, textClearance)) {
            const Text& label = shownBars_.labels[static_cast<std::size_t>(k)];
            labels_.place(label.text, QPointF(plot.left() - labelGap - label.size.width(),
                                              spans[static_cast<std::size_t>(k)].start));
        }
    }
    marks_.end();
    labels_.end();
}

}  // namespace ruvenka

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
                      QColor(255, 255, 128), parent),
      series4_(new QHorizontalBarSeries),
      categories_(new QBarCategoryAxis),
      counts_(new QValueAxis),
      marks_(chart(), QStringLiteral("Series4")),
      labels_(chart(), chartLabelOwner) {
    series4_->setObjectName(QStringLiteral("Series4"));
    series4_->setBarWidth(0.7);
    addSeries(series4_);
    addAxis(counts_, Qt::AlignBottom);
    counts_->setGridLineVisible(true);
    counts_->setLabelFormat(QStringLiteral("%.0f"));
    // The narrow chart would cut its last count ("1,000") to "1,..."; the margin has room for it.
    counts_->setTruncateLabels(false);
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
    setCountRange(*counts_, shownBars_.maxValue, 1.35);
    chart()->setMargins(
        QMargins(static_cast<int>(std::ceil(shownBars_.widestLabel + labelGap)) + chartMargin,
                 chartMargin, chartMargin, chartMargin));
    chart()->layout()->activate();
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
    if (count > 0 && plot.width() > 0 && plot.height() > 0) {
        TextOccupancy taken;
        for (int k = 0; k < count; ++k) {
            const Text& mark = shownBars_.marks[static_cast<std::size_t>(k)];
            const QPointF end = chart()->mapToPosition(
                QPointF(shownBars_.values[static_cast<std::size_t>(k)], count - 1 - k), series4_);
            QRectF rect(QPointF(end.x() + markGap * 2, end.y() - mark.size.height() / 2),
                        mark.size);
            keepWithin(rect, plot.left(), plot.right());
            if (taken.tryTake(rect)) {
                marks_.place(mark.text, rect.topLeft());
            }
        }
        const qreal slot = plot.height() / count;
        for (const int k : spacedIndices(count, slot, textMetrics_.height())) {
            const Text& label = shownBars_.labels[static_cast<std::size_t>(k)];
            const qreal centre = chart()->mapToPosition(QPointF(0, count - 1 - k), series4_).y();
            labels_.place(label.text, QPointF(plot.left() - labelGap - label.size.width(),
                                              centre - label.size.height() / 2));
        }
    }
    marks_.end();
    labels_.end();
}

}  // namespace ruvenka

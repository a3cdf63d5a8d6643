/*
 * Draws horizontal bars with a text mark beyond each end, category labels on the left and, on
 * request, dashes at expected shares. drawBars() measures the texts, reserves their margins,
 * settles the layout, fits the count axis and fills the series; placeOverlays() then positions
 * everything in pixels. showTheory() and hideTheory() change only theoryCounts_, then refit the
 * axis and place again, so the bars must be drawn first. shownBars_ runs top to bottom while the
 * series runs bottom to top, so bar k sits at category count - 1 - k.
 */
#include "charts/GapAgainstExpectationChartView.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsPathItem>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <cmath>

#include "charts/PaletteBars.h"

namespace ruvenka {

namespace {

// The expected shares' marks: dashes across the bars, a little longer than the bars are thick.
constexpr qreal theoryDashWidth = 2;
constexpr qreal theoryDashOverhang = 3;

}  // namespace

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
    // Made after the bars at their z: drawn over them, the dashes over a light halo that keeps
    // them apart from the dark bars.
    const qreal seriesZ = addSeries(series4_);
    theoryHalo_ = new QGraphicsPathItem(chart());
    // Two pixels wider than the dashes, the halo shows one light pixel on either side of them, and
    // it fills their gaps as its line is solid.
    theoryHalo_->setPen(
        QPen(QColor(255, 255, 255, 230), theoryDashWidth + 2, Qt::SolidLine, Qt::FlatCap));
    theoryMarks_ = new QGraphicsPathItem(chart());
    theoryMarks_->setData(chartTextOwnerKey, QStringLiteral("TheoryMarks2"));
    QPen dash(theoryColour, theoryDashWidth, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths: at a width of 2 this gives 4 pixels drawn and 2 left out.
    dash.setDashPattern({2, 1});
    theoryMarks_->setPen(dash);
    // At equal z, siblings stack in the order they were made, so the halo has to be created before
    // the dashes.
    for (QGraphicsPathItem* item : {theoryHalo_, theoryMarks_}) {
        item->setZValue(seriesZ);
    }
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

void GapAgainstExpectationChartView::drawEmpty() {
    drawBars({});
}

void GapAgainstExpectationChartView::draw(const GapAgainstExpectationChart& chart) {
    drawBars(chart.bars);
}

void GapAgainstExpectationChartView::showTheory(std::span<const double> shares) {
    markDrawn();
    double total = 0;
    for (const double value : shownBars_.values) {
        total += value;
    }
    theoryCounts_.clear();
    for (const double share : shares) {
        theoryCounts_.push_back(share / 100 * total);
    }
    fitCountAxis();
    placeOverlays();
}

void GapAgainstExpectationChartView::hideTheory() {
    if (!theoryCounts_.empty()) {
        theoryCounts_.clear();
        fitCountAxis();
        placeOverlays();
    }
}

void GapAgainstExpectationChartView::drawBars(std::span<const ChartBar> bars) {
    markDrawn();
    shownBars_ = measuredBars(bars);
    // Expected shares belong to the bars they were shown over.
    theoryCounts_.clear();
    // The category axis ignores setReverse(): the bars go in bottom first.
    const std::vector<ChartBar> bottomUp(bars.rbegin(), bars.rend());

    series4_->clear();
    // The axis refuses repeated categories, so the old texts must go before the same ones are
    // appended again.
    categories_->clear();
    categories_->append(categoryTexts(bottomUp));
    // The view draws the labels, so the chart keeps their room free: the categories' on the left,
    // the counts' below.
    const qreal lineHeight = textMetrics_.leading() + textMetrics_.height();
    setChartMargins(QMargins(
        static_cast<int>(std::ceil(shownBars_.widestLabel + labelGap)) + chartMargin, chartMargin,
        chartMargin, static_cast<int>(std::ceil(lineHeight + labelGap)) + chartMargin));
    // fitCountAxis() reads the plot area's width, which is right only after the new margins have
    // been laid out.
    chart()->layout()->activate();
    fitCountAxis();
    if (!bottomUp.empty()) {
        auto* set = new QBarSet(QString());
        for (const ChartBar& bar : bottomUp) {
            set->append(static_cast<qreal>(bar.value));
        }
        const QColor brown(128, 64, 0);
        set->setBrush(barGradient(brown, Qt::Vertical));
        set->setPen(QPen(brown.darker(130), 0));
        // The series takes ownership of the set, and the clear() of the next draw deletes it.
        series4_->append(set);
    }
    placeOverlays();
}

// Gives countRange() the value each row reaches and the pixels its mark needs beyond that. The
// room repeats the offsets of markLeft() plus the mark's width and the clearance placeOverlays()
// keeps to the frame, so a change to one of these belongs in all of them.
void GapAgainstExpectationChartView::fitCountAxis() {
    std::vector<double> values = shownBars_.values;
    std::vector<qreal> markRoom;
    for (std::size_t k = 0; k < values.size(); ++k) {
        qreal room = 2 * markGap + shownBars_.marks[k].size.width() + textClearance;
        // A mark stands beyond the bar's expected share where that is further out.
        if (k < theoryCounts_.size()) {
            values[k] = std::max(values[k], theoryCounts_[k]);
            room += theoryDashWidth / 2;
        }
        markRoom.push_back(room);
    }
    const CountRange range = countRange(values, markRoom, chart()->plotArea().width(), 1.35);
    countLabels_.setRange(range.top, range.step);
}

// The mark starts from the further of bar end and expected share: with a bar of 30 and a share of
// 45 it stands beyond 45, past half the dash's width; with a share of 20 it stands beyond the bar.
qreal GapAgainstExpectationChartView::markLeft(int k, int count) const {
    const auto index = static_cast<std::size_t>(k);
    double reach = shownBars_.values[index];
    qreal beyond = 0;
    if (index < theoryCounts_.size() && theoryCounts_[index] >= reach) {
        reach = theoryCounts_[index];
        beyond = theoryDashWidth / 2;
    }
    return chart()->mapToPosition(QPointF(reach, count - 1 - k), series4_).x() + beyond +
           markGap * 2;
}

void GapAgainstExpectationChartView::placeOverlays() {
    // Both layers are begun and ended on every path, so with no bars or no plot area the texts of
    // the previous pass are hidden.
    marks_.begin();
    labels_.begin();
    const QRectF plot = chart()->plotArea();
    const int count = static_cast<int>(shownBars_.values.size());
    if (plot.width() > 0 && plot.height() > 0) {
        countLabels_.place(plot, QRectF(QPointF(0, 0), size()));
    }
    QPainterPath dashes;
    bool captionPlaced = false;
    if (count > 0 && plot.width() > 0 && plot.height() > 0) {
        const QRectF inner =
            plot.adjusted(textClearance, textClearance, -textClearance, -textClearance);
        TextOccupancy taken;
        for (int k = 0; k < count; ++k) {
            const Text& mark = shownBars_.marks[static_cast<std::size_t>(k)];
            const QPointF centre = chart()->mapToPosition(QPointF(0, count - 1 - k), series4_);
            const QRectF rect(QPointF(markLeft(k, count), centre.y() - mark.size.height() / 2),
                              mark.size);
            // Without room beside its bar, a mark would stand on the bar or on the frame.
            if (inner.contains(rect) && taken.tryTake(rect)) {
                marks_.place(mark.text, rect.topLeft());
            }
        }
        const qreal slot = plot.height() / count;
        std::vector<LabelSpan> spans;
        for (int k = 0; k < count; ++k) {
            // Rows are counted from the top here, without the chart's mapping: a plot 240 pixels
            // high with 12 bars has slots of 20, and the first centre lies 10 below the top. The
            // spans thus come in the rising order thinnedLabels() needs.
            const qreal centre = plot.top() + (k + 0.5) * slot;
            const qreal half = shownBars_.labels[static_cast<std::size_t>(k)].size.height() / 2;
            spans.push_back({centre - half, centre + half});
        }
        for (const int k : thinnedLabels(spans, textClearance)) {
            const Text& label = shownBars_.labels[static_cast<std::size_t>(k)];
            labels_.place(label.text, QPointF(plot.left() - labelGap - label.size.width(),
                                              spans[static_cast<std::size_t>(k)].start));
        }
        if (!theoryCounts_.empty()) {
            // Runs after the marks are placed, so that taken already holds their rectangles when
            // the caption is placed.
            placeTheory(dashes, taken, slot);
            captionPlaced = true;
        }
    }
    // Set even when the path is empty, which wipes the dashes of an earlier pass.
    theoryHalo_->setPath(dashes);
    theoryMarks_->setPath(dashes);
    if (!captionPlaced) {
        hideTheoryCaption();
    }
    marks_.end();
    labels_.end();
}

// Adds one dash per expected share to the path and collects the rectangles of bars and dashes for
// the caption's placement. With a slot of 20 and a bar width of 0.7, half is 7 and a dash reaches
// 10 either way, the full height of the slot.
void GapAgainstExpectationChartView::placeTheory(QPainterPath& dashes, TextOccupancy& taken,
                                                 qreal slot) {
    const int count = static_cast<int>(shownBars_.values.size());
    const qreal half = slot * series4_->barWidth() / 2;
    std::vector<QRectF> solids;
    for (int k = 0; k < count; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const QPointF end =
            chart()->mapToPosition(QPointF(shownBars_.values[index], count - 1 - k), series4_);
        const QPointF base = chart()->mapToPosition(QPointF(0, count - 1 - k), series4_);
        solids.push_back(
            QRectF(QPointF(base.x(), end.y() - half), QPointF(end.x(), end.y() + half)));
        // There may be fewer shares than bars; a bar without one adds only its own rectangle.
        if (index < theoryCounts_.size()) {
            const qreal x =
                chart()->mapToPosition(QPointF(theoryCounts_[index], count - 1 - k), series4_).x();
            const qreal reach = half + theoryDashOverhang;
            dashes.moveTo(x, end.y() - reach);
            dashes.lineTo(x, end.y() + reach);
            solids.push_back(QRectF(QPointF(x - theoryDashWidth / 2, end.y() - reach),
                                    QPointF(x + theoryDashWidth / 2, end.y() + reach)));
        }
    }
    placeTheoryCaption(taken, solids, {});
}

}  // namespace ruvenka

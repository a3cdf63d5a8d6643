#include "charts/PaletteBarChartView.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace ruvenka {

namespace {

QList<QPointF> pointsOf(std::span<const double> values) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        points.append(QPointF(static_cast<qreal>(i), values[i]));
    }
    return points;
}

}  // namespace

PaletteBarChartView::PaletteBarChartView(const Look& look, QWidget* parent)
    : ResultChartView(look.chartName, look.title, look.backgroundEnd, look.smallest, parent),
      bars_(new QStackedBarSeries),
      line_(new QLineSeries),
      theory_(new QLineSeries),
      categories_(new QBarCategoryAxis),
      counts_(new QValueAxis),
      percents_(new QValueAxis),
      barMarks_(chart(), look.barsName),
      lineMarks_(chart(), look.lineName, QPen(QColor(0, 128, 0), 0)),
      labels_(chart(), chartLabelOwner),
      countLabels_(*chart(), *counts_, Qt::AlignLeft) {
    bars_->setObjectName(look.barsName);
    line_->setObjectName(look.lineName);
    bars_->setBarWidth(0.6);
    const qreal seriesZ = addSeries(bars_);
    if (look.threeD) {
        // Made between the two series: above the bars, below the line.
        faces_ = std::make_unique<BarFaces>(chart(), seriesZ);
    }
    addSeries(line_);
    line_->setPen(QPen(QColor(0, 128, 0), 2));
    line_->setVisible(look.lineShown);
    // Over the bars and the line, where the run's values are compared with them.
    theory_->setObjectName(look.theoryName);
    addSeries(theory_);
    theory_->setPen(QPen(theoryColour, 1.5, Qt::DashLine));
    theory_->setBrush(theoryColour);
    theory_->setMarkerSize(theoryMarkerSize);
    theory_->setVisible(false);
    if (look.lineShown) {
        theoryLine_ = new QLineSeries;
        theoryLine_->setObjectName(look.theoryLineName);
        addSeries(theoryLine_);
        theoryLine_->setPen(QPen(theoryColour, 1, Qt::DashLine));
        theoryLine_->setVisible(false);
    }

    addAxis(categories_, Qt::AlignBottom);
    categories_->setLabelsVisible(false);
    addAxis(counts_, Qt::AlignLeft);
    // The axis line carries the ticks; the plot area's frame stands in for it.
    counts_->setLineVisible(false);
    addAxis(percents_, Qt::AlignRight);
    percents_->setVisible(look.lineShown);
    int rightMargin = chartMargin;
    if (look.lineShown) {
        percentLabels_.emplace(*chart(), *percents_, Qt::AlignRight, QStringLiteral("%"));
        rightMargin +=
            static_cast<int>(std::ceil(percentLabels_->setRange(100, 20).width() + labelGap));
    }
    setChartMargins(QMargins(chartMargin, chartMargin, rightMargin, chartMargin));
    bars_->attachAxis(categories_);
    bars_->attachAxis(counts_);
    line_->attachAxis(categories_);
    line_->attachAxis(percents_);
    theory_->attachAxis(categories_);
    theory_->attachAxis(counts_);
    if (theoryLine_) {
        theoryLine_->attachAxis(categories_);
        theoryLine_->attachAxis(percents_);
    }

    // A transparent back wall, framed.
    chart()->setPlotAreaBackgroundVisible(true);
    chart()->setPlotAreaBackgroundBrush(Qt::NoBrush);
    chart()->setPlotAreaBackgroundPen(QPen(Qt::gray, 0));
    followPlotArea();
}

void PaletteBarChartView::drawEmpty() {
    drawBars({}, {});
}

void PaletteBarChartView::hideTheory() {
    if (theory_->isVisible()) {
        dropTheory();
        fitAxes();
        placeOverlays();
    }
}

void PaletteBarChartView::dropTheory() {
    theoryCounts_.clear();
    for (QLineSeries* series : {theory_, theoryLine_}) {
        if (series) {
            series->clear();
            series->setVisible(false);
        }
    }
}

void PaletteBarChartView::showTheoryValues(std::span<const double> counts,
                                           std::span<const double> percents) {
    markDrawn();
    theoryCounts_.assign(counts.begin(), counts.end());
    theory_->replace(pointsOf(counts));
    theory_->setVisible(true);
    if (theoryLine_) {
        theoryLine_->replace(pointsOf(percents));
        theoryLine_->setVisible(true);
    }
    fitAxes();
    placeOverlays();
}

void PaletteBarChartView::drawBars(const std::vector<ChartBar>& bars,
                                   const std::vector<CumulativePoint>& line) {
    markDrawn();
    shownBars_ = measuredBars(bars);
    // Expected values belong to the bars they were shown over.
    dropTheory();
    lineValues_.clear();
    lineMarkTexts_.clear();
    QList<QPointF> points;
    for (const CumulativePoint& point : line) {
        points.append(QPointF(static_cast<qreal>(lineValues_.size()), point.value));
        lineValues_.push_back(point.value);
        lineMarkTexts_.push_back(measured(QString::fromStdString(point.mark)));
    }

    bars_->clear();
    categories_->clear();
    categories_->append(categoryTexts(bars));
    line_->replace(points);
    fitAxes();
    fillPaletteBars(*bars_, bars);
    placeOverlays();
}

void PaletteBarChartView::fitAxes() {
    int labelLines = 1;
    for (const Text& label : shownBars_.labels) {
        labelLines = std::max(labelLines, static_cast<int>(label.text.count('\n')) + 1);
    }
    // The view draws the labels, so the chart keeps their room free: first below the plot area,
    // which settles its height and with it the count axis, whose labels then settle the room on
    // the left.
    QMargins margins = chart()->margins();
    const qreal lineHeight = textMetrics_.leading() + textMetrics_.height();
    margins.setBottom(static_cast<int>(std::ceil(labelLines * lineHeight + labelGap)));
    setChartMargins(margins);
    chart()->layout()->activate();
    const QRectF plot = chart()->plotArea();
    const qreal depth = faceDepth(
        plot.width() / static_cast<qreal>(std::max<std::size_t>(shownBars_.values.size(), 1)));
    std::vector<double> values = shownBars_.values;
    std::vector<qreal> markRoom;
    for (std::size_t i = 0; i < values.size(); ++i) {
        qreal room = depth + markGap + shownBars_.marks[i].size.height() + textClearance;
        // A mark stands above its bar's expected count where that is higher.
        if (i < theoryCounts_.size()) {
            values[i] = std::max(values[i], theoryCounts_[i]);
            room += theoryMarkerSize / 2;
        }
        markRoom.push_back(room);
    }
    const CountRange range = countRange(values, markRoom, plot.height(), faces_ ? 1.25 : 1.15);
    const QSizeF countLabel = countLabels_.setRange(range.top, range.step);
    margins.setLeft(chartMargin + static_cast<int>(std::ceil(countLabel.width() + labelGap)));
    setChartMargins(margins);
    // Laid out before new bars come: they are then placed once, in the final plot area.
    chart()->layout()->activate();
}

qreal PaletteBarChartView::faceDepth(qreal slot) const {
    if (!faces_) {
        return 0;
    }
    // The faces stay within the gap between bars; a depth of a pixel or two would only blur bars
    // too narrow to read.
    const qreal depth = std::min(slot * (1 - bars_->barWidth()) * 0.75, 14.0);
    return depth >= 2 ? depth : 0;
}

}  // namespace ruvenka

/*
 * Draws up to four value lines and a zero line over two value axes, each value line decimated to
 * the plot area's width. draw() keeps the whole lines, fits the axes and margins to them and
 * settles the layout before calling placeOverlays(), which loads the series through fillLines()
 * and then places the axis labels. The two share columns_, the width the series were last filled
 * for: draw() resets it so that new data is loaded even when the width has not changed.
 */
#include "charts/ComparisonChartView.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "analysis/money/BalanceAnalysis.h"
#include "widgets/WindowFont.h"

namespace ruvenka {

namespace {

// As many lines as the page compares machines.
constexpr int mostLines = 4;

}  // namespace

// The constructor indexes this list by line number, so it needs at least mostLines colours.
const QList<QColor>& ComparisonChartView::machineColours() {
    static const QList<QColor> colours{QColor(210, 0, 0), QColor(0, 80, 210), QColor(0, 145, 60),
                                       QColor(235, 130, 0)};
    return colours;
}

// The label helpers take references to the axes, so the class must go on declaring the axes ahead
// of them.
ComparisonChartView::ComparisonChartView(const QString& name, const QString& title,
                                         const QColor& backgroundEnd, bool markers, QWidget* parent)
    : ResultChartView(name, title, backgroundEnd, QSize(300, 210), parent),
      zero_(new QLineSeries),
      horizontal_(new QValueAxis),
      vertical_(new QValueAxis),
      horizontalLabels_(*chart(), *horizontal_, Qt::AlignBottom),
      verticalLabels_(*chart(), *vertical_, Qt::AlignLeft) {
    zero_->setObjectName(name + QStringLiteral("Zero"));
    zero_->setPen(QPen(QColor(96, 96, 96), 1));
    addSeries(zero_);
    addAxis(horizontal_, Qt::AlignBottom);
    addAxis(vertical_, Qt::AlignLeft);
    vertical_->setGridLineVisible(true);
    vertical_->setGridLinePen(QPen(QColor(210, 210, 210), 0));
    // attachAxis() takes effect only once both the series and the axis are in the chart, hence
    // after the adds.
    zero_->attachAxis(horizontal_);
    zero_->attachAxis(vertical_);
    for (int line = 0; line < mostLines; ++line) {
        auto* series = new QLineSeries;
        series->setObjectName(name + QStringLiteral("Series%1").arg(line + 1));
        series->setPen(QPen(machineColours()[line], 1.5));
        series->setColor(machineColours()[line]);
        series->setPointsVisible(markers);
        addSeries(series);
        series->attachAxis(horizontal_);
        series->attachAxis(vertical_);
        series_.append(series);
    }
    // Only the machines' lines are named in the legend.
    for (QLegendMarker* marker : chart()->legend()->markers(zero_)) {
        marker->setVisible(false);
    }
    chart()->legend()->setAlignment(Qt::AlignTop);
    chart()->legend()->setFont(chartTextFont());
    chart()->legend()->setLabelColor(Qt::black);
    chart()->setPlotAreaBackgroundVisible(true);
    chart()->setPlotAreaBackgroundBrush(Qt::white);
    chart()->setPlotAreaBackgroundPen(QPen(Qt::gray, 0));
    followPlotArea();
    clear();
}

void ComparisonChartView::drawEmpty() {
    draw({});
}

void ComparisonChartView::draw(std::vector<Line> lines) {
    markDrawn();
    lines_ = std::move(lines);
    // fillLines() indexes series_ by line number, so lines beyond the series made in the
    // constructor are dropped here.
    lines_.resize(std::min<std::size_t>(lines_.size(), mostLines));
    // Starting both at 0 keeps the zero line in range: values from 200 to 900 give 0 to 900 before
    // rounding.
    double lowest = 0;
    double highest = 0;
    double first = 0;
    double last = 1;
    bool any = false;
    for (const Line& line : lines_) {
        // Without values there is no minimum to dereference, and size() - 1 would wrap round. The
        // line still keeps its name and its visible series below.
        if (line.values.empty()) {
            continue;
        }
        const auto [low, high] = std::minmax_element(line.values.begin(), line.values.end());
        lowest = std::min(lowest, *low);
        highest = std::max(highest, *high);
        const double end = line.start + line.step * static_cast<double>(line.values.size() - 1);
        first = any ? std::min(first, line.start) : line.start;
        // The first line with values replaces the default range of 0 to 1 and spans at least 1: a
        // single value at 3 gives 3 to 4 instead of no width.
        last = any ? std::max(last, end) : std::max(end, line.start + 1);
        any = true;
    }
    for (int index = 0; index < series_.size(); ++index) {
        const bool shown = static_cast<std::size_t>(index) < lines_.size();
        series_[index]->setName(shown ? lines_[static_cast<std::size_t>(index)].name : QString());
        series_[index]->setVisible(shown);
    }
    chart()->legend()->setVisible(any);
    const AxisRange vertical = roundRange(lowest, highest);
    const AxisRange horizontal = roundRange(first, last);
    // The view draws the axes' labels, so the chart keeps their room free.
    const QSizeF verticalLabel =
        verticalLabels_.setRange(vertical.bottom, vertical.top, vertical.step);
    const QSizeF horizontalLabel =
        horizontalLabels_.setRange(horizontal.bottom, horizontal.top, horizontal.step);
    setChartMargins(QMargins(
        chartMargin + static_cast<int>(std::ceil(verticalLabel.width() + labelGap)), chartMargin,
        chartMargin + static_cast<int>(std::ceil(horizontalLabel.width() / 2)),
        chartMargin + static_cast<int>(std::ceil(horizontalLabel.height() + labelGap))));
    zero_->replace(any ? QList<QPointF>{{horizontal.bottom, 0}, {horizontal.top, 0}}
                       : QList<QPointF>{});
    chart()->layout()->activate();
    // fillLines() works with at least 1 column, so 0 matches no width and forces a refill.
    columns_ = 0;
    placeOverlays();
}

void ComparisonChartView::fillLines() {
    const int columns = std::max(static_cast<int>(std::ceil(chart()->plotArea().width())), 1);
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        const Line& line = lines_[index];
        QList<QPointF> points;
        for (const SlumpPoint& point : slumpLine(line.values, columns)) {
            // The day counts steps from the line's start: with start 100 and step 50, day 3 stands
            // at 250.
            points.append(QPointF(line.start + line.step * point.day, point.yen));
        }
        series_[static_cast<int>(index)]->replace(points);
    }
    // Series left without a line would otherwise keep the points of an earlier draw.
    for (auto index = static_cast<qsizetype>(lines_.size()); index < series_.size(); ++index) {
        series_[index]->clear();
    }
}

void ComparisonChartView::placeOverlays() {
    const QRectF plot = chart()->plotArea();
    // Returning before fillLines() leaves columns_ untouched, so a later pass with a real plot
    // area still loads the lines.
    if (plot.width() <= 0 || plot.height() <= 0) {
        return;
    }
    fillLines();
    const QRectF bounds(QPointF(0, 0), size());
    verticalLabels_.place(plot, bounds);
    horizontalLabels_.place(plot, bounds);
}

}  // namespace ruvenka

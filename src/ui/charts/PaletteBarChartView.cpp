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

// The diameter of the markers on the expected counts; where bars are narrower than two markers,
// the dashed line goes on without them.
constexpr qreal theoryMarkerSize = 5;

// The points of a line series in pixels.
QPolygonF drawnLine(QChart& chart, QLineSeries& series) {
    QPolygonF drawn;
    for (const QPointF& point : series.points()) {
        drawn.append(chart.mapToPosition(point, &series));
    }
    return drawn;
}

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

void PaletteBarChartView::clear() {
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

void PaletteBarChartView::placeOverlays() {
    barMarks_.begin();
    lineMarks_.begin();
    labels_.begin();
    if (faces_) {
        faces_->begin();
    }
    const QRectF plot = chart()->plotArea();
    if (plot.width() > 0 && plot.height() > 0) {
        // Beside the plot area, below the title.
        const QRectF axisBounds(QPointF(0, plot.top()), QPointF(size().width(), size().height()));
        countLabels_.place(plot, axisBounds);
        if (percentLabels_) {
            percentLabels_->place(plot, axisBounds);
        }
    }
    const bool theoryShown = theory_->isVisible();
    bool captionPlaced = false;
    if (!shownBars_.values.empty() && plot.width() > 0 && plot.height() > 0) {
        const qreal slot = plot.width() / static_cast<qreal>(shownBars_.values.size());
        outlinePaletteBars(*bars_, slot * bars_->barWidth() < outlinedBarWidth);
        theory_->setPointsVisible(slot >= 2 * theoryMarkerSize);
        TextOccupancy taken;
        std::vector<QRectF> solids;
        placeBars(taken, slot, faceDepth(slot), solids);
        if (line_->isVisible()) {
            placeLineMarks(taken, slot);
        }
        placeLabels(slot);
        captionPlaced = theoryShown;
        if (theoryShown) {
            std::vector<QPolygonF> lines;
            for (QLineSeries* series : {line_, theory_, theoryLine_}) {
                if (series && series->isVisible()) {
                    lines.push_back(drawnLine(*chart(), *series));
                }
            }
            placeTheoryCaption(taken, solids, lines);
        }
    }
    if (!captionPlaced) {
        hideTheoryCaption();
    }
    barMarks_.end();
    lineMarks_.end();
    labels_.end();
    if (faces_) {
        faces_->end();
    }
}

bool PaletteBarChartView::risesInto(const QRectF& mark, double value, qreal plotLeft,
                                    qreal slot) const {
    const auto last = static_cast<qsizetype>(shownBars_.values.size()) - 1;
    const auto first =
        std::clamp(static_cast<qsizetype>((mark.left() - plotLeft) / slot), qsizetype{0}, last);
    const auto end =
        std::clamp(static_cast<qsizetype>((mark.right() - plotLeft) / slot), qsizetype{0}, last);
    for (qsizetype j = first; j <= end; ++j) {
        if (shownBars_.values[static_cast<std::size_t>(j)] > value) {
            return true;
        }
    }
    return false;
}

void PaletteBarChartView::placeBars(TextOccupancy& taken, qreal slot, qreal depth,
                                    std::vector<QRectF>& solids) {
    const QRectF plot = chart()->plotArea();
    const qreal barWidth = slot * bars_->barWidth();
    for (std::size_t i = 0; i < shownBars_.values.size(); ++i) {
        const qreal x = static_cast<qreal>(i);
        const QPointF top = chart()->mapToPosition(QPointF(x, shownBars_.values[i]), bars_);
        const QPointF base = chart()->mapToPosition(QPointF(x, 0), bars_);
        const QRectF front(top.x() - barWidth / 2, top.y(), barWidth, base.y() - top.y());
        if (depth > 0) {
            faces_->add(static_cast<int>(i), front, depth);
        }
        solids.push_back(front.adjusted(0, -depth, depth, 0));
        // Above the bar's faces, and above the marker of its expected count where that is higher.
        qreal standsOn = top.y() - depth;
        if (i < theoryCounts_.size()) {
            standsOn =
                std::min(standsOn, chart()->mapToPosition(QPointF(x, theoryCounts_[i]), bars_).y() -
                                       theoryMarkerSize / 2);
        }
        const Text& mark = shownBars_.marks[i];
        QRectF rect(QPointF(top.x() + depth / 2 - mark.size.width() / 2,
                            standsOn - markGap - mark.size.height()),
                    mark.size);
        keepWithin(rect, plot.left() + textClearance, plot.right() - textClearance);
        // Without room above its bar, a mark would stand on the bar or on the frame.
        if (rect.top() < plot.top() + textClearance) {
            continue;
        }
        // A mark wider than its bar spans neighbours: it is drawn only when none of them rises
        // into it (so it names the peak it stands on), and never for a 0, whose row along the
        // axis would tell nothing.
        if (mark.size.width() > slot &&
            (shownBars_.values[i] == 0 ||
             risesInto(rect, shownBars_.values[i], plot.left(), slot))) {
            continue;
        }
        if (taken.tryTake(rect)) {
            barMarks_.place(mark.text, rect.topLeft());
        }
    }
}

void PaletteBarChartView::placeLineMarks(TextOccupancy& taken, qreal slot) {
    // Boxes clear of the plot area's frame.
    const QRectF plot =
        chart()->plotArea().adjusted(textClearance, textClearance, -textClearance, -textClearance);
    QString lastShown;
    qreal lastRight = plot.left();
    for (std::size_t i = 0; i < lineValues_.size(); ++i) {
        const Text& mark = lineMarkTexts_[i];
        const QSizeF size = lineMarks_.footprint(mark.size);
        const bool crowded = size.width() + 2 * textClearance > slot;
        // On a crowded line, a mark that repeats the last one shown adds nothing.
        if (crowded && mark.text == lastShown) {
            continue;
        }
        const QPointF point =
            chart()->mapToPosition(QPointF(static_cast<qreal>(i), lineValues_[i]), line_);
        QRectF rect(QPointF(point.x() - size.width() / 2, 0), size);
        keepWithin(rect, plot.left(), plot.right());
        // Crowded marks follow the line from left to right rather than pile up where it climbs.
        if (crowded && rect.left() < lastRight) {
            continue;
        }
        // Above the point, else below it, wherever no mark of a bar stands.
        for (const qreal top : {point.y() - markGap - size.height(), point.y() + markGap}) {
            rect.moveTop(top);
            if (rect.top() >= plot.top() && rect.bottom() <= plot.bottom() && taken.tryTake(rect)) {
                lineMarks_.place(mark.text, rect.topLeft());
                lastShown = mark.text;
                lastRight = rect.right();
                break;
            }
        }
    }
}

void PaletteBarChartView::placeLabels(qreal slot) {
    const QRectF plot = chart()->plotArea();
    const std::vector<Text>& labels = shownBars_.labels;
    // Under their bars and no further out than the plot area, where the axes' labels stand.
    std::vector<QRectF> rects;
    std::vector<LabelSpan> spans;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const qreal centre = plot.left() + (static_cast<qreal>(i) + 0.5) * slot;
        QRectF rect(QPointF(centre - labels[i].size.width() / 2, plot.bottom() + labelGap),
                    labels[i].size);
        keepWithin(rect, plot.left(), plot.right());
        rects.push_back(rect);
        spans.push_back({rect.left(), rect.right()});
    }
    for (const int i : thinnedLabels(spans, labelSpacing)) {
        const auto index = static_cast<std::size_t>(i);
        labels_.place(labels[index].text, rects[index].topLeft());
    }
}

}  // namespace ruvenka

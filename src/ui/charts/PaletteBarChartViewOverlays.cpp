#include "charts/PaletteBarChartView.h"

#include <QChart>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <algorithm>

// Where the palette bar view places what it draws over its chart: the bars' faces and marks, the
// line's marks, the labels and the caption of the expected values.

namespace ruvenka {

namespace {

// The points of a line series in pixels.
QPolygonF drawnLine(QChart& chart, QLineSeries& series) {
    QPolygonF drawn;
    for (const QPointF& point : series.points()) {
        drawn.append(chart.mapToPosition(point, &series));
    }
    return drawn;
}

}  // namespace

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

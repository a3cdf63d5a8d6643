/*
 * Measures, thins and places the texts drawn over a chart. The free functions and TextOccupancy
 * decide from rectangles and spans alone whether a text has room; TextLayer then shows it with
 * pooled graphics items. A layout pass runs begin(), place() for each text, then end(): used_
 * counts the entries taken so far, and entries_ keeps them for the next pass.
 */
#include "charts/TextLayer.h"

#include <QColor>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <algorithm>

#include "widgets/WindowFont.h"

namespace ruvenka {

// The widest line gives the width. An empty text still splits into one empty line, so it keeps one
// line's height.
QSizeF simpleTextSize(const QFontMetricsF& metrics, const QString& text) {
    qreal width = 0;
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line));
        ++lines;
    }
    return {width, lines * (metrics.leading() + metrics.height())};
}

// Only the new rectangle is widened, so the clearance counts once: beside a taken 0 to 10, one
// starting at 11 widens to 10, merely touches, and fits. A refused rectangle is not recorded.
bool TextOccupancy::tryTake(const QRectF& rect) {
    const QRectF room = rect.adjusted(-textClearance, -textClearance, textClearance, textClearance);
    for (const QRectF& taken : taken_) {
        if (taken.intersects(room)) {
            return false;
        }
    }
    taken_.push_back(rect);
    return true;
}

bool crosses(const QPolygonF& points, const QRectF& rect) {
    if (points.size() == 1) {
        return rect.contains(points.front());
    }
    const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()},
                            {rect.bottomLeft(), rect.topLeft()}};
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QLineF segment(points[i - 1], points[i]);
        // A segment wholly inside the rectangle meets none of its edges, so its ends are tested
        // first; the edge tests then catch a segment that passes right through.
        if (rect.contains(segment.p1()) || rect.contains(segment.p2())) {
            return true;
        }
        for (const QLineF& edge : edges) {
            if (segment.intersects(edge) == QLineF::BoundedIntersection) {
                return true;
            }
        }
    }
    return false;
}

std::vector<int> thinnedLabels(const std::vector<LabelSpan>& spans, qreal spacing) {
    std::vector<int> shown;
    const auto apart = [&spans, spacing](int before, int after) {
        return spans[static_cast<std::size_t>(after)].start -
                   spans[static_cast<std::size_t>(before)].end >=
               spacing;
    };
    const int last = static_cast<int>(spans.size()) - 1;
    for (int i = 0; i < last; ++i) {
        if (shown.empty() || apart(shown.back(), i)) {
            shown.push_back(i);
        }
    }
    // The last label pushes out earlier ones but not the first. With spacing 6, spans 0-10, 20-30
    // and 33-43 first keep 0 and 1; the last is 3 from label 1, which is dropped, and 23 from
    // label 0, giving 0 and 2. With just 0-10 and 12-22, the first alone stays.
    if (last >= 0) {
        while (shown.size() > 1 && !apart(shown.back(), last)) {
            shown.pop_back();
        }
        if (shown.empty() || apart(shown.back(), last)) {
            shown.push_back(last);
        }
    }
    return shown;
}

TextLayer::TextLayer(QGraphicsItem* chart, QString owner, const QPen& frame)
    : chart_(chart),
      owner_(std::move(owner)),
      font_(chartTextFont()),
      frame_(frame),
      padding_(frame.style() == Qt::NoPen ? 0 : 2) {}

QSizeF TextLayer::footprint(const QSizeF& textSize) const {
    return textSize + QSizeF(2 * padding_, 2 * padding_);
}

void TextLayer::place(const QString& text, const QPointF& topLeft) {
    // The pool grows only when this pass has used up every entry; the items are children of
    // chart_, which deletes them with itself.
    if (used_ == entries_.size()) {
        Entry entry{new QGraphicsSimpleTextItem(chart_), nullptr};
        entry.text->setFont(font_);
        entry.text->setBrush(Qt::black);
        entry.text->setPen(Qt::NoPen);
        // Above everything Qt Charts stacks in a chart.
        entry.text->setZValue(11);
        entry.text->setData(chartTextOwnerKey, owner_);
        if (padding_ > 0) {
            entry.box = new QGraphicsRectItem(chart_);
            entry.box->setPen(frame_);
            entry.box->setBrush(QColor(255, 255, 255, 220));
            entry.box->setZValue(10);
            entry.box->setData(chartTextOwnerKey, owner_);
        }
        entries_.push_back(entry);
    }
    const Entry& entry = entries_[used_++];
    if (entry.text->text() != text) {
        entry.text->setText(text);
    }
    entry.text->setPos(topLeft + QPointF(padding_, padding_));
    entry.text->setVisible(true);
    if (entry.box) {
        // Measured after the text is set, so a reused box fits its new text.
        entry.box->setRect(QRectF(topLeft, footprint(entry.text->boundingRect().size())));
        entry.box->setVisible(true);
    }
}

// Entries from used_ on still show texts of an earlier, fuller pass until they are hidden here.
void TextLayer::end() {
    for (std::size_t i = used_; i < entries_.size(); ++i) {
        entries_[i].text->setVisible(false);
        if (entries_[i].box) {
            entries_[i].box->setVisible(false);
        }
    }
}

}  // namespace ruvenka

/*
 * Supplies what the chart views draw over or beside Qt's own series: measured and thinned texts,
 * axis labels, palette bars and the slanted faces that make bars look solid. TextLayer and
 * BarFaces keep their graphics items between drawings and are filled in passes of begin, place or
 * add, and end. AxisLabels draws through a TextLayer. The order of barPalette ties the bar parts
 * together: fillPaletteBars, outlinePaletteBars and BarFaces all find a bar's colour by its index
 * modulo the palette's size.
 */
#include "charts/ChartOverlays.h"

#include <QBarSet>
#include <QBrush>
#include <QChart>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHash>
#include <QLineF>
#include <QLinearGradient>
#include <QLocale>
#include <QPen>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "analysis/charts/ChartBar.h"
#include "widgets/WindowFont.h"

namespace ruvenka {

QFont chartTextFont() {
    QFont font;
    const QString family =
        firstInstalledFamily({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")});
    // With neither face installed the family stays that of the default font; size and hinting are
    // set all the same.
    if (!family.isEmpty()) {
        font.setFamily(family);
    }
    font.setPixelSize(12);
    // Hinted to the pixel grid at 12 px, the face's thin left strokes of 8 fade out and 8 reads
    // as 3 ("800～899"); its outlines as drawn keep them.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Measures a text without creating an item for it. Empty lines count: "a\n\nb" is three lines
// high, and an empty text still one.
QSizeF simpleTextSize(const QFontMetricsF& metrics, const QString& text) {
    qreal width = 0;
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line));
        ++lines;
    }
    return {width, lines * (metrics.leading() + metrics.height())};
}

// First come, first served: a rectangle that is refused leaves no trace, so callers should offer
// the most important text first.
bool TextOccupancy::tryTake(const QRectF& rect) {
    const QRectF room = rect.adjusted(-textClearance, -textClearance, textClearance, textClearance);
    for (const QRectF& taken : taken_) {
        if (taken.intersects(room)) {
            return false;
        }
    }
    // Stored without the clearance. The next candidate brings its own, so the gap is counted once
    // between two texts, not twice.
    taken_.push_back(rect);
    return true;
}

// Treats the points as an open line: the last is not joined to the first. No points cross nothing,
// and a single point counts when it lies in the rectangle.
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
        // Catches a segment lying wholly inside, which meets no edge. The edge test below catches
        // the opposite case, both ends outside: (-5, 5) to (15, 5) passes through a rectangle from
        // (0, 0) to (10, 10).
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

// Returns the indices of the labels to show, given spans in ascending order. All but the last are
// taken greedily from the start; then the last is fitted in, at the cost of those before it. With
// spacing 2, the spans 0-10, 12-22, 24-34 and 30-40 first give 0, 1, 2; label 3 overlaps label 2,
// which is dropped, and the result is 0, 1, 3.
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
    if (last >= 0) {
        // Stops at one entry, so the first label is never dropped. If the last one is too near
        // even to that, it is left out instead.
        while (shown.size() > 1 && !apart(shown.back(), last)) {
            shown.pop_back();
        }
        if (shown.empty() || apart(shown.back(), last)) {
            shown.push_back(last);
        }
    }
    return shown;
}

// A frame pen of style Qt::NoPen means text alone, without box or padding; with any other pen each
// text gets a box 2 wider on every side.
TextLayer::TextLayer(QGraphicsItem* chart, QString owner, const QPen& frame)
    : chart_(chart),
      owner_(std::move(owner)),
      font_(chartTextFont()),
      frame_(frame),
      padding_(frame.style() == Qt::NoPen ? 0 : 2) {}

// With a frame, a text of 40 x 14 takes up 44 x 18. Layout has to reckon with this size, as place
// takes the corner of the whole footprint.
QSizeF TextLayer::footprint(const QSizeF& textSize) const {
    return textSize + QSizeF(2 * padding_, 2 * padding_);
}

void TextLayer::place(const QString& text, const QPointF& topLeft) {
    // Items are created only when a pass needs more than any pass before it; otherwise an existing
    // entry is given a new text and position. As children of the chart they are deleted with it.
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
            // Below the texts' 11, so that no box covers a text, not even that of another entry.
            entry.box->setZValue(10);
            entry.box->setData(chartTextOwnerKey, owner_);
        }
        entries_.push_back(entry);
    }
    const Entry& entry = entries_[used_++];
    // An unchanged text is left alone, since setting it would make the item measure itself again.
    if (entry.text->text() != text) {
        entry.text->setText(text);
    }
    entry.text->setPos(topLeft + QPointF(padding_, padding_));
    entry.text->setVisible(true);
    if (entry.box) {
        entry.box->setRect(QRectF(topLeft, footprint(entry.text->boundingRect().size())));
        entry.box->setVisible(true);
    }
}

// Hides entries left over from a longer pass before. They are kept for reuse, and place makes them
// visible again.
void TextLayer::end() {
    for (std::size_t i = used_; i < entries_.size(); ++i) {
        entries_[i].text->setVisible(false);
        if (entries_[i].box) {
            entries_[i].box->setVisible(false);
        }
    }
}

AxisLabels::AxisLabels(QChart& chart, QValueAxis& axis, Qt::Alignment side, QString suffix)
    : chart_(chart),
      axis_(axis),
      side_(side),
      suffix_(std::move(suffix)),
      metrics_(chartTextFont()),
      layer_(&chart, chartAxisOwner) {
    // Qt's labels are switched off as the layer draws its own. With dynamic ticks anchored at 0,
    // Qt's ticks fall on multiples of the interval even where the range starts elsewhere.
    axis_.setLabelsVisible(false);
    axis_.setTickType(QValueAxis::TicksDynamic);
    axis_.setTickAnchor(0);
}

QSizeF AxisLabels::setRange(double top, double step) {
    return setRange(0, top, step);
}

QSizeF AxisLabels::setRange(double bottom, double top, double step) {
    // Never a small step over a large range, not even between the two calls: Qt would build a
    // grid line per step, a billion of them over the counts of a long run.
    if (step >= axis_.tickInterval()) {
        axis_.setTickInterval(step);
        axis_.setRange(bottom, top);
    } else {
        axis_.setRange(bottom, top);
        axis_.setTickInterval(step);
    }
    step_ = step;
    // The ticks are rebuilt from nothing. -200 to 600 with step 200 gives k from -1 to 3, five
    // ticks. Each value is k * step rather than a running sum, so no rounding error builds up.
    ticks_.clear();
    QSizeF largest;
    const auto first = static_cast<int>(std::ceil(bottom / step - 1e-9));
    const auto last = static_cast<int>(std::floor(top / step + 1e-9));
    for (int k = first; k <= last; ++k) {
        const double value = k * step;
        const QString text = chart_.locale().toString(value, 'f', 0) + suffix_;
        ticks_.push_back({value, text, simpleTextSize(metrics_, text)});
        largest = largest.expandedTo(ticks_.back().size);
    }
    // Width and height are maxima taken separately, so they may come from different labels.
    // Without ticks the size stays invalid, -1 x -1.
    return largest;
}

QRectF AxisLabels::labelRect(const Tick& tick, const QRectF& plot, const QRectF& bounds) const {
    // 0 at the lower end of the axis and 1 at the upper. Read from the axis itself, so its range
    // must be set and not empty.
    const double share = (tick.value - axis_.min()) / (axis_.max() - axis_.min());
    QRectF rect(QPointF(0, 0), tick.size);
    qreal shift = 0;
    if (side_ == Qt::AlignBottom) {
        rect.moveCenter(QPointF(plot.left() + share * plot.width(), 0));
        rect.moveTop(plot.bottom() + labelGap);
        shift = std::max(bounds.left() - rect.left(), 0.0) +
                std::min(bounds.right() - rect.right(), 0.0);
        rect.translate(shift, 0);
        // From here on a share of the label's length: a label 40 wide pushed 6 to the right gives
        // 0.15 and stays.
        shift /= rect.width();
    } else {
        // Scene y grows downwards, so larger values are subtracted from the bottom of the plot.
        rect.moveCenter(QPointF(0, plot.bottom() - share * plot.height()));
        if (side_ == Qt::AlignLeft) {
            rect.moveRight(plot.left() - labelGap);
        } else {
            rect.moveLeft(plot.right() + labelGap);
        }
        shift = std::max(bounds.top() - rect.top(), 0.0) +
                std::min(bounds.bottom() - rect.bottom(), 0.0);
        rect.translate(0, shift);
        shift /= rect.height();
    }
    // A label moved by more than half its length would no longer cover its tick.
    if (std::abs(shift) > 0.5 || !bounds.contains(rect)) {
        // The null rectangle is the sign for place to skip this tick.
        return {};
    }
    return rect;
}

void AxisLabels::place(const QRectF& plot, const QRectF& bounds) {
    std::vector<QRectF> rects;
    for (const Tick& tick : ticks_) {
        rects.push_back(labelRect(tick, plot, bounds));
    }
    // Ticks come in ascending order: along the bottom the next label lies to the right, on a
    // vertical axis above, hence the swapped edges.
    const auto apart = [this](const QRectF& before, const QRectF& after) {
        return side_ == Qt::AlignBottom ? after.left() - before.right() >= labelSpacing
                                        : before.top() - after.bottom() >= textClearance;
    };
    const std::size_t count = rects.size();
    std::size_t stride = 1;
    for (; stride < count; ++stride) {
        const QRectF* before = nullptr;
        bool fits = true;
        for (std::size_t k = 0; k < count && fits; k += stride) {
            // A label without a place neither blocks a stride nor becomes the neighbour to measure
            // from.
            if (!rects[k].isNull()) {
                fits = !before || apart(*before, rects[k]);
                before = &rects[k];
            }
        }
        if (fits) {
            break;
        }
    }
    const double interval = static_cast<double>(stride) * step_;
    // Before the first setRange step_ is 0, and the axis keeps its interval.
    if (step_ > 0 && axis_.tickInterval() != interval) {
        axis_.setTickInterval(interval);
    }
    layer_.begin();
    for (std::size_t k = 0; k < count; k += stride) {
        if (!rects[k].isNull()) {
            layer_.place(ticks_[k].text, rects[k].topLeft());
        }
    }
    layer_.end();
}

const std::vector<QColor>& barPalette() {
    // Each colour costs a bar item per bar in Qt Charts (some 4 KB each): eight keep neighbours
    // apart while 1,000 bars stay quick to draw.
    static const std::vector<QColor> palette = {
        {230, 30, 30},  {40, 170, 40}, {250, 210, 0}, {30, 70, 230},
        {230, 40, 220}, {0, 150, 150}, {255, 130, 0}, {120, 40, 170},
    };
    return palette;
}

// Light at one edge, the colour in the middle, darker at the other: a rounded face.
QBrush barGradient(const QColor& colour, Qt::Orientation across) {
    QLinearGradient gradient(0, 0, across == Qt::Horizontal ? 1 : 0,
                             across == Qt::Vertical ? 1 : 0);
    // Coordinates from 0 to 1 refer to the shape being filled, so one brush suits bars of any
    // size.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(170));
    gradient.setColorAt(0.45, colour);
    gradient.setColorAt(1, colour.darker(140));
    return gradient;
}

// Gives neighbouring bars different colours within one stacked series. Each colour is a set with a
// value for every bar, zero except at its own, so a stack shows a single colour. With 10 bars, set
// 0 holds bars 0 and 8, set 1 bars 1 and 9, and sets 2 to 7 one bar each.
void fillPaletteBars(QStackedBarSeries& series, const std::vector<ChartBar>& bars) {
    series.clear();
    const std::vector<QColor>& palette = barPalette();
    QList<QBarSet*> sets;
    // Fewer bars than colours need only as many sets: three bars make three. Without bars the
    // series is left empty.
    for (std::size_t colour = 0; colour < std::min(palette.size(), bars.size()); ++colour) {
        QList<qreal> values(static_cast<qsizetype>(bars.size()), 0.0);
        for (std::size_t i = colour; i < bars.size(); i += palette.size()) {
            values[static_cast<qsizetype>(i)] = static_cast<qreal>(bars[i].value);
        }
        auto* set = new QBarSet(QString());
        set->append(values);
        // Styled before joining the series: a set's style change restyles every bar of the
        // series, and the chart's theme leaves sets alone that are styled already.
        set->setBrush(barGradient(palette[colour], Qt::Horizontal));
        set->setPen(Qt::NoPen);
        sets.append(set);
    }
    // All sets at once: the series rebuilds its bar items once rather than once per set.
    series.append(sets);
}

// Takes the colour by the set's position, so it relies on the sets being in the order
// fillPaletteBars appended them and on there being no more than the palette has colours.
void outlinePaletteBars(QStackedBarSeries& series, bool outlined) {
    const std::vector<QColor>& palette = barPalette();
    const QList<QBarSet*> sets = series.barSets();
    for (qsizetype i = 0; i < sets.size(); ++i) {
        // Width 0 is a cosmetic pen, one pixel wide at any scale.
        const QPen pen = outlined ? QPen(palette[static_cast<std::size_t>(i)], 0) : QPen(Qt::NoPen);
        if (sets[i]->pen() != pen) {
            sets[i]->setPen(pen);
        }
    }
}

// Returns one text per bar in the same order, all different: three bars labelled "A" become "A",
// "A<!--1-->" and "A<!--2-->".
QStringList categoryTexts(const std::vector<ChartBar>& bars) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(bars.size()));
    QHash<QString, int> repeats;
    for (const ChartBar& bar : bars) {
        QString text = QString::fromStdString(bar.label).toHtmlEscaped();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        int& seen = repeats[text];
        // Escaped labels hold no "<!--", so the comment cannot make two texts equal.
        if (seen > 0) {
            text += QStringLiteral("<!--%1-->").arg(seen);
        }
        ++seen;
        texts.append(text);
    }
    return texts;
}

// Makes two path items per palette colour, one for the tops and one for the right sides. All bars
// of a colour share them, so the number of items stays at 16 however many bars there are.
BarFaces::BarFaces(QGraphicsItem* chart, qreal z) {
    for (const QColor& colour : barPalette()) {
        auto* top = new QGraphicsPathItem(chart);
        top->setBrush(colour.lighter(135));
        auto* side = new QGraphicsPathItem(chart);
        side->setBrush(colour.darker(160));
        for (QGraphicsPathItem* item : {top, side}) {
            item->setPen(Qt::NoPen);
            item->setZValue(z);
        }
        tops_.push_back(top);
        sides_.push_back(side);
    }
    topPaths_.resize(tops_.size());
    sidePaths_.resize(sides_.size());
}

void BarFaces::begin() {
    for (std::size_t i = 0; i < tops_.size(); ++i) {
        topPaths_[i].clear();
        sidePaths_[i].clear();
    }
}

// Adds the two faces behind a bar's front, shifted right and up by the depth. A front from (10,
// 20) to (30, 100) with depth 6 gets the top (10, 20), (30, 20), (36, 14), (16, 14) and a side
// reaching from x 30 to 36.
void BarFaces::add(int index, const QRectF& front, qreal depth) {
    // The same wrap as in fillPaletteBars: bar 9 takes colour 1, so its faces match its front.
    const std::size_t colour = static_cast<std::size_t>(index) % tops_.size();
    const QPointF back(depth, -depth);
    topPaths_[colour].addPolygon(QPolygonF{front.topLeft(), front.topRight(),
                                           front.topRight() + back, front.topLeft() + back});
    topPaths_[colour].closeSubpath();
    sidePaths_[colour].addPolygon(QPolygonF{front.topRight(), front.topRight() + back,
                                            front.bottomRight() + back, front.bottomRight()});
    sidePaths_[colour].closeSubpath();
}

// Only now do the items change, once each rather than once per bar. A colour without bars in this
// pass gets an empty path, which removes its faces from the last one.
void BarFaces::end() {
    for (std::size_t i = 0; i < tops_.size(); ++i) {
        tops_[i]->setPath(topPaths_[i]);
        sides_[i]->setPath(sidePaths_[i]);
    }
}

}  // namespace ruvenka

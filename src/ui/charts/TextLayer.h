#pragma once
// The texts the chart views draw themselves over Qt Charts, in exact formats (value marks,
// category labels, axis labels, captions). Qt Charts would format marks with %g and truncate
// crowded category labels to "...", so each is a plain graphics item under the chart, placed in
// pixels from the chart's mapping and re-placed whenever the plot area changes. A text is drawn
// only where it overlaps no text already drawn: crowded texts are dropped, not stacked.

#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <vector>

class QGraphicsItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

namespace ruvenka {

// Item data key of every text a view draws (and of its box): the objectName of the series a mark
// belongs to, chartLabelOwner for the category labels, chartAxisOwner for the value axes' labels,
// chartTheoryCaptionOwner for the caption of the expected values. Marks drawn as paths carry the
// name of what they show under the same key.
inline constexpr int chartTextOwnerKey = 0;
inline const QString chartLabelOwner = QStringLiteral("labels");
inline const QString chartAxisOwner = QStringLiteral("axis labels");
inline const QString chartTheoryCaptionOwner = QStringLiteral("theory caption");

// The size a QGraphicsSimpleTextItem gives a text (lines split at '\n').
QSizeF simpleTextSize(const QFontMetricsF& metrics, const QString& text);

// The pixels kept free around each text: texts that touch read as one.
inline constexpr qreal textClearance = 1;

// The rectangles taken by the texts drawn so far.
class TextOccupancy {
  public:
    // Takes the rectangle when it comes no nearer than textClearance to any taken so far.
    bool tryTake(const QRectF& rect);

  private:
    std::vector<QRectF> taken_;
};

// A pool of text items of one owner under a chart, in the chart face: place() the texts of one
// layout pass between begin() and end(); items left over are hidden, so a resize creates no items
// once warmed up. With a frame pen, each text stands in a light box so that it reads over lines
// and bars.
class TextLayer {
  public:
    TextLayer(QGraphicsItem* chart, QString owner, const QPen& frame = Qt::NoPen);

    // The room a text of `textSize` takes, its box included.
    QSizeF footprint(const QSizeF& textSize) const;

    void begin() { used_ = 0; }
    // Places a text whose footprint has its top left corner at `topLeft`.
    void place(const QString& text, const QPointF& topLeft);
    void end();

  private:
    struct Entry {
        QGraphicsSimpleTextItem* text;
        QGraphicsRectItem* box;
    };

    QGraphicsItem* chart_;
    QString owner_;
    QFont font_;
    QPen frame_;
    qreal padding_;
    std::vector<Entry> entries_;
    std::size_t used_ = 0;
};

// Whether the polyline through `points` passes through `rect`.
bool crosses(const QPolygonF& points, const QRectF& rect);

// The least room between two labels side by side: nearer ones read as one. Labels one above the
// other need only textClearance, as lines do.
inline constexpr qreal labelSpacing = 6;

// The pixels between the plot area and the labels around it.
inline constexpr qreal labelGap = 4;

// Where a label stands along its axis, in pixels.
struct LabelSpan {
    qreal start;
    qreal end;
};

// Which of a row of labels to draw, given their spans in order along the axis: the first, each
// next one that keeps `spacing` from the last one drawn, and the last, in place of those before
// it that it would come too near (but the first, which it then yields to).
std::vector<int> thinnedLabels(const std::vector<LabelSpan>& spans, qreal spacing);

}  // namespace ruvenka

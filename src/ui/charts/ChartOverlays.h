#pragma once
// What the chart views draw themselves over Qt Charts: texts in exact formats (value marks and
// category labels) and the 3D faces of bars. Qt Charts would format marks with %g and truncate
// crowded category labels to "...", so both are plain graphics items under the chart, placed in
// pixels from the chart's mapping and re-placed whenever the plot area changes. A text is drawn
// only where it overlaps no text already drawn: crowded marks are dropped, not stacked.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QGraphicsItem;
class QGraphicsPathItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QStackedBarSeries;

namespace ruvenka {

struct ChartBar;

// Item data key of every text a view draws: the objectName of the series a mark belongs to, or
// chartLabelOwner for the category labels.
inline constexpr int chartTextOwnerKey = 0;
inline const QString chartLabelOwner = QStringLiteral("labels");

// Axis labels and marks: "ＭＳ Ｐ明朝", else IPAPMincho, 12 px.
QFont chartTextFont();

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

// A pool of text items of one owner under a chart: place() the texts of one layout pass between
// begin() and end(); items left over are hidden, so a resize creates no items once warmed up.
// With a frame pen, each text stands in a light box so that it reads over lines and bars.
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

// The indices of `count` evenly spaced items (category labels) whose centres lie `slot` pixels
// apart and which need `extent` pixels each: every k-th from the first, and always the last,
// which then replaces the one before it when the two would touch.
std::vector<int> spacedIndices(int count, qreal slot, qreal extent);

// The bar colours: bar i takes colour i % size, as a chart component's palette would.
const std::vector<QColor>& barPalette();

// The bars' gradient fill, lit across their thickness: across = Qt::Horizontal for vertical bars.
QBrush barGradient(const QColor& colour, Qt::Orientation across);

// Replaces the bars of a stacked series by `bars`, one bar set per palette colour, each bar's
// value in the set of its colour and 0 in the others; every set has a gradient brush.
void fillPaletteBars(QStackedBarSeries& series, const std::vector<ChartBar>& bars);

// Bars narrower than this many pixels are outlined in their colour so that they stay visible:
// without a pen Qt drops sub-pixel rectangles.
inline constexpr qreal outlinedBarWidth = 3.0;
void outlinePaletteBars(QStackedBarSeries& series, bool outlined);

// The category texts of a QBarCategoryAxis: labels are HTML there, so lines are joined with
// <br>; the axis refuses a repeated category, so a repeat gets an HTML comment that shows nothing.
QStringList categoryTexts(const std::vector<ChartBar>& bars);

// The lighter top and darker right faces that give the bars of one palette a 3D look; two path
// items per palette colour, whatever the number of bars.
class BarFaces {
  public:
    // The items are made at once at z `z` under `chart`, so they stack above items of that z
    // made before them (the bars) and below those made after (the line).
    BarFaces(QGraphicsItem* chart, qreal z);

    void begin();
    // The front rectangle of bar `index` in pixels and the depth of the faces.
    void add(int index, const QRectF& front, qreal depth);
    void end();

  private:
    std::vector<QGraphicsPathItem*> tops_;
    std::vector<QGraphicsPathItem*> sides_;
    std::vector<QPainterPath> topPaths_;
    std::vector<QPainterPath> sidePaths_;
};

}  // namespace ruvenka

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
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QChart;
class QGraphicsItem;
class QGraphicsPathItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QStackedBarSeries;
class QValueAxis;

namespace ruvenka {

struct ChartBar;

// Item data key of every text a view draws (and of its box): the objectName of the series a mark
// belongs to, chartLabelOwner for the category labels, chartAxisOwner for the value axes' labels,
// chartTheoryCaptionOwner for the caption of the expected values. Marks drawn as paths carry the
// name of what they show under the same key.
inline constexpr int chartTextOwnerKey = 0;
inline const QString chartLabelOwner = QStringLiteral("labels");
inline const QString chartAxisOwner = QStringLiteral("axis labels");
inline const QString chartTheoryCaptionOwner = QStringLiteral("theory caption");

// Axis labels and marks: "ＭＳ Ｐ明朝", else IPAPMincho, 12 px, unhinted.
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

// The tick labels of a value axis, drawn by the view: Qt squeezes the labels of a vertical axis
// into "2,500,0..." on a narrow chart and lets wide ones of a horizontal axis run into each
// other. The ticks stand on whole multiples of a step from the bottom of the range (0 unless
// told otherwise) to its top; where their labels would come too near each other only every
// second (third ...) tick is kept, and the axis's own ticks and grid lines follow.
class AxisLabels {
  public:
    // `side` is Qt::AlignLeft, Qt::AlignRight or Qt::AlignBottom; each label is the tick's value
    // as the chart's locale writes it, then `suffix`.
    AxisLabels(QChart& chart, QValueAxis& axis, Qt::Alignment side, QString suffix = {});

    // The axis from 0 to `top`, ticks every `step`; returns the size of the largest label.
    QSizeF setRange(double top, double step);
    // The axis from `bottom` to `top`, ticks on the multiples of `step` between them.
    QSizeF setRange(double bottom, double top, double step);
    // Each label beside its tick along `plot`, kept within `bounds` as long as it still covers its
    // tick.
    void place(const QRectF& plot, const QRectF& bounds);

  private:
    struct Tick {
        double value;
        QString text;
        QSizeF size;
    };
    QRectF labelRect(const Tick& tick, const QRectF& plot, const QRectF& bounds) const;

    QChart& chart_;
    QValueAxis& axis_;
    Qt::Alignment side_;
    QString suffix_;
    QFontMetricsF metrics_;
    TextLayer layer_;
    double step_ = 0;
    std::vector<Tick> ticks_;
};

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

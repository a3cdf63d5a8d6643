#pragma once
// The look of the chart views' bars: the palette that colours bar i with colour i % size, as a
// chart component's palette would, the gradients that round them, and the lighter top and darker
// side faces that give them depth.

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <vector>

class QGraphicsItem;
class QGraphicsPathItem;
class QStackedBarSeries;

namespace ruvenka {

struct ChartBar;

// The bar colours.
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

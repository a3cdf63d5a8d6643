#include "charts/PaletteBars.h"

#include <QBarSet>
#include <QGraphicsPathItem>
#include <QLinearGradient>
#include <QPen>
#include <QPolygonF>
#include <QStackedBarSeries>
#include <algorithm>

#include "analysis/charts/ChartBar.h"

namespace ruvenka {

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
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(170));
    gradient.setColorAt(0.45, colour);
    gradient.setColorAt(1, colour.darker(140));
    return gradient;
}

void fillPaletteBars(QStackedBarSeries& series, const std::vector<ChartBar>& bars) {
    series.clear();
    const std::vector<QColor>& palette = barPalette();
    QList<QBarSet*> sets;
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

void outlinePaletteBars(QStackedBarSeries& series, bool outlined) {
    const std::vector<QColor>& palette = barPalette();
    const QList<QBarSet*> sets = series.barSets();
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const QPen pen = outlined ? QPen(palette[static_cast<std::size_t>(i)], 0) : QPen(Qt::NoPen);
        if (sets[i]->pen() != pen) {
            sets[i]->setPen(pen);
        }
    }
}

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

void BarFaces::add(int index, const QRectF& front, qreal depth) {
    const std::size_t colour = static_cast<std::size_t>(index) % tops_.size();
    const QPointF back(depth, -depth);
    topPaths_[colour].addPolygon(QPolygonF{front.topLeft(), front.topRight(),
                                           front.topRight() + back, front.topLeft() + back});
    topPaths_[colour].closeSubpath();
    sidePaths_[colour].addPolygon(QPolygonF{front.topRight(), front.topRight() + back,
                                            front.bottomRight() + back, front.bottomRight()});
    sidePaths_[colour].closeSubpath();
}

void BarFaces::end() {
    for (std::size_t i = 0; i < tops_.size(); ++i) {
        tops_[i]->setPath(topPaths_[i]);
        sides_[i]->setPath(sidePaths_[i]);
    }
}

}  // namespace ruvenka

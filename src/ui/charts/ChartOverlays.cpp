#include "charts/ChartOverlays.h"

#include <QBarSet>
#include <QBrush>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHash>
#include <QLinearGradient>
#include <QPen>
#include <QStackedBarSeries>
#include <algorithm>
#include <cmath>

#include "analysis/ChartBar.h"
#include "widgets/WindowFont.h"

namespace ruvenka {

QFont chartTextFont() {
    QFont font;
    const QString family =
        firstInstalledFamily({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")});
    if (!family.isEmpty()) {
        font.setFamily(family);
    }
    font.setPixelSize(12);
    return font;
}

QSizeF simpleTextSize(const QFontMetricsF& metrics, const QString& text) {
    qreal width = 0;
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line));
        ++lines;
    }
    return {width, lines * (metrics.leading() + metrics.height())};
}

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

std::vector<int> spacedIndices(int count, qreal slot, qreal extent) {
    std::vector<int> shown;
    if (count <= 0 || slot <= 0) {
        return shown;
    }
    const int step = std::max(1, static_cast<int>(std::ceil(extent / slot)));
    for (int i = 0; i < count; i += step) {
        shown.push_back(i);
    }
    const int last = count - 1;
    if (shown.back() != last) {
        if ((last - shown.back()) * slot < extent) {
            shown.pop_back();
        }
        shown.push_back(last);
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
        entry.box->setRect(QRectF(topLeft, footprint(entry.text->boundingRect().size())));
        entry.box->setVisible(true);
    }
}

void TextLayer::end() {
    for (std::size_t i = used_; i < entries_.size(); ++i) {
        entries_[i].text->setVisible(false);
        if (entries_[i].box) {
            entries_[i].box->setVisible(false);
        }
    }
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

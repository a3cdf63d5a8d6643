#pragma once
// What the chart views show along their axes themselves: the tick labels of value axes, the round
// steps their ticks stand on, and the texts of category axes.

#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

#include "charts/TextLayer.h"

class QChart;
class QValueAxis;

namespace ruvenka {

struct ChartBar;

// 1, 2 or 5 times a power of ten, at least 1: the smallest that covers `span` in `steps` steps
// (1 for an empty span).
double roundStep(double span, int steps);

// An axis's range: lowest..highest widened to whole steps, at most about five of them.
struct AxisRange {
    double bottom;
    double top;
    double step;
};
AxisRange roundRange(double lowest, double highest);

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

// The category texts of a QBarCategoryAxis: labels are HTML there, so lines are joined with
// <br>; the axis refuses a repeated category, so a repeat gets an HTML comment that shows nothing.
QStringList categoryTexts(const std::vector<ChartBar>& bars);

}  // namespace ruvenka

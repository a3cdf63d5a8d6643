/*
 * Picks round steps for value axes, draws their tick labels in place of Qt's own and prepares the
 * texts of category axes. AxisLabels works in two stages: setRange sets the axis and stores one
 * measured tick per multiple of the step, then place turns these ticks into rectangles, thins them
 * and hands the remaining ones to the TextLayer. setRange has to come first, because place reads
 * the ticks and the step it stored; the size it returns is known before anything is drawn.
 */
#include "charts/AxisLabels.h"

#include <QChart>
#include <QHash>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "analysis/charts/ChartBar.h"
#include "widgets/WindowFont.h"

namespace ruvenka {

// Span 730 in 5 steps needs 146 each: the magnitude is 100, 1 x 100 x 5 = 500 is too short, 2 x
// 100 x 5 = 1000 covers it, so the step is 200.
double roundStep(double span, int steps) {
    if (!(span > 0)) {
        return 1;
    }
    const double magnitude = std::pow(10.0, std::floor(std::log10(span / steps)));
    for (const double multiple : {1.0, 2.0, 5.0}) {
        if (multiple * magnitude * steps >= span) {
            return std::max(multiple * magnitude, 1.0);
        }
    }
    // Reached when even 5 is too small: span 3000 in 5 steps has magnitude 100, 500 x 5 = 2500
    // falls short, and the step becomes 1000.
    return std::max(10 * magnitude, 1.0);
}

// -130 to 420 gives step 200 and the range -200 to 600. Widening both ends can add a step: 150 to
// 1150 becomes 0 to 1200, six steps of 200.
AxisRange roundRange(double lowest, double highest) {
    const double step = roundStep(highest - lowest, 5);
    AxisRange range{std::floor(lowest / step) * step, std::ceil(highest / step) * step, step};
    // Equal whole values, such as 300 and 300, leave the range empty; one step on top keeps the
    // divisor in labelRect above zero.
    if (range.top <= range.bottom) {
        range.top = range.bottom + step;
    }
    return range;
}

AxisLabels::AxisLabels(QChart& chart, QValueAxis& axis, Qt::Alignment side, QString suffix)
    : chart_(chart),
      axis_(axis),
      side_(side),
      suffix_(std::move(suffix)),
      metrics_(chartTextFont()),
      layer_(&chart, chartAxisOwner) {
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
    ticks_.clear();
    QSizeF largest;
    // The 1e-9 absorbs rounding in the division, so that a quotient of 2.9999999999 still counts
    // as tick 3. The step must be above zero.
    const auto first = static_cast<int>(std::ceil(bottom / step - 1e-9));
    const auto last = static_cast<int>(std::floor(top / step + 1e-9));
    for (int k = first; k <= last; ++k) {
        const double value = k * step;
        const QString text = chart_.locale().toString(value, 'f', 0) + suffix_;
        ticks_.push_back({value, text, simpleTextSize(metrics_, text)});
        largest = largest.expandedTo(ticks_.back().size);
    }
    return largest;
}

QRectF AxisLabels::labelRect(const Tick& tick, const QRectF& plot, const QRectF& bounds) const {
    const double share = (tick.value - axis_.min()) / (axis_.max() - axis_.min());
    QRectF rect(QPointF(0, 0), tick.size);
    qreal shift = 0;
    if (side_ == Qt::AlignBottom) {
        rect.moveCenter(QPointF(plot.left() + share * plot.width(), 0));
        rect.moveTop(plot.bottom() + labelGap);
        // At most one term is non-zero unless the label is longer than the bounds, and then the
        // contains test below drops it.
        shift = std::max(bounds.left() - rect.left(), 0.0) +
                std::min(bounds.right() - rect.right(), 0.0);
        rect.translate(shift, 0);
        shift /= rect.width();
    } else {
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
        return {};
    }
    return rect;
}

void AxisLabels::place(const QRectF& plot, const QRectF& bounds) {
    std::vector<QRectF> rects;
    for (const Tick& tick : ticks_) {
        rects.push_back(labelRect(tick, plot, bounds));
    }
    const auto apart = [this](const QRectF& before, const QRectF& after) {
        return side_ == Qt::AlignBottom ? after.left() - before.right() >= labelSpacing
                                        : before.top() - after.bottom() >= textClearance;
    };
    const std::size_t count = rects.size();
    std::size_t stride = 1;
    // Tries every tick, then every second, every third, until the labels kept are apart. At stride
    // == count only the first tick is left, so the search always ends with a usable stride.
    for (; stride < count; ++stride) {
        const QRectF* before = nullptr;
        bool fits = true;
        for (std::size_t k = 0; k < count && fits; k += stride) {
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

QStringList categoryTexts(const std::vector<ChartBar>& bars) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(bars.size()));
    QHash<QString, int> repeats;
    for (const ChartBar& bar : bars) {
        // Escaped before the line breaks are replaced, or the <br> tags would be escaped too.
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

}  // namespace ruvenka

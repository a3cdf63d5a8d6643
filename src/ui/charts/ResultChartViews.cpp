#include "charts/ResultChartViews.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QLinearGradient>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace ruvenka {

namespace {

// Pixels between a bar (or a line point) and its mark, and between the plot area and labels.
constexpr qreal markGap = 2;
constexpr qreal labelGap = 4;
// Room around the chart, and the least horizontal room between two category labels.
constexpr int chartMargin = 6;
constexpr qreal labelSpacing = 6;

QString labelText(const ChartBar& bar) {
    return QString::fromStdString(bar.label).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Moves `rect` sideways into [left, right] where it fits.
void keepWithin(QRectF& rect, qreal left, qreal right) {
    if (rect.right() > right) {
        rect.moveRight(right);
    }
    if (rect.left() < left) {
        rect.moveLeft(left);
    }
}

}  // namespace

ResultChartView::ResultChartView(const QString& name, const QString& title,
                                 const QColor& backgroundEnd, QWidget* parent)
    : QChartView(new QChart, parent), textMetrics_(chartTextFont()) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    // Every item moves on each resize and a chart is painted whole: tracking thousands of bar
    // items in an index or in dirty regions would only cost time.
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    QChart* chart = this->chart();
    // The series are QObject children of the chart's data set; with the chart under the view,
    // the window finds them by name. The scene still owns and deletes the chart.
    chart->setParent(this);
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setLocalizeNumbers(true);
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(chartMargin, chartMargin, chartMargin, chartMargin));
    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, backgroundEnd);
    chart->setBackgroundBrush(background);
    chart->setBackgroundPen(Qt::NoPen);
}

void ResultChartView::followPlotArea() {
    connect(chart(), &QChart::plotAreaChanged, this, [this] { placeOverlays(); });
}

qreal ResultChartView::addSeries(QAbstractSeries* series) {
    const QList<QGraphicsItem*> before = chart()->childItems();
    chart()->addSeries(series);
    for (QGraphicsItem* item : chart()->childItems()) {
        if (!before.contains(item)) {
            return item->zValue();
        }
    }
    return 0;
}

void ResultChartView::addAxis(QAbstractAxis* axis, Qt::Alignment alignment) {
    chart()->addAxis(axis, alignment);
    axis->setLabelsFont(chartTextFont());
    axis->setLabelsColor(Qt::black);
    axis->setTitleFont(chartTextFont());
    axis->setTitleBrush(Qt::black);
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
}

void ResultChartView::setCountRange(QValueAxis& axis, double maxValue, double headroom) {
    const double top = std::max(maxValue, 1.0) * headroom;
    // The smallest of 1, 2, 5 times a power of ten that divides the range in at most five steps.
    const double magnitude = std::pow(10.0, std::floor(std::log10(top / 5)));
    double step = 10 * magnitude;
    for (const double multiple : {1.0, 2.0, 5.0}) {
        if (multiple * magnitude * 5 >= top) {
            step = multiple * magnitude;
            break;
        }
    }
    step = std::max(step, 1.0);
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0);
    axis.setTickInterval(step);
    axis.setRange(0, std::ceil(top / step) * step);
}

ResultChartView::Text ResultChartView::measured(const QString& text) const {
    return {text, simpleTextSize(textMetrics_, text)};
}

ResultChartView::MeasuredBars ResultChartView::measuredBars(std::span<const ChartBar> bars) const {
    MeasuredBars measuredBars;
    for (const ChartBar& bar : bars) {
        measuredBars.values.push_back(static_cast<double>(bar.value));
        measuredBars.maxValue = std::max(measuredBars.maxValue, measuredBars.values.back());
        measuredBars.marks.push_back(measured(QString::fromStdString(bar.mark)));
        measuredBars.labels.push_back(measured(labelText(bar)));
        measuredBars.widestLabel =
            std::max(measuredBars.widestLabel, measuredBars.labels.back().size.width());
    }
    return measuredBars;
}

PaletteBarChartView::PaletteBarChartView(const Look& look, QWidget* parent)
    : ResultChartView(look.chartName, look.title, look.backgroundEnd, parent),
      bars_(new QStackedBarSeries),
      line_(new QLineSeries),
      categories_(new QBarCategoryAxis),
      counts_(new QValueAxis),
      percents_(new QValueAxis),
      barMarks_(chart(), look.barsName),
      lineMarks_(chart(), look.lineName, QPen(QColor(0, 128, 0), 0)),
      labels_(chart(), chartLabelOwner) {
    bars_->setObjectName(look.barsName);
    line_->setObjectName(look.lineName);
    bars_->setBarWidth(0.6);
    const qreal seriesZ = addSeries(bars_);
    if (look.threeD) {
        // Made between the two series: above the bars, below the line.
        faces_ = std::make_unique<BarFaces>(chart(), seriesZ);
    }
    addSeries(line_);
    line_->setPen(QPen(QColor(0, 128, 0), 2));
    line_->setVisible(look.lineShown);

    addAxis(categories_, Qt::AlignBottom);
    categories_->setLabelsVisible(false);
    addAxis(counts_, Qt::AlignLeft);
    // The axis line carries the ticks; the plot area's frame stands in for it.
    counts_->setLineVisible(false);
    counts_->setLabelFormat(QStringLiteral("%.0f"));
    addAxis(percents_, Qt::AlignRight);
    percents_->setRange(0, 100);
    percents_->setTickType(QValueAxis::TicksDynamic);
    percents_->setTickAnchor(0);
    percents_->setTickInterval(20);
    // Localized labels keep what follows the number as it stands, so one '%' prints one.
    percents_->setLabelFormat(QStringLiteral("%.0f%"));
    percents_->setVisible(look.lineShown);
    bars_->attachAxis(categories_);
    bars_->attachAxis(counts_);
    line_->attachAxis(categories_);
    line_->attachAxis(percents_);

    // A transparent back wall, framed.
    chart()->setPlotAreaBackgroundVisible(true);
    chart()->setPlotAreaBackgroundBrush(Qt::NoBrush);
    chart()->setPlotAreaBackgroundPen(QPen(Qt::gray, 0));
    followPlotArea();
}

void PaletteBarChartView::clearAll() {
    drawBars({}, {});
}

void PaletteBarChartView::drawBars(const std::vector<ChartBar>& bars,
                                   const std::vector<CumulativePoint>& line) {
    shownBars_ = measuredBars(bars);
    int labelLines = 1;
    for (const Text& label : shownBars_.labels) {
        labelLines = std::max(labelLines, static_cast<int>(label.text.count('\n')) + 1);
    }
    lineValues_.clear();
    lineMarkTexts_.clear();
    QList<QPointF> points;
    for (const CumulativePoint& point : line) {
        points.append(QPointF(static_cast<qreal>(lineValues_.size()), point.value));
        lineValues_.push_back(point.value);
        lineMarkTexts_.push_back(measured(QString::fromStdString(point.mark)));
    }

    bars_->clear();
    categories_->clear();
    categories_->append(categoryTexts(bars));
    line_->replace(points);
    setCountRange(*counts_, shownBars_.maxValue, faces_ ? 1.25 : 1.15);
    // The labels are drawn by the view, so the chart keeps their room free below the plot area.
    const qreal lineHeight = textMetrics_.leading() + textMetrics_.height();
    chart()->setMargins(QMargins(chartMargin, chartMargin, chartMargin,
                                 static_cast<int>(std::ceil(labelLines * lineHeight + labelGap))));
    // Laid out before the bars come: they are then placed once, in the final plot area.
    chart()->layout()->activate();
    fillPaletteBars(*bars_, bars);
    placeOverlays();
}

void PaletteBarChartView::placeOverlays() {
    barMarks_.begin();
    lineMarks_.begin();
    labels_.begin();
    if (faces_) {
        faces_->begin();
    }
    const QRectF plot = chart()->plotArea();
    if (!shownBars_.values.empty() && plot.width() > 0 && plot.height() > 0) {
        const qreal slot = plot.width() / static_cast<qreal>(shownBars_.values.size());
        outlinePaletteBars(*bars_, slot * bars_->barWidth() < outlinedBarWidth);
        // The faces stay within the gap between bars; a depth of a pixel or two would only
        // blur bars too narrow to read.
        const qreal depth = faces_ ? std::min(slot * (1 - bars_->barWidth()) * 0.75, 14.0) : 0;
        TextOccupancy taken;
        placeBars(taken, slot, depth >= 2 ? depth : 0);
        if (line_->isVisible()) {
            placeLineMarks(taken, slot);
        }
        placeLabels(slot);
    }
    barMarks_.end();
    lineMarks_.end();
    labels_.end();
    if (faces_) {
        faces_->end();
    }
}

bool PaletteBarChartView::risesInto(const QRectF& mark, double value, qreal plotLeft,
                                    qreal slot) const {
    const auto last = static_cast<qsizetype>(shownBars_.values.size()) - 1;
    const auto first =
        std::clamp(static_cast<qsizetype>((mark.left() - plotLeft) / slot), qsizetype{0}, last);
    const auto end =
        std::clamp(static_cast<qsizetype>((mark.right() - plotLeft) / slot), qsizetype{0}, last);
    for (qsizetype j = first; j <= end; ++j) {
        if (shownBars_.values[static_cast<std::size_t>(j)] > value) {
            return true;
        }
    }
    return false;
}

void PaletteBarChartView::placeBars(TextOccupancy& taken, qreal slot, qreal depth) {
    const QRectF plot = chart()->plotArea();
    const qreal barWidth = slot * bars_->barWidth();
    for (std::size_t i = 0; i < shownBars_.values.size(); ++i) {
        const qreal x = static_cast<qreal>(i);
        const QPointF top = chart()->mapToPosition(QPointF(x, shownBars_.values[i]), bars_);
        const QPointF base = chart()->mapToPosition(QPointF(x, 0), bars_);
        if (depth > 0) {
            faces_->add(static_cast<int>(i),
                        QRectF(top.x() - barWidth / 2, top.y(), barWidth, base.y() - top.y()),
                        depth);
        }
        const Text& mark = shownBars_.marks[i];
        QRectF rect(QPointF(top.x() + depth / 2 - mark.size.width() / 2,
                            top.y() - depth - markGap - mark.size.height()),
                    mark.size);
        keepWithin(rect, plot.left(), plot.right());
        rect.moveTop(std::max(rect.top(), plot.top()));
        // A mark wider than its bar spans neighbours: it is drawn only when none of them rises
        // into it (so it names the peak it stands on), and never for a 0, whose row along the
        // axis would tell nothing.
        if (mark.size.width() > slot &&
            (shownBars_.values[i] == 0 ||
             risesInto(rect, shownBars_.values[i], plot.left(), slot))) {
            continue;
        }
        if (taken.tryTake(rect)) {
            barMarks_.place(mark.text, rect.topLeft());
        }
    }
}

void PaletteBarChartView::placeLineMarks(TextOccupancy& taken, qreal slot) {
    const QRectF plot = chart()->plotArea();
    QString lastShown;
    qreal lastRight = plot.left();
    for (std::size_t i = 0; i < lineValues_.size(); ++i) {
        const Text& mark = lineMarkTexts_[i];
        const QSizeF size = lineMarks_.footprint(mark.size);
        const bool crowded = size.width() + 2 * textClearance > slot;
        // On a crowded line, a mark that repeats the last one shown adds nothing.
        if (crowded && mark.text == lastShown) {
            continue;
        }
        const QPointF point =
            chart()->mapToPosition(QPointF(static_cast<qreal>(i), lineValues_[i]), line_);
        QRectF rect(QPointF(point.x() - size.width() / 2, 0), size);
        keepWithin(rect, plot.left(), plot.right());
        // Crowded marks follow the line from left to right rather than pile up where it climbs.
        if (crowded && rect.left() < lastRight) {
            continue;
        }
        // Above the point, else below it, wherever no mark of a bar stands.
        for (const qreal top : {point.y() - markGap - size.height(), point.y() + markGap}) {
            rect.moveTop(top);
            if (rect.top() >= plot.top() && rect.bottom() <= plot.bottom() && taken.tryTake(rect)) {
                lineMarks_.place(mark.text, rect.topLeft());
                lastShown = mark.text;
                lastRight = rect.right();
                break;
            }
        }
    }
}

void PaletteBarChartView::placeLabels(qreal slot) {
    const QRectF plot = chart()->plotArea();
    const std::vector<Text>& labels = shownBars_.labels;
    const qreal chartWidth = chart()->size().width();
    for (const int i : spacedIndices(static_cast<int>(labels.size()), slot,
                                     shownBars_.widestLabel + labelSpacing)) {
        const Text& label = labels[static_cast<std::size_t>(i)];
        const qreal centre = chart()->mapToPosition(QPointF(i, 0), bars_).x();
        QRectF rect(QPointF(centre - label.size.width() / 2, plot.bottom() + labelGap), label.size);
        keepWithin(rect, 0, chartWidth);
        labels_.place(label.text, rect.topLeft());
    }
}

SpinsBetweenWinsChartView::SpinsBetweenWinsChartView(QWidget* parent)
    : PaletteBarChartView(
          {QStringLiteral("Chart1"), QStringLiteral("Series2"), QStringLiteral("Series3"),
           QStringLiteral("当選間回転数　（横軸：当選回転数　縦軸：該当回数）"),
           QColor(128, 255, 255), true, true},
          parent) {}

void SpinsBetweenWinsChartView::clear() {
    clearAll();
}

void SpinsBetweenWinsChartView::draw(const SpinsBetweenWinsChart& chart) {
    drawBars(chart.bars, chart.line);
}

WinsPerTrialChartView::WinsPerTrialChartView(QWidget* parent)
    : PaletteBarChartView(
          {QStringLiteral("Chart3"), QStringLiteral("BarSeries1"),
           QStringLiteral("FastLineSeries1"),
           QStringLiteral("一試行における当選回数　（横軸：当選回数　縦軸：該当試行数）"),
           QColor(176, 255, 176), false, false},
          parent) {}

void WinsPerTrialChartView::clear() {
    clearAll();
}

void WinsPerTrialChartView::draw(const WinsPerTrialChart& chart) {
    drawBars(chart.bars, {});
}

GapAgainstExpectationChartView::GapAgainstExpectationChartView(QWidget* parent)
    : ResultChartView(QStringLiteral("Chart2"), QStringLiteral("当選確率に対して○倍で当選した割合"),
                      QColor(255, 255, 128), parent),
      series4_(new QHorizontalBarSeries),
      categories_(new QBarCategoryAxis),
      counts_(new QValueAxis),
      marks_(chart(), QStringLiteral("Series4")),
      labels_(chart(), chartLabelOwner) {
    series4_->setObjectName(QStringLiteral("Series4"));
    series4_->setBarWidth(0.7);
    addSeries(series4_);
    addAxis(counts_, Qt::AlignBottom);
    counts_->setGridLineVisible(true);
    counts_->setLabelFormat(QStringLiteral("%.0f"));
    // The narrow chart would cut its last count ("1,000") to "1,..."; the margin has room for it.
    counts_->setTruncateLabels(false);
    addAxis(categories_, Qt::AlignLeft);
    categories_->setLabelsVisible(false);
    series4_->attachAxis(counts_);
    series4_->attachAxis(categories_);
    chart()->setPlotAreaBackgroundVisible(true);
    chart()->setPlotAreaBackgroundBrush(Qt::white);
    chart()->setPlotAreaBackgroundPen(QPen(Qt::gray, 0));
    // The panel behind the chart.
    setBackgroundBrush(QColor(253, 254, 203));
    followPlotArea();
}

void GapAgainstExpectationChartView::clear() {
    drawBars({});
}

void GapAgainstExpectationChartView::draw(const GapAgainstExpectationChart& chart) {
    drawBars(chart.bars);
}

void GapAgainstExpectationChartView::drawBars(std::span<const ChartBar> bars) {
    shownBars_ = measuredBars(bars);
    // The category axis ignores setReverse(): the bars go in bottom first.
    const std::vector<ChartBar> bottomUp(bars.rbegin(), bars.rend());

    series4_->clear();
    categories_->clear();
    categories_->append(categoryTexts(bottomUp));
    setCountRange(*counts_, shownBars_.maxValue, 1.35);
    chart()->setMargins(
        QMargins(static_cast<int>(std::ceil(shownBars_.widestLabel + labelGap)) + chartMargin,
                 chartMargin, chartMargin, chartMargin));
    chart()->layout()->activate();
    if (!bottomUp.empty()) {
        auto* set = new QBarSet(QString());
        for (const ChartBar& bar : bottomUp) {
            set->append(static_cast<qreal>(bar.value));
        }
        const QColor brown(128, 64, 0);
        set->setBrush(barGradient(brown, Qt::Vertical));
        set->setPen(QPen(brown.darker(130), 0));
        series4_->append(set);
    }
    placeOverlays();
}

void GapAgainstExpectationChartView::placeOverlays() {
    marks_.begin();
    labels_.begin();
    const QRectF plot = chart()->plotArea();
    const int count = static_cast<int>(shownBars_.values.size());
    if (count > 0 && plot.width() > 0 && plot.height() > 0) {
        TextOccupancy taken;
        for (int k = 0; k < count; ++k) {
            const Text& mark = shownBars_.marks[static_cast<std::size_t>(k)];
            const QPointF end = chart()->mapToPosition(
                QPointF(shownBars_.values[static_cast<std::size_t>(k)], count - 1 - k), series4_);
            QRectF rect(QPointF(end.x() + markGap * 2, end.y() - mark.size.height() / 2),
                        mark.size);
            keepWithin(rect, plot.left(), plot.right());
            if (taken.tryTake(rect)) {
                marks_.place(mark.text, rect.topLeft());
            }
        }
        const qreal slot = plot.height() / count;
        for (const int k : spacedIndices(count, slot, textMetrics_.height())) {
            const Text& label = shownBars_.labels[static_cast<std::size_t>(k)];
            const qreal centre = chart()->mapToPosition(QPointF(0, count - 1 - k), series4_).y();
            labels_.place(label.text, QPointF(plot.left() - labelGap - label.size.width(),
                                              centre - label.size.height() / 2));
        }
    }
    marks_.end();
    labels_.end();
}

}  // namespace ruvenka

#include "charts/ResultChartView.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLinearGradient>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace ruvenka {

namespace {

QString labelText(const ChartBar& bar) {
    return QString::fromStdString(bar.label).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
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

void ResultChartView::keepWithin(QRectF& rect, qreal left, qreal right) {
    if (rect.right() > right) {
        rect.moveRight(right);
    }
    if (rect.left() < left) {
        rect.moveLeft(left);
    }
}

}  // namespace ruvenka

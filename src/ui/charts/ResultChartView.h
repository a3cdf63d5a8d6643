#pragma once
// The three result charts as Qt Charts views, one class per chart over this small shared base.
// Each view only shows what the core computed (analysis/ResultAnalysis.h): draw() copies the
// bars, labels and line points into its series and draws the core's mark texts over them; clear()
// empties the series. Marks, category labels and Chart1's 3D faces are drawn by the views
// themselves (charts/ChartOverlays.h) and re-placed on every change of the plot area, so they
// follow resizes at once.
//
// Every view and series has the objectName of the window's control (Chart1, Series2 ...), and
// the series are QObject descendants of their view, so findChild() reaches them from the window.

#include <QChartView>
#include <QString>
#include <span>
#include <vector>

#include "analysis/ChartBar.h"
#include "charts/ChartOverlays.h"

class QValueAxis;

namespace ruvenka {

// The frame the three charts share: title, background gradient, no legend, chart texts in the
// chart face, and the re-placing of what the view draws itself whenever the plot area changes.
class ResultChartView : public QChartView {
    Q_OBJECT

  protected:
    // Pixels between a bar (or a line point) and its mark, and between the plot area and labels.
    static constexpr qreal markGap = 2;
    static constexpr qreal labelGap = 4;
    // Room around the chart.
    static constexpr int chartMargin = 6;

    ResultChartView(const QString& name, const QString& title, const QColor& backgroundEnd,
                    QWidget* parent);

    // Places marks, labels and faces for the current plot area and data.
    virtual void placeOverlays() = 0;
    // From now on placeOverlays() follows every change of the plot area; called once the
    // derived view is complete.
    void followPlotArea();

    // Adds a series; returns the z at which Qt Charts stacks it.
    qreal addSeries(QAbstractSeries* series);
    // An axis in the chart face, without grid lines.
    void addAxis(QAbstractAxis* axis, Qt::Alignment alignment);
    // A count axis from 0 with room above `maxValue` for marks, ticks on round whole numbers.
    static void setCountRange(QValueAxis& axis, double maxValue, double headroom);

    struct Text {
        QString text;
        QSizeF size;
    };
    Text measured(const QString& text) const;

    // The bars as the view draws them, in the core's order: values, mark and label texts.
    struct MeasuredBars {
        std::vector<double> values;
        std::vector<Text> marks;
        std::vector<Text> labels;
        double maxValue = 0;
        qreal widestLabel = 0;
    };
    MeasuredBars measuredBars(std::span<const ChartBar> bars) const;

    // Moves `rect` sideways into [left, right] where it fits.
    static void keepWithin(QRectF& rect, qreal left, qreal right);

    const QFontMetricsF textMetrics_;
};

}  // namespace ruvenka

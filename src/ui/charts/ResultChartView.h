#pragma once
// The chart views over Qt Charts, one class per chart over this small shared base: the main
// window's three result charts and the money page's spread and slump graph. Each view only shows
// what the core computed (analysis/results/ResultAnalysis.h, analysis/money/BalanceAnalysis.h):
// draw() copies the bars, labels and line points into its series and draws the core's mark texts
// over them; clear() empties the series. Marks, labels and Chart1's 3D faces are drawn by the
// views themselves (charts/TextLayer.h, charts/AxisLabels.h, charts/PaletteBars.h) and re-placed
// on every change of the plot area, so they follow resizes at once.
//
// A right click offers the chart as a PNG file or on the clipboard, as the view shows it.
//
// Every view and series has the objectName of the window's control (Chart1, Series2 ...), and
// the series are QObject descendants of their view, so findChild() reaches them from the window.

#include <QChartView>
#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "analysis/charts/ChartBar.h"
#include "charts/AxisLabels.h"
#include "charts/TextLayer.h"
#include "export/RunIdentity.h"

namespace ruvenka {

// The frame the charts share: title, background gradient, no legend, chart texts in the
// chart face, and the re-placing of what the view draws itself whenever the plot area changes.
// Where the chart is too narrow for its title in one line, the title breaks at ideographic spaces.
class ResultChartView : public QChartView {
    Q_OBJECT

  public:
    QSize minimumSizeHint() const override { return smallest_; }

    // The run the chart shows: its saved image carries the run's settings and seed as PNG text
    // fields, and its default file name names them.
    void setRun(const RunIdentity& run) { runs_ = {run}; }
    // Runs shown side by side (machines compared): the image carries each run's fields.
    void setRuns(std::vector<RunIdentity> runs) { runs_ = std::move(runs); }
    // Empties the chart. One that shows nothing since its last clear() is left as it is: laying
    // it out again would cost a good part of a frame, and Start clears every chart.
    void clear();

  protected:
    // Pixels between a bar (or a line point) and its mark.
    static constexpr qreal markGap = 2;
    // Room around the chart.
    static constexpr int chartMargin = 6;

    // `smallest` is the least size at which the chart's texts still find room, whatever the
    // counts; the window's layout shrinks the view no further.
    ResultChartView(const QString& name, const QString& title, const QColor& backgroundEnd,
                    const QSize& smallest, QWidget* parent);

    // Places marks, labels and faces for the current plot area and data.
    virtual void placeOverlays() = 0;
    // Draws the chart with nothing in it, for clear().
    virtual void drawEmpty() = 0;
    // Whatever draws into the chart calls this first.
    void markDrawn() { blank_ = false; }
    // From now on placeOverlays() follows every change of the plot area; called once the
    // derived view is complete.
    void followPlotArea();

    // The room kept around the plot area (for the labels the view draws) and around the title.
    void setChartMargins(const QMargins& margins);

    // Adds a series; returns the z at which Qt Charts stacks it.
    qreal addSeries(QAbstractSeries* series);
    // An axis in the chart face, without grid lines.
    void addAxis(QAbstractAxis* axis, Qt::Alignment alignment);
    // A count axis runs from 0 to `top`, a whole number of round steps (at most five).
    struct CountRange {
        double top;
        double step;
    };
    // `headroom` times the highest value, and enough more that each bar's mark finds
    // `markRoom[i]` pixels beyond the end of its bar on a plot `length` pixels long.
    static CountRange countRange(const std::vector<double>& values,
                                 const std::vector<qreal>& markRoom, qreal length, double headroom);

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
        qreal widestLabel = 0;
    };
    MeasuredBars measuredBars(std::span<const ChartBar> bars) const;

    // Moves `rect` sideways into [left, right] where it fits.
    static void keepWithin(QRectF& rect, qreal left, qreal right);

    // Expected values are drawn dashed, in this dark colour.
    static const QColor theoryColour;
    // Places the caption of the expected values in the plot area, as near its top right corner
    // as it keeps clear of the texts taken so far, of `solids` and of `lines`.
    void placeTheoryCaption(TextOccupancy& taken, const std::vector<QRectF>& solids,
                            const std::vector<QPolygonF>& lines);
    void hideTheoryCaption();

    const QFontMetricsF textMetrics_;

  private:
    void resizeEvent(QResizeEvent* event) override;
    void fitTitle();
    // The context menu: the chart as a PNG file, or on the clipboard.
    void saveImage();
    void copyImage();

    // None before any run.
    std::vector<RunIdentity> runs_;
    // Nothing drawn since the last clear().
    bool blank_ = false;

    const QString title_;
    const QSize smallest_;
    TextLayer theoryCaption_;
    const Text theoryCaptionText_;
};

}  // namespace ruvenka

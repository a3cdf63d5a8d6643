#pragma once
// The three result charts as Qt Charts views. Each view only shows what the core computed
// (analysis/ResultAnalysis.h): draw() copies the bars, labels and line points into its series and
// draws the core's mark texts over them; clear() empties the series. Marks, category labels and
// Chart1's 3D faces are drawn by the views themselves (analysis/ChartOverlays.h) and re-placed on
// every change of the plot area, so they follow resizes at once.
//
// Every view and series has the objectName of the window's control (Chart1, Series2 ...), and
// the series are QObject descendants of their view, so findChild() reaches them from the window.

#include <QChartView>
#include <QString>
#include <memory>
#include <span>
#include <vector>

#include "charts/ChartOverlays.h"
#include "analysis/GapAgainstExpectationChart.h"
#include "analysis/SpinsBetweenWinsChart.h"
#include "analysis/WinsPerTrialChart.h"

class QBarCategoryAxis;
class QHorizontalBarSeries;
class QLineSeries;
class QStackedBarSeries;
class QValueAxis;

namespace ruvenka {

// The frame the three charts share: title, background gradient, no legend, chart texts in the
// chart face, and the re-placing of what the view draws itself whenever the plot area changes.
class ResultChartView : public QChartView {
    Q_OBJECT

  protected:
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

    const QFontMetricsF textMetrics_;
};

// Chart1 and Chart3: vertical bars, each in its palette colour with a gradient, value marks above
// them, labels under them and a line on a right-hand axis (shown with its marks in Chart1,
// inactive in Chart3).
class PaletteBarChartView : public ResultChartView {
    Q_OBJECT

  protected:
    struct Look {
        QString chartName;
        QString barsName;
        QString lineName;
        QString title;
        QColor backgroundEnd;
        bool threeD = false;
        bool lineShown = false;
    };
    PaletteBarChartView(const Look& look, QWidget* parent);

    void clearAll();
    void drawBars(const std::vector<ChartBar>& bars, const std::vector<CumulativePoint>& line);

  private:
    void placeOverlays() override;
    void placeBars(TextOccupancy& taken, qreal slot, qreal depth);
    void placeLineMarks(TextOccupancy& taken, qreal slot);
    // Whether a bar under `mark` is taller than `value`.
    bool risesInto(const QRectF& mark, double value, qreal plotLeft, qreal slot) const;
    void placeLabels(qreal slot);

    QStackedBarSeries* bars_;
    QLineSeries* line_;
    QBarCategoryAxis* categories_;
    QValueAxis* counts_;
    QValueAxis* percents_;
    std::unique_ptr<BarFaces> faces_;
    TextLayer barMarks_;
    TextLayer lineMarks_;
    TextLayer labels_;

    MeasuredBars shownBars_;
    std::vector<double> lineValues_;
    std::vector<Text> lineMarkTexts_;
};

// Chart1 "当選間回転数": Series2 (bars, 3D) and Series3 (the cumulative line, right axis).
class SpinsBetweenWinsChartView : public PaletteBarChartView {
    Q_OBJECT

  public:
    explicit SpinsBetweenWinsChartView(QWidget* parent = nullptr);

    void clear();
    void draw(const SpinsBetweenWinsChart& chart);
};

// Chart3 "一試行における当選回数": BarSeries1 (bars, flat) and FastLineSeries1 (inactive, never
// filled).
class WinsPerTrialChartView : public PaletteBarChartView {
    Q_OBJECT

  public:
    explicit WinsPerTrialChartView(QWidget* parent = nullptr);

    void clear();
    void draw(const WinsPerTrialChart& chart);
};

// Chart2 "当選確率に対して○倍で当選した割合": Series4, twelve horizontal brown bars, "～1/10" at
// the top and "ノーヒット" at the bottom, each marked with its share.
class GapAgainstExpectationChartView : public ResultChartView {
    Q_OBJECT

  public:
    explicit GapAgainstExpectationChartView(QWidget* parent = nullptr);

    void clear();
    void draw(const GapAgainstExpectationChart& chart);

  private:
    void drawBars(std::span<const ChartBar> bars);
    void placeOverlays() override;

    QHorizontalBarSeries* series4_;
    QBarCategoryAxis* categories_;
    QValueAxis* counts_;
    TextLayer marks_;
    TextLayer labels_;

    // In the core's order, top to bottom.
    MeasuredBars shownBars_;
};

}  // namespace ruvenka

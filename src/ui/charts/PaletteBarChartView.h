#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "analysis/charts/SpinsBetweenWinsChart.h"
#include "charts/PaletteBars.h"
#include "charts/ResultChartView.h"

class QBarCategoryAxis;
class QLineSeries;
class QStackedBarSeries;

namespace ruvenka {

// Chart1 and Chart3: vertical bars, each in its palette colour with a gradient, value marks above
// them, labels under them and a line on a right-hand axis (shown with its marks in Chart1,
// inactive in Chart3).
class PaletteBarChartView : public ResultChartView {
    Q_OBJECT

  public:
    // Draws the expected values no more.
    void hideTheory();

  protected:
    struct Look {
        QString chartName;
        QString barsName;
        QString lineName;
        QString title;
        QColor backgroundEnd;
        QSize smallest;
        bool threeD = false;
        bool lineShown = false;
        // The expected count of each bar; where the line is shown, the expected percentage of
        // each of its points too.
        QString theoryName = {};
        QString theoryLineName = {};
    };
    PaletteBarChartView(const Look& look, QWidget* parent);

    // Draws the bars and the line, without expected values.
    void drawBars(const std::vector<ChartBar>& bars, const std::vector<CumulativePoint>& line);
    // The expected count of each bar as a dashed line with markers over the bars and, where the
    // line is shown, the expected percentage at each of its points as a thin dashed line beside it.
    void showTheoryValues(std::span<const double> counts, std::span<const double> percents);

  private:
    // The diameter of the markers on the expected counts; where bars are narrower than two
    // markers, the dashed line goes on without them.
    static constexpr qreal theoryMarkerSize = 5;

    void dropTheory();
    // Room for the labels and a count axis that shows every bar, mark and expected value.
    void fitAxes();
    // In PaletteBarChartViewOverlays.cpp, as the functions below.
    void placeOverlays() override;
    // Empties the bars, the line and everything drawn over them.
    void drawEmpty() override;
    // The depth of the 3D faces when each bar has `slot` pixels (0 for flat bars).
    qreal faceDepth(qreal slot) const;
    // Collects the rectangles of the bars and their faces in `solids`.
    void placeBars(TextOccupancy& taken, qreal slot, qreal depth, std::vector<QRectF>& solids);
    void placeLineMarks(TextOccupancy& taken, qreal slot);
    // Whether a bar under `mark` is taller than `value`.
    bool risesInto(const QRectF& mark, double value, qreal plotLeft, qreal slot) const;
    void placeLabels(qreal slot);

    QStackedBarSeries* bars_;
    QLineSeries* line_;
    QLineSeries* theory_;
    // Only where the line is shown.
    QLineSeries* theoryLine_ = nullptr;
    QBarCategoryAxis* categories_;
    QValueAxis* counts_;
    QValueAxis* percents_;
    std::unique_ptr<BarFaces> faces_;
    TextLayer barMarks_;
    TextLayer lineMarks_;
    TextLayer labels_;
    AxisLabels countLabels_;
    // Only where the line is shown.
    std::optional<AxisLabels> percentLabels_;

    MeasuredBars shownBars_;
    std::vector<double> lineValues_;
    std::vector<Text> lineMarkTexts_;
    // Empty while no expected values are drawn.
    std::vector<double> theoryCounts_;
};

}  // namespace ruvenka

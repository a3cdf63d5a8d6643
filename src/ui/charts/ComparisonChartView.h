#pragma once

#include <QColor>
#include <QList>
#include <vector>

#include "charts/ResultChartView.h"

class QLineSeries;
class QValueAxis;

namespace ruvenka {

// The charts of the comparison page: one line per machine in the machine's colour, named in a
// legend, over a value axis on each side. A line is its points' values at evenly spaced
// positions (the days of a slump graph, the classes of yen of a spread); the view keeps the whole
// lines and draws them decimated to its plot area's width (slumpLine), as the money page's slump
// graph does. The series are named "<chart name>Series1" … in the machines' order.
class ComparisonChartView : public ResultChartView {
    Q_OBJECT

  public:
    struct Line {
        QString name;
        // The position of the first value and the step between two values.
        double start = 0;
        double step = 1;
        std::vector<double> values;
    };

    // markers: whether each point is marked (for a few points, the classes of a spread).
    ComparisonChartView(const QString& name, const QString& title, const QColor& backgroundEnd,
                        bool markers, QWidget* parent = nullptr);

    // The machines' colours, in their order.
    static const QList<QColor>& machineColours();

    void draw(std::vector<Line> lines);

  private:
    void placeOverlays() override;
    void drawEmpty() override;
    // The lines for the plot area's current width.
    void fillLines();

    QList<QLineSeries*> series_;
    QLineSeries* zero_;
    QValueAxis* horizontal_;
    QValueAxis* vertical_;
    AxisLabels horizontalLabels_;
    AxisLabels verticalLabels_;
    std::vector<Line> lines_;
    // The plot area's width the lines were decimated for.
    int columns_ = 0;
};

}  // namespace ruvenka

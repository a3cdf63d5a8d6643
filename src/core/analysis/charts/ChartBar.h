#pragma once
// The result charts' data: for each chart of the main window, its bars with their category
// labels and the texts drawn at them, ready for a chart view to copy. Chart1 is
// SpinsBetweenWinsChart, Chart2 GapAgainstExpectationChart and Chart3 WinsPerTrialChart; the first
// two class the gaps of one shared pass over the history (GapTally), and every mark is written in
// the charts' own formats (MarkFormat). ChartBar, the bar they all return, is also the bar of the
// money page's spread.
//
// One bar of a chart as the window draws it.

#include <cstdint>
#include <string>

namespace ruvenka {

struct ChartBar {
    // A count: 64-bit because a run may hold more than 2^31 wins.
    std::int64_t value = 0;
    // The category label; a two-line label holds "\r\n" between its lines.
    std::string label;
    // The text drawn at the bar (its value or its share), already in the chart's mark format.
    std::string mark;
};

}  // namespace ruvenka

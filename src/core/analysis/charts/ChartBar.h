#pragma once
// One bar of a result chart as the window draws it.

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

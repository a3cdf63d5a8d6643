#pragma once
// A figure of the 詳細分析 window's pages as a row: its caption, the run's text and the theory's
// ("-" where there is none). The drought and money figures both come as rows.

#include <string>
#include <string_view>

namespace ruvenka {

struct FigureRow {
    std::string caption;
    std::string run;
    std::string theory;
    // What the row shows, whatever its caption's numbers: the key of its help, and the objectName
    // of its labels on the page. The points of one section share theirs.
    std::string_view name = {};

    bool operator==(const FigureRow&) const = default;
};

}  // namespace ruvenka

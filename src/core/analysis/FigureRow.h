#pragma once
// A figure of the 詳細分析 window's pages as a row: its caption, the run's text and the theory's
// ("-" where there is none). The drought and money figures both come as rows.

#include <string>

namespace ruvenka {

struct FigureRow {
    std::string caption;
    std::string run;
    std::string theory;

    bool operator==(const FigureRow&) const = default;
};

}  // namespace ruvenka

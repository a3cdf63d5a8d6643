#pragma once
// The fourteen result labels of the main window's left column ("抽選結果" and
// "一日単位での統計"), as ShowResults writes them and as ClearResults leaves them.

#include <string>
#include <vector>

#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

struct LabelText {
    // The control's name (objectName), e.g. "Label25".
    std::string labelName;
    std::string text;
};

// The fourteen labels in the window's row order: Label25, 26, 27, 28, 29, 30, 35, 37, 31, 32,
// 33, 34, 44, 45. A quotient that cannot be formed (no wins, or a failed division) is "-".
std::vector<LabelText> summaryLabelTexts(const RunSettings& settings,
                                         const RunStatistics& statistics,
                                         const LocaleSeparators& separators);

// The same fourteen labels as ClearResults leaves them: Label27, 34, 35 and 45 "-", the other
// ten empty.
std::vector<LabelText> clearedSummaryLabelTexts();

}  // namespace ruvenka

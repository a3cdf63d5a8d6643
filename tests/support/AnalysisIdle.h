#pragma once
// Waits until a window shows everything it was asked for: none of its analysis jobs (the
// AnalysisJobs among its children, however deep) still awaits its result. Results land through
// the event loop, which runs meanwhile.

#include <QObject>
#include <QTest>
#include <algorithm>

#include "widgets/AnalysisJobs.h"

namespace ruvenka::testing {

inline bool analysisIdle(const QObject& window) {
    const QList<AnalysisJobs*> lanes = window.findChildren<AnalysisJobs*>();
    return std::none_of(lanes.begin(), lanes.end(),
                        [](const AnalysisJobs* jobs) { return jobs->pending(); });
}

inline bool waitForAnalysis(const QObject& window, int timeoutMs = 30000) {
    return QTest::qWaitFor([&window] { return analysisIdle(window); }, timeoutMs);
}

}  // namespace ruvenka::testing

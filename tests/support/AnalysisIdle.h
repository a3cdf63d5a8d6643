#pragma once
// Waits until a window shows everything it was asked for: none of its analysis jobs still awaits
// its result. Results land through the event loop, which runs meanwhile.

#include <QObject>
#include <QTest>

#include "widgets/AnalysisJobs.h"

namespace ruvenka::testing {

inline bool waitForAnalysis(const QObject& window, int timeoutMs = 30000) {
    return QTest::qWaitFor([&window] { return AnalysisJobs::noneAwaitedIn(window); }, timeoutMs);
}

}  // namespace ruvenka::testing

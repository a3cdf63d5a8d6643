#include "widgets/AnalysisJobs.h"

#include <algorithm>
#include <vector>

namespace ruvenka {

namespace {

// Every AnalysisJobs alive; made and destroyed on the GUI thread only.
std::vector<const AnalysisJobs*>& allJobs() {
    static std::vector<const AnalysisJobs*> jobs;
    return jobs;
}

}  // namespace

AnalysisJobs::AnalysisJobs(QObject* parent) : QObject(parent) {
    allJobs().push_back(this);
}

AnalysisJobs::~AnalysisJobs() {
    cancelAndWait();
    std::erase(allJobs(), this);
}

bool AnalysisJobs::noneAwaitedIn(const QObject& window) {
    const QList<AnalysisJobs*> lanes = window.findChildren<AnalysisJobs*>();
    return std::none_of(lanes.begin(), lanes.end(),
                        [](const AnalysisJobs* jobs) { return jobs->pending(); });
}

bool AnalysisJobs::anyBusy() {
    return std::any_of(allJobs().begin(), allJobs().end(),
                       [](const AnalysisJobs* jobs) { return jobs->runner_.busy(); });
}

void AnalysisJobs::cancel() {
    awaited_ = 0;
    runner_.cancel();
}

void AnalysisJobs::cancelAndWait() {
    cancel();
    runner_.wait();
}

bool AnalysisJobs::take(JobRunner::Ticket ticket) {
    if (ticket != awaited_) {
        return false;
    }
    awaited_ = 0;
    return true;
}

}  // namespace ruvenka

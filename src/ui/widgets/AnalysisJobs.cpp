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
    partTimer_.setSingleShot(true);
    partTimer_.setInterval(0);
    connect(&partTimer_, &QTimer::timeout, this, &AnalysisJobs::placeNextPart);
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
    parts_.clear();
    partTimer_.stop();
    runner_.cancel();
}

void AnalysisJobs::thenPlace(std::function<void()> part) {
    parts_.push_back(std::move(part));
    if (!partTimer_.isActive()) {
        partTimer_.start();
    }
}

void AnalysisJobs::placeNextPart() {
    if (parts_.empty()) {
        return;
    }
    // Taken off first: the last part sees the lane no longer pending, as a whole show() would.
    const std::function<void()> part = std::move(parts_.front());
    parts_.pop_front();
    part();
    // Started after the part: its timer then follows the events the part posted.
    if (!parts_.empty() && !partTimer_.isActive()) {
        partTimer_.start();
    }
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

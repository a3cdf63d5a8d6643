#include "widgets/AnalysisJobs.h"

namespace ruvenka {

AnalysisJobs::AnalysisJobs(QObject* parent) : QObject(parent) {}

AnalysisJobs::~AnalysisJobs() {
    cancelAndWait();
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

#include "widgets/AnalysisJobs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <vector>

namespace ruvenka {

namespace {

// Every AnalysisJobs alive; made and destroyed on the GUI thread only.
std::vector<const AnalysisJobs*>& allJobs() {
    static std::vector<const AnalysisJobs*> jobs;
    return jobs;
}

// The parts of all lanes waiting to be placed, in the order they were queued.
struct QueuedPart {
    AnalysisJobs* lane;
    std::function<void()> part;
};
std::deque<QueuedPart>& queue() {
    static std::deque<QueuedPart> parts;
    return parts;
}

// Owned by the application, so that it goes before the event loop does.
QTimer& partTimer(void (*placeNext)()) {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, placeNext);
    }
    return *timer;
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
    dropParts();
    runner_.cancel();
}

void AnalysisJobs::thenPlace(std::function<void()> part) {
    queue().push_back({this, std::move(part)});
    ++queuedParts_;
    QTimer& timer = partTimer(&AnalysisJobs::placeNextPart);
    if (!timer.isActive()) {
        timer.start();
    }
}

void AnalysisJobs::dropParts() {
    if (queuedParts_ != 0) {
        std::erase_if(queue(), [this](const QueuedPart& queued) { return queued.lane == this; });
        queuedParts_ = 0;
    }
}

void AnalysisJobs::placeNextPart() {
    if (queue().empty()) {
        return;
    }
    // Taken off first: the last part sees its lane no longer pending, as a whole show() would.
    const QueuedPart next = std::move(queue().front());
    queue().pop_front();
    --next.lane->queuedParts_;
    next.part();
    // Started after the part: the timer then follows the events the part posted.
    QTimer& timer = partTimer(&AnalysisJobs::placeNextPart);
    if (!queue().empty() && !timer.isActive()) {
        timer.start();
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

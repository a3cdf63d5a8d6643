// The comparison page's runs: played and priced on the page's lane, their progress, the outcome
// placed into the table and the charts, and the table copied.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <new>

#include "analysis/money/MachineFigures.h"
#include "analysis_window/ComparisonPage.h"
#include "charts/ComparisonChartView.h"
#include "jobs/JobCancelled.h"
#include "simulation/ReplaySeed.h"
#include "simulation/RunInputs.h"
#include "simulation/RunMemory.h"
#include "simulation/fast/FastEngine.h"
#include "widgets/FormHelpers.h"

namespace ruvenka {

namespace {

// Stops the engine at the lane's stop, and reports each day begun as the comparison's progress.
struct LaneControl {
    // Both references point at objects that belong to play() or its caller: the stop token and the
    // page's progress. A LaneControl must not outlive the run it is made for.
    const std::stop_token& stop;
    std::atomic<std::int64_t>& trials;
    // The days of the machines played before this one.
    std::int64_t before;

    bool stopRequested(std::int32_t, std::int32_t) { return stop.stop_requested(); }
    void trialBegun(std::int32_t trial) {
        // A day counts as soon as it begins: with 1000 days before this machine, its trial 0
        // stores 1001. Relaxed order is enough, as the count only moves the bar and no other data
        // is read on the strength of it.
        trials.store(before + trial + 1, std::memory_order_relaxed);
    }
};

constexpr std::string_view outOfMemoryText = "メモリが足りないため比較できません";

}  // namespace

// Every refusal comes before the old outcome is touched: an unreadable plan or a machine too large
// for memory changes the status line only, and the table and charts stay.
void ComparisonPage::CompareButtonClick() {
    PlanReading reading = readPlan();
    if (!reading.plan) {
        statusLabel_->setText(toQString(reading.error));
        return;
    }
    std::int64_t trials = 0;
    for (const RunSettings& settings : reading.plan->settings) {
        // One machine's records at a time: each must fit on its own.
        if (!recordsFitInMemory(settings)) {
            statusLabel_->setText(toQString(runTooLargeMessage));
            return;
        }
        trials += settings.trialCount;
    }
    // A comparison stopped a moment ago may still be leaving the lane's records.
    jobs_.cancelAndWait();
    // At least 1, because showProgress() divides by it.
    totalTrials_ = std::max<std::int64_t>(trials, 1);
    machineCount_ = static_cast<int>(reading.plan->specs.size());
    // Reset only after the wait above, since a job still on the lane writes to the same three
    // values.
    progress_.trials = 0;
    progress_.machine = 0;
    progress_.pricing = false;
    // An empty outcome blanks the table and charts and empties shownRows_, so that a stop or a
    // failure later leaves the bar at 0 in endRun().
    placeOutcome({});
    // The job owns its plan and a copy of the separators, but works on the page's own records and
    // progress. Two jobs at once would mix them, hence the wait before this call.
    jobs_.run(
        [plan = std::move(*reading.plan), &records = records_, &progress = progress_,
         separators = separators_](std::stop_token stop) {
            return play(plan, records, progress, separators, std::move(stop));
        },
        [this](const Outcome& outcome) {
            // Placed before endRun(), which looks at shownRows_ to choose between a full and an
            // empty bar.
            placeOutcome(outcome);
            // Every machine is given the plan's one seed, so the first run's seed speaks for all
            // of them.
            endRun(outcome.error.empty() ? toQString(seedCaption(outcome.runs.front().seed))
                                         : toQString(outcome.error));
        },
        [this] { endRun(toQString(outOfMemoryText)); });
    compareButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    showProgress();
    progressTimer_->start();
}

void ComparisonPage::StopButtonClick() {
    stopComparison();
}

void ComparisonPage::stopComparison() {
    // Without this test a stop with nothing running would replace the last status with the stop
    // message. The cancel here does not wait; the next comparison does.
    if (jobs_.pending()) {
        jobs_.cancel();
        endRun(QStringLiteral("中止しました"));
    }
}

// Plays the machines in turn on one set of records and prices each while its records still stand,
// keeping only price and report. The table, spread and charts are built once all are priced. A
// stop or a lack of memory leaves by an exception, an error in pricing by the outcome's error
// text.
ComparisonPage::Outcome ComparisonPage::play(const Plan& plan, RunRecords& records,
                                             Progress& progress, const LocaleSeparators& separators,
                                             std::stop_token stop) {
    std::vector<PricedMachineRun> priced;
    Outcome outcome;
    std::int64_t before = 0;
    // Whatever ends the runs (the last, a stop, memory), their records go with them.
    struct Release {
        RunRecords& records;
        ~Release() { records.history.clear(); }
    } release{records};
    for (std::size_t index = 0; index < plan.specs.size(); ++index) {
        progress.machine = static_cast<int>(index);
        progress.pricing = false;
        // The last machine's records go before this one's are made.
        records.history.clear();
        records.statistics.clearExceptFewestWins();
        records.settings = plan.settings[index];
        records.seed = plan.seed;
        LaneControl control{stop, progress.trials, before};
        const RunEnd end = playWindowRun(records.settings, records.seed, records.history,
                                         records.statistics, RunControlRef(control));
        // Turned into the exception a failed allocation throws, so that both ways of running out
        // of memory end alike.
        if (end == RunEnd::outOfMemory) {
            throw std::bad_alloc();
        }
        // A stopped run may have ended short of its days, so it must not reach the pricing.
        throwIfStopped(stop);
        progress.pricing = true;
        priced.push_back(
            pricedMachineRun(records, plan.specs[index], plan.conditions, separators, stop));
        before += records.settings.trialCount;
        outcome.runs.push_back({records.settings, records.seed});
        if (!priced.back().report.error.empty()) {
            outcome.error = plan.specs[index].name + "：" + priced.back().report.error;
        }
    }
    // The rows are still empty here, so placeOutcome() shows a blank table while the status names
    // the machine and its error.
    if (!outcome.error.empty()) {
        return outcome;
    }
    std::vector<ComparedMachine> machines;
    std::vector<std::span<const double>> days;
    for (std::size_t index = 0; index < priced.size(); ++index) {
        // Pointers and spans into `priced` are taken only now that it has its final size: taken in
        // the loop above, they would dangle once a push_back moved its elements.
        machines.push_back(
            {&plan.specs[index], outcome.runs[index], &priced[index].price, &priced[index].report});
        days.emplace_back(priced[index].price.dayBalances);
        outcome.names.push_back(plan.specs[index].name);
    }
    outcome.rows = comparisonTable(machines, separators);
    outcome.spread = sharedDaySpread(days, stop);
    // Moved out last, because comparisonTable() was given pointers to these same reports.
    for (PricedMachineRun& run : priced) {
        outcome.cumulative.push_back(std::move(run.report.cumulative));
    }
    outcome.conditions =
        comparisonConditionsText(plan.settings.front().spinsPerTrial,
                                 plan.settings.front().trialCount, plan.conditions, separators);
    return outcome;
}

void ComparisonPage::showProgress() {
    const std::int64_t trials = progress_.trials.load(std::memory_order_relaxed);
    // Multiplied before dividing, in 64 bits: 250 of 1000 days on a bar of 100 gives 25, while
    // dividing first would give 0 until the end.
    progressBar_->setValue(static_cast<int>(trials * progressBar_->maximum() / totalTrials_));
    statusLabel_->setText(
        QStringLiteral("機種 %1/%2 を%3…")
            .arg(progress_.machine.load() + 1)
            .arg(machineCount_)
            .arg(progress_.pricing.load() ? QStringLiteral("集計中") : QStringLiteral("実行中")));
}

void ComparisonPage::placeOutcome(const Outcome& outcome) {
    shownRows_ = outcome.rows;
    for (std::size_t row = 0; row < tableLabels_.size(); ++row) {
        // Column 0 is left as it is; table column 3 shows values[2]. Cells beyond the outcome's
        // rows or values are blanked, so nothing of a wider comparison before stays behind.
        for (std::size_t column = 1; column < tableLabels_[row].size(); ++column) {
            const bool shown =
                row < shownRows_.size() && column - 1 < shownRows_[row].values.size();
            tableLabels_[row][column]->setText(shown ? toQString(shownRows_[row].values[column - 1])
                                                     : QString());
        }
    }
    conditionsLabel_->setText(shownRows_.empty()
                                  ? QStringLiteral("「比較を実行」を押すと、ここに結果が出ます")
                                  : toQString(outcome.conditions));
    copyButton_->setEnabled(!shownRows_.empty());
    std::vector<ComparisonChartView::Line> spread;
    std::vector<ComparisonChartView::Line> slump;
    const std::vector<double>& middles = outcome.spread.classMiddles;
    for (std::size_t index = 0; index < outcome.cumulative.size(); ++index) {
        const QString name = toQString(outcome.names[index]);
        if (!middles.empty()) {
            // A line takes its first x and its step: middles 500 and 1500 give 500 and 1000. A
            // single class has no neighbour to measure from, so its step is 1.
            spread.push_back({name, middles.front(),
                              middles.size() > 1 ? middles[1] - middles[0] : 1.0,
                              outcome.spread.days[index]});
        }
        slump.push_back({name, 0, 1, outcome.cumulative[index]});
    }
    spreadChart_->draw(std::move(spread));
    slumpChart_->draw(std::move(slump));
    for (ComparisonChartView* chart : {spreadChart_, slumpChart_}) {
        chart->setRuns(outcome.runs);
    }
}

// The common end of a finished, failed or stopped comparison. Whatever is to be shown must be
// placed before it.
void ComparisonPage::endRun(const QString& status) {
    progressTimer_->stop();
    progressBar_->setValue(shownRows_.empty() ? 0 : progressBar_->maximum());
    stopButton_->setEnabled(false);
    lastStatus_ = status;
    checkInputs();
}

// Copies from shownRows_, not from the labels, under the line of conditions. placeOutcome()
// disables the copy button while there are no rows.
void ComparisonPage::copyTable() {
    QGuiApplication::clipboard()->setText(conditionsLabel_->text() + QStringLiteral("\n") +
                                          toQString(comparisonTableText(shownRows_)));
}

}  // namespace ruvenka

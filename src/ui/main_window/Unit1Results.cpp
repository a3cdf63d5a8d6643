// TForm1's results: what a finished run shows (the figures, the charts and their overlays, the
// history and its filter, the history's CSV), each computed on an analysis job from the records
// and placed into the controls when it lands.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <memory>

#include "analysis/theory/TheoryOverlays.h"
#include "charts/GapAgainstExpectationChartView.h"
#include "charts/SpinsBetweenWinsChartView.h"
#include "charts/WinsPerTrialChartView.h"
#include "export/HistoryCsv.h"
#include "main_window/Unit1.h"
#include "widgets/FormHelpers.h"
#include "widgets/SpinEdit.h"

namespace ruvenka {

namespace {

// A history of this many entries takes a moment to save (about a tenth of a second): its save
// shows its progress and can be cancelled.
constexpr std::int64_t historyEntriesShownWithProgress = 1'000'000;
// The parts of a run's results that Label13 waits for: the figures, the charts (with their
// overlays) and the list.
constexpr int tallyingParts = 3;
// Behind the lines of the history that matched the filter; their text stays as it is.
const QColor matchedLineColour(255, 236, 160);

}  // namespace

void TForm1::ClearResults() {
    stopAnalysis();
    emit resultsCleared();
    // No job of any window is left to read the tally.
    gaps_.clear();
    records_.statistics.clearExceptFewestWins();
    setFigureLabels(clearedSummaryFigures());
    drawnCharts_.reset();
    setExportsEnabled(false);
    showRunStatus({});
}

void TForm1::ShowResults() {
    Label13->show();
    tallying_ = true;
    figureJobs_.run(
        [this](std::stop_token) {
            return summaryFigures(records_.settings, records_.statistics,
                                  records_.history.trialsBegun(), separators_);
        },
        [this](const SummaryFigures& figures) {
            setFigureLabels(figures);
            followTallying();
        },
        [this] { showAnalysisOutOfMemory(); });
    DrawCharts({SpinEdit1->value(), CheckBox1->isChecked(), Edit1->text().toStdString(),
                Edit2->text().toStdString(), separators_.group});
    FillHistoryList();
    setExportsEnabled(true);
    followTallying();
    emit resultsShown();
}

void TForm1::setFigureLabels(const SummaryFigures& figures) {
    for (std::size_t i = 0; i < std::size(summaryFigureCaptions); ++i) {
        (this->*figureRows[i].figure)
            ->setText(QString::fromStdString(figures.*summaryFigureCaptions[i].figure));
    }
}

void TForm1::DrawCharts(const ChartControls& controls) {
    // Overlays of the bars being replaced would not fit the new ones.
    overlayJobs_.cancel();
    drawnCharts_ = controls;
    chartJobs_.run(
        [this, controls](std::stop_token stop) {
            return resultCharts(records_, gaps_.get(records_.history, stop), controls, separators_,
                                stop);
        },
        [this](ResultCharts charts) {
            // A chart per turn: each takes Qt Charts a good part of a frame to lay out and paint.
            const auto shown = std::make_shared<const ResultCharts>(std::move(charts));
            const RunIdentity run{records_.settings, records_.seed};
            Chart1->draw(shown->chart1);
            Chart1->setRun(run);
            chartJobs_.thenPlace([this, shown, run] {
                Chart2->draw(shown->chart2);
                Chart2->setRun(run);
            });
            chartJobs_.thenPlace([this, shown, run] {
                Chart3->draw(shown->chart3);
                Chart3->setRun(run);
                if (CheckBox2->isChecked()) {
                    CheckBox2Click();
                }
                followTallying();
            });
        },
        [this] { showAnalysisOutOfMemory(); });
}

void TForm1::RedrawCharts() {
    if (!drawnCharts_) {
        return;
    }
    // Only the drawing options change: the probability stays the one the run was
    // drawn with, whatever Edit1 and Edit2 hold for the next run.
    ChartControls controls = *drawnCharts_;
    controls.divisions = SpinEdit1->value();
    controls.evenDivisions = CheckBox1->isChecked();
    if (controls != *drawnCharts_) {
        DrawCharts(controls);
    }
}

void TForm1::CheckBox2Click() {
    // Charts still to come put the overlays on when they land.
    if (!drawnCharts_ || chartJobs_.pending()) {
        return;
    }
    if (!CheckBox2->isChecked()) {
        overlayJobs_.cancel();
        Chart1->hideTheory();
        Chart2->hideTheory();
        Chart3->hideTheory();
        return;
    }
    overlayJobs_.run(
        [this, controls = *drawnCharts_](std::stop_token stop) {
            return theoryOverlays(records_, controls, std::move(stop));
        },
        [this](TheoryOverlays theory) {
            if (theory.empty()) {
                Chart1->hideTheory();
                Chart2->hideTheory();
                Chart3->hideTheory();
                followTallying();
                return;
            }
            const auto shown = std::make_shared<const TheoryOverlays>(std::move(theory));
            Chart1->showTheory(shown->chart1Counts, shown->chart1Cumulative);
            overlayJobs_.thenPlace([this, shown] { Chart2->showTheory(shown->chart2Shares); });
            overlayJobs_.thenPlace([this, shown] {
                Chart3->showTheory(shown->chart3Counts);
                followTallying();
            });
        },
        [this] { showAnalysisOutOfMemory(); });
}

void TForm1::FillHistoryList() {
    listJobs_.run(
        [this](std::stop_token stop) {
            return toStringList(fullHistoryListing(records_.history, separators_.group, stop));
        },
        [this](const QStringList& lines) {
            showHistory(lines, {});
            // The whole history stands again, so the count of a filter no longer applies.
            Label42->setText(toQString(matchCountCaption));
            Label42->adjustSize();
            followTallying();
        },
        [this] { showAnalysisOutOfMemory(); });
}

void TForm1::Button5Click() {
    const HistoryFilterMode mode =
        RadioButton1->isChecked() ? HistoryFilterMode::winCount : HistoryFilterMode::gap;
    struct Listed {
        QStringList lines;
        FilteredHistory filtered;
    };
    listJobs_.run(
        [this, mode, lower = Edit5->text().toStdString(),
         upper = Edit6->text().toStdString()](std::stop_token stop) {
            FilteredHistory filtered = filteredHistoryListing(records_.history, mode, lower, upper,
                                                              separators_.group, std::move(stop));
            QStringList lines = toStringList(filtered.lines);
            filtered.lines.clear();
            return Listed{std::move(lines), std::move(filtered)};
        },
        [this](const Listed& listed) {
            showHistory(listed.lines, listed.filtered.matchedLines);
            Label42->setText(QString::fromStdString(listed.filtered.matchCountText));
            Label42->adjustSize();
            followTallying();
        },
        [this] { showAnalysisOutOfMemory(); });
}

void TForm1::Button6Click() {
    FillHistoryList();
}

void TForm1::showHistory(const QStringList& lines, const std::vector<std::size_t>& matchedLines) {
    ListBox1->setUpdatesEnabled(false);
    ListBox1->clear();
    ListBox1->addItems(lines);
    for (const std::size_t line : matchedLines) {
        ListBox1->item(static_cast<int>(line))->setBackground(matchedLineColour);
    }
    ListBox1->setUpdatesEnabled(true);
}

void TForm1::followTallying() {
    if (!tallying_) {
        return;
    }
    const int landed = tallyingParts - int{figureJobs_.pending()} -
                       int{chartJobs_.pending() || overlayJobs_.pending()} -
                       int{listJobs_.pending()};
    if (landed < tallyingParts) {
        // An aborted run's bar stays empty.
        if (progressFollowsRun_) {
            ProgressBar1->setMaximum(tallyingParts);
            ProgressBar1->setValue(landed);
        }
        return;
    }
    tallying_ = false;
    Label13->hide();
    ProgressBar1->setMaximum(std::max(records_.settings.trialCount, 1));
    ProgressBar1->setValue(progressFollowsRun_ ? runEndProgress_ : 0);
}

void TForm1::stopAnalysis() {
    for (AnalysisJobs* jobs : {&figureJobs_, &chartJobs_, &overlayJobs_, &listJobs_}) {
        jobs->cancelAndWait();
    }
    historySave_.cancel();
    if (tallying_) {
        tallying_ = false;
        Label13->hide();
        ProgressBar1->setMaximum(std::max(records_.settings.trialCount, 1));
    }
}

void TForm1::showAnalysisOutOfMemory() {
    showMessage(analysisOutOfMemoryMessage);
    followTallying();
}

void TForm1::SaveHistoryCsv() {
    const QString path =
        askSavePath(this, QStringLiteral("CSV形式で保存"),
                    suggestedFileName(runName({records_.settings, records_.seed}),
                                      QStringLiteral("history"), QStringLiteral("csv")),
                    QStringLiteral("CSVファイル (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return;
    }
    // A smaller history is written before a dialog could be read.
    const QString progressText = records_.history.entryCount() >= historyEntriesShownWithProgress
                                     ? QStringLiteral("当選履歴をCSV形式で保存しています...")
                                     : QString();
    historySave_.start(
        path,
        [this](std::ostream& out, std::atomic<int>& progress, std::stop_token stop) {
            const auto follow = [&progress](std::int64_t written, std::int64_t total) {
                progress = static_cast<int>(written * BackgroundSave::wholeFile /
                                            std::max<std::int64_t>(total, 1));
                return true;
            };
            return writeHistoryCsv(records_.history, out, follow, std::move(stop)) ==
                   CsvWriteEnd::written;
        },
        progressText);
}

}  // namespace ruvenka

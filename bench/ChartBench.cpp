// The charts' section of the benchmark: DrawCharts for the largest charts, without and with the
// expected values over them, and a resize of them, drawn offscreen in the window's chart area at
// its first size.

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchApplication.h"
#include "BenchSections.h"

#include "analysis/money/StreakDraws.h"
#include "analysis/results/ResultAnalysis.h"
#include "analysis/theory/TheoryOverlays.h"
#include "charts/GapAgainstExpectationChartView.h"
#include "charts/SlumpGraphChartView.h"
#include "charts/SpinsBetweenWinsChartView.h"
#include "charts/WinsPerTrialChartView.h"
#include "simulation/ReferenceEngine.h"
#include "simulation/RunControl.h"

namespace {

using namespace ruvenka;

struct Timing {
    // The first repetition pays for the memory that the chart items take at first.
    double first = 0;
    double median = 0;
};

// A few repetitions of `work`, each after an untimed `prepare`.
template <class Prepare, class Work>
Timing milliseconds(int repetitions, Prepare prepare, Work work) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        prepare(i);
        const auto begin = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - begin;
        times.push_back(elapsed.count());
    }
    const double first = times.front();
    std::sort(times.begin(), times.end());
    return {first, times[times.size() / 2]};
}

}  // namespace

void ruvenka::bench::benchCharts() {
    const BenchApplication application;

    // 1000 spins per trial at d = 1000: Chart1 has 1,002 bars with marks and a 1,002-point line,
    // Chart3 1,000 bars.
    RunRecords records;
    records.settings = {1, 99, 1'000, 365};
    RunGate gate;
    playReferenceRun(records.settings, 45296789, records.history, records.statistics, gate);
    const LocaleSeparators separators;
    const ChartControls controls{1000, true, "1", "99"};

    // The result area of the window at 999 × 717.
    QWidget area;
    area.resize(769, 666);
    auto* chart1 = new SpinsBetweenWinsChartView(&area);
    auto* chart2 = new GapAgainstExpectationChartView(&area);
    auto* chart3 = new WinsPerTrialChartView(&area);
    chart1->setGeometry(200, 0, 569, 408);
    chart2->setGeometry(0, 411, 272, 255);
    chart3->setGeometry(275, 411, 494, 255);
    area.show();
    QApplication::processEvents();

    std::size_t bars = 0;
    // From the core's charts to the first paint, after Start has cleared the three charts; with the
    // theory, as DrawCharts draws them while the expected values are asked for.
    const auto clearCharts = [&](int) {
        chart1->clear();
        chart2->clear();
        chart3->clear();
        QApplication::processEvents();
    };
    const auto drawCharts = [&](bool withTheory) {
        const ResultCharts charts = resultCharts(records, controls, separators);
        chart1->draw(charts.chart1);
        chart2->draw(charts.chart2);
        chart3->draw(charts.chart3);
        if (withTheory) {
            const TheoryOverlays theory = theoryOverlays(records, controls);
            chart1->showTheory(theory.chart1Counts, theory.chart1Cumulative);
            chart2->showTheory(theory.chart2Shares);
            chart3->showTheory(theory.chart3Counts);
        }
        QApplication::processEvents();
        area.grab();
        bars = charts.chart1.bars.size();
    };
    const Timing draw = milliseconds(5, clearCharts, [&] { drawCharts(false); });
    const Timing drawWithTheory = milliseconds(5, clearCharts, [&] { drawCharts(true); });
    // One step of a window resize: Chart1 and Chart3 grow or shrink by 40 pixels.
    int grow = 0;
    const Timing resize = milliseconds(
        9, [&](int i) { grow = i % 2 == 0 ? 40 : 0; },
        [&] {
            chart1->resize(569 + grow, 408 + grow);
            chart3->resize(494 + grow, 255);
            QApplication::processEvents();
            area.grab();
        });
    // The money page's slump graph of 100,000 days, at its width in the 詳細分析 window: from the
    // series to the first paint.
    std::vector<double> walk{0};
    StreakGenerator steps(45296789);
    for (int day = 0; day < 100'000; ++day) {
        walk.push_back(walk.back() + (steps.nextUniform() - 0.52) * 100'000);
    }
    QWidget page;
    page.resize(544, 210);
    auto* slump = new SlumpGraphChartView(&page);
    slump->setGeometry(0, 0, 544, 210);
    page.show();
    QApplication::processEvents();
    const Timing slumpDraw = milliseconds(
        5,
        [&](int) {
            slump->clear();
            QApplication::processEvents();
        },
        [&] {
            slump->draw(walk, {{0, 0}, {100'000, -2e9}});
            QApplication::processEvents();
            page.grab();
        });
    std::printf("charts_largest_chart1_bars: %zu\n", bars);
    std::printf("charts_draw_charts_largest_first_ms: %.1f\n", draw.first);
    std::printf("charts_draw_charts_largest_median_ms: %.1f\n", draw.median);
    std::printf("charts_draw_charts_overlays_largest_median_ms: %.1f\n", drawWithTheory.median);
    std::printf("charts_resize_step_largest_median_ms: %.1f\n", resize.median);
    std::printf("slump_graph_draw_100000_days_ms: %.1f\n", slumpDraw.median);
}

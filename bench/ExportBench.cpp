// The export section of the benchmark: the whole history of the 1/99 run of 10^9 spins (about
// 10^7 wins) written as CSV to /dev/null, as a save writes it, less the disk.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "BenchSections.h"

#include "export/HistoryCsv.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"

void ruvenka::bench::benchExport() {
    RunRecords records;
    records.settings = {1, 99, 10'000, 100'000};
    RunGate gate;
    const FastEngineOptions options{
        std::max(1, static_cast<int>(std::thread::hardware_concurrency())), bestInstructionSet(),
        0};
    playFastRun(records.settings, 45296789, records.history, records.statistics, gate, options);

    // The best of three writes: the figure least disturbed by other work.
    double best = 0;
    for (int write = 0; write < 3; ++write) {
        std::ofstream out("/dev/null", std::ios::binary);
        const auto begin = std::chrono::steady_clock::now();
        const CsvWriteEnd end =
            writeHistoryCsv(records.history, out, [](std::int64_t, std::int64_t) { return true; });
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - begin;
        if (end != CsvWriteEnd::written) {
            std::printf("history_csv_1_99_ms: failed\n");
            return;
        }
        best = write == 0 ? elapsed.count() : std::min(best, elapsed.count());
    }
    std::printf("history_csv_1_99_wins: %lld\n",
                static_cast<long long>(records.statistics.totalWins));
    std::printf("history_csv_1_99_ms: %.1f\n", best);
}

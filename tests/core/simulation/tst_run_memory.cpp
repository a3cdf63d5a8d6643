/*
 * Checks the memory side of a run: the estimate of what its records take, the decision whether
 * that fits, the cap on entries while it plays, and the buffers and history that hold the result.
 * Estimates are compared with runs actually played by the fast engine, and the views' budget with
 * the peak resident size the kernel reports. The same model runs through the tests: 4 bytes an
 * entry, 8 bytes a trial for the index, and one entry per win plus one per trial. The check before
 * a run and the cap during it must agree, or an accepted run would be cut short.
 */
#include <QTest>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "EngineProbes.h"
#include "analysis/drought/DroughtAnalysis.h"
#include "analysis/results/ResultAnalysis.h"
#include "simulation/PageBuffer.h"
#include "simulation/RunMemory.h"
#include "simulation/fast/FastEngine.h"

using namespace ruvenka;
using namespace ruvenka::testing;
Q_DECLARE_METATYPE(RunSettings)

namespace {

// 64 bits wide, so that products such as 64 * 1024 * mebibyte do not overflow an int.
constexpr qint64 mebibyte = qint64{1} << 20;

const char* const meminfo =
    "MemTotal:       24683520 kB\n"
    "MemFree:        23436288 kB\n"
    "MemAvailable:   23727000 kB\n"
    "Buffers:           12345 kB\n";

// The most memory the process has held since the last reset, in bytes; nothing where the kernel
// does not tell.
std::optional<qint64> peakResidentBytes() {
    // The VmHWM line gives the peak in kB. The 6 characters of its name are cut off; stoll then
    // skips the blanks before the number and stops at the unit.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return qint64{std::stoll(line.substr(6))} * 1024;
        }
    }
    return std::nullopt;
}

// Writing 5 to clear_refs makes Linux set the peak back to the present resident size. The text
// waits in the stream's buffer until the flush, so a refused write shows up there; a file that did
// not open fails as well.
bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

}  // namespace

class RunMemoryTest : public QObject {
    Q_OBJECT

  private slots:
    // The settings read numerator, denominator, spins per trial, trials. The rows move the weight
    // between entries and index: without wins, 100,000 trials take 400,000 bytes of entries and
    // 800,000 of index.
    void estimateCoversTheRecordsOfARealRun_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::newRow("1/99, 10^8 spins") << RunSettings{1, 99, 10'000, 10'000};
        QTest::newRow("1/2, frequent wins") << RunSettings{1, 2, 1000, 10'000};
        QTest::newRow("no win: one entry a trial") << RunSettings{0, 99, 1000, 100'000};
        // Start refuses a numerator equal to the denominator, but the engine and the estimate take
        // it: 100 wins in each trial, the densest record possible.
        QTest::newRow("every spin wins") << RunSettings{99, 99, 100, 1000};
        QTest::newRow("short trials") << RunSettings{1, 3, 2, 200'000};
    }
    void estimateCoversTheRecordsOfARealRun() {
        QFETCH(RunSettings, settings);
        WinHistory history;
        RunStatistics statistics;
        StopAt never;
        playFastRun(settings, 45296789, history, statistics, never);
        // What the records really take: 4 bytes for each entry and 8 for each trial in the index.
        const qint64 actual = history.entryCount() * 4 + qint64{settings.trialCount} * 8;
        const qint64 estimate = estimatedRecordBytes(settings);
        QVERIFY2(estimate >= actual, qPrintable(QString("%1 < %2").arg(estimate).arg(actual)));
        // Close, too: the margin for chance and the engine's scratch buffers only.
        QVERIFY2(estimate <= actual + actual / 100 + 80 * mebibyte,
                 qPrintable(QString("%1 against %2").arg(estimate).arg(actual)));
    }

    // Per win, beyond their fixed tables: nothing while the views count every value in place,
    // more where trials or gaps reach 65,536 spins.
    void resultViewsCountTheirBytesPerWin_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<double>("bytesPerWin");
        // One spin short of the limit: together with the next row it pins the step from 0 to 8
        // bytes a win to exactly 65,536 spins.
        QTest::newRow("short trials, frequent wins") << RunSettings{1, 99, 65'535, 1000} << 0.0;
        QTest::newRow("a trial of 65,536 spins keeps where its wins fell")
            << RunSettings{1, 99, 65'536, 1000} << 8.0;
        // A gap reaches 65,536 spins with probability 0.99999^65536, about 0.5193, and such a gap
        // costs 24 bytes, so a win costs about 12.5 on average.
        QTest::newRow("half the gaps are 65,536 spins or more at 1/100,000")
            << RunSettings{1, 100'000, 1000, 1000} << 24 * 0.5193;
        QTest::newRow("no win") << RunSettings{0, 99, 100'000, 1000} << 0.0;
    }
    void resultViewsCountTheirBytesPerWin() {
        QFETCH(RunSettings, settings);
        QFETCH(double, bytesPerWin);
        QVERIFY(qAbs(static_cast<double>(resultViewBytesPerWin(settings)) - bytesPerWin) < 0.01);
        // The estimate and the entry cap count them for the likely wins: against a run of as
        // many trials without wins (the same record index), the rest is the entries' 4 bytes.
        const RunSettings noWins{0, 99, 1, settings.trialCount};
        // Taking off the entries' 4 bytes leaves the index, the views' bytes and the fixed
        // margins. Subtracting the same figure for the run without wins cancels the index, as both
        // have the same number of trials.
        const auto otherBytes = [](const RunSettings& run) {
            return estimatedRecordBytes(run) - likelyEntryCount(run) * 4;
        };
        const qint64 viewBytes = otherBytes(settings) - otherBytes(noWins);
        // Each trial adds one entry of its own beyond its wins, so the trial count comes off to
        // leave the wins.
        const qint64 likelyWins = likelyEntryCount(settings) - settings.trialCount;
        // For 65,536 spins in 1000 trials at 1/99 that is about 662,000 wins, some 5.3 million
        // bytes at 8 each. The tolerance covers the rounding of the rate per win.
        QVERIFY2(qAbs(viewBytes - qint64(bytesPerWin * likelyWins)) <= likelyWins / 100 + 16,
                 qPrintable(QString::number(viewBytes)));
        const qint64 available = 64 * 1024 * mebibyte;
        // The cap must fall by just the bytes set aside for the views. It counts whole entries of
        // 4 bytes, so a few bytes are lost to rounding on either side.
        QVERIFY(qAbs(runEntryLimit(settings, available) * 4 + viewBytes -
                     runEntryLimit(noWins, available) * 4) <= 16);
    }

    // What the charts and the 詳細分析 window build from a run with long trials stays within the
    // bytes per win that the budget counts for them, besides a few fixed tables.
    void resultViewsStayWithinTheirBudget() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // A sanitizer's shadow memory grows with every byte touched, so the resident size no
        // longer tells the views' own bytes.
        QSKIP("the resident size counts the sanitizer's shadow memory");
#endif
        // 10^8 spins at 1/99 give about a million wins. At 8 bytes each the budget is some 8 MB,
        // large enough to stand out against the fixed tables.
        const RunSettings settings{1, 99, 10'000'000, 10};
        RunRecords records;
        records.settings = settings;
        StopAt never;
        playFastRun(settings, 45296789, records.history, records.statistics, never);
        // The reset comes after the run, so that the engine's own peak does not hide what the
        // views add.
        if (!resetPeakResident() || !peakResidentBytes()) {
            QSKIP("the kernel does not report the peak resident memory");
        }
        // Read after the reset and before the first view is built. Both views stay alive until the
        // second reading, so the difference covers them together.
        const qint64 before = *peakResidentBytes();
        const DroughtAnalysis analysis(records, GapTally(records.history));
        const ResultCharts charts = resultCharts(records, {10, true, "1", "99"}, {});
        const qint64 used = *peakResidentBytes() - before;
        const qint64 budget =
            static_cast<qint64>(resultViewBytesPerWin(settings) * records.statistics.totalWins);
        const qint64 fixedTables = 4 * mebibyte;
        QVERIFY2(used <= budget + fixedTables,
                 qPrintable(QString("%1 bytes used, %2 counted").arg(used).arg(budget)));
        // Uses both results, so the small footprint cannot come from views that built nothing.
        QVERIFY(analysis.report({}).sections.size() == 3 && !charts.chart1.bars.empty());
    }

    void fitDependsOnTheMemoryAvailable_data() {
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<bool>("fits");
        // About 10^9 / 99 entries, 40 MB.
        const RunSettings usual{1, 99, 10'000, 100'000};
        // 2^31 - 1 trials of 2^31 - 1 spins at 1/2: exabytes.
        const RunSettings impossible{1, 2, INT32_MAX, INT32_MAX};
        QTest::newRow("a usual run in plenty") << usual << 8192 * mebibyte << true;
        QTest::newRow("a usual run in too little") << usual << 200 * mebibyte << false;
        // The records alone, about 42 MB, would fit in 300 MiB. At least 256 MiB are held back,
        // though, and the estimate adds its margin on top.
        QTest::newRow("the reserve is kept") << usual << 300 * mebibyte << false;
        // About 2^61 entries of 4 bytes come to 2^63 bytes, just past a signed 64-bit integer. A
        // sum that wrapped to a negative number would seem to fit anywhere.
        QTest::newRow("the largest settings") << impossible << (qint64{1} << 50) << false;
        QTest::newRow("unknown memory does not refuse") << impossible << qint64{-1} << true;
    }
    void fitDependsOnTheMemoryAvailable() {
        QFETCH(RunSettings, settings);
        QFETCH(qint64, available);
        QFETCH(bool, fits);
        // The column holds a plain qint64, so -1 stands for unknown memory and becomes an empty
        // optional here.
        const std::optional<std::int64_t> known =
            available >= 0 ? std::optional<std::int64_t>(available) : std::nullopt;
        QCOMPARE(recordsFitInMemory(settings, known), fits);
    }

    void entryCapLeavesTheReserveAndTheIndex() {
        const RunSettings settings{1, 99, 1000, 1'000'000};
        const qint64 available = 4096 * mebibyte;
        const qint64 usable = usableMemoryBytes(available);
        // At least 256 MiB of what is available is left to the rest of the system.
        QVERIFY(usable <= available - 256 * mebibyte);
        const qint64 capBytes = runEntryLimit(settings, available) * 4;
        QVERIFY(capBytes + qint64{settings.trialCount} * 8 <= usable);
        // The cap must not be too timid either: all but 80 MiB of the usable memory goes to
        // entries and index.
        QVERIFY(capBytes + qint64{settings.trialCount} * 8 >= usable - 80 * mebibyte);
        // Unknown memory gives -1, which must stay distinct from 0. The latter is the answer for
        // 100 MiB, less than the reserve alone, where a plain subtraction would turn negative.
        QCOMPARE(runEntryLimit(settings, std::nullopt), qint64{-1});
        QCOMPARE(runEntryLimit(settings, 100 * mebibyte), qint64{0});
    }

    void runThatJustFitsIsNotCutByTheCap() {
        // 10^9 spins at 1/99; the least memory in which the check accepts the run.
        const RunSettings settings{1, 99, 1000, 1'000'000};
        qint64 refused = 0;
        qint64 accepted = qint64{1} << 40;
        // Bisection: the check is taken to refuse at the lower bound and accept at the upper one.
        // From 2^40 bytes down to a distance of 2^20 it takes 20 halvings, and the upper bound
        // remains an accepted amount.
        while (accepted - refused > mebibyte) {
            const qint64 middle = (refused + accepted) / 2;
            (recordsFitInMemory(settings, middle) ? accepted : refused) = middle;
        }
        WinHistory history;
        // The cap comes from the same amount of memory that the check accepted and has to be set
        // before the run starts. The wins that chance really brings must stay within it.
        history.setEntryLimit(runEntryLimit(settings, accepted));
        RunStatistics statistics;
        StopAt never;
        QCOMPARE(playFastRun(settings, 45296789, history, statistics, never), RunEnd::completed);
        // In less than that, the cap ends the run cleanly.
        WinHistory capped;
        capped.setEntryLimit(runEntryLimit(settings, accepted / 2));
        RunStatistics cappedStatistics;
        StopAt neverAgain;
        QCOMPARE(playFastRun(settings, 45296789, capped, cappedStatistics, neverAgain),
                 RunEnd::outOfMemory);
        // A run ended by the cap must still leave history and statistics that agree with each
        // other; an empty text means that no rule is violated.
        QCOMPARE(QString::fromStdString(runInvariantViolation(settings, capped, cappedStatistics)),
                 QString());
    }

    void memAvailableIsReadFromMeminfo_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("the kernel's text") << QString(meminfo) << qint64{23727000} * 1024;
        QTest::newRow("no such line") << QString("MemTotal: 100 kB\n") << qint64{-1};
        // The name has to begin its line; a search anywhere in the text would take this one for a
        // match.
        QTest::newRow("only inside another name")
            << QString("XMemAvailable: 100 kB\n") << qint64{-1};
        QTest::newRow("no number") << QString("MemAvailable: kB\n") << qint64{-1};
        // The figure is multiplied by 1024 on the strength of its unit, so any unit but kB has to
        // yield nothing instead of a wrong amount.
        QTest::newRow("another unit") << QString("MemAvailable: 100 MB\n") << qint64{-1};
    }
    void memAvailableIsReadFromMeminfo() {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        const std::optional<std::int64_t> read = memAvailableFrom(text.toStdString());
        QCOMPARE(read.value_or(-1), bytes);
    }

    // Asks the real machine, so it fails on one that reports no figure instead of skipping.
    void thisMachineReportsItsMemory() {
        const std::optional<std::int64_t> available = availableMemoryBytes();
        QVERIFY(available.has_value());
        QVERIFY(*available > 0);
    }

    void bufferKeepsItsContentsAsItGrows() {
        PageBuffer buffer;
        // The sizes go from less than a page to several huge pages, and the last one ends a byte
        // past a whole number of them, so growth is tried across each kind of step.
        std::vector<std::size_t> sizes{100, 5000, 3 * PageBuffer::hugePageBytes,
                                       9 * PageBuffer::hugePageBytes + 1};
        std::size_t written = 0;
        for (std::size_t size : sizes) {
            QVERIFY(buffer.reserve(size));
            QVERIFY(buffer.capacity() >= size);
            // Fetched again after each reserve, since growing may move the contents and leave an
            // older pointer dangling.
            auto* words = reinterpret_cast<std::uint32_t*>(buffer.data());
            for (std::size_t i = 0; i < written / 4; ++i) {
                // The multiplier is odd, so its products differ modulo 2^32 for all indices used
                // here; a word copied to the wrong place would be noticed.
                QCOMPARE(words[i], static_cast<std::uint32_t>(i * 2654435761u));
            }
            for (std::size_t i = written / 4; i < size / 4; ++i) {
                words[i] = static_cast<std::uint32_t>(i * 2654435761u);
            }
            // Only whole words were written, so the odd last byte of the largest size is not
            // counted.
            written = size / 4 * 4;
        }
        PageBuffer moved(std::move(buffer));
        // Reading the moved-from buffer is intended: it must report no capacity, as its pages now
        // belong to the other one.
        QCOMPARE(buffer.capacity(), std::size_t{0});
        QCOMPARE(reinterpret_cast<std::uint32_t*>(moved.data())[12345],
                 static_cast<std::uint32_t>(12345 * 2654435761u));
    }

    // The pages of a buffer filled whole wait for the next such buffer, and never reach one that
    // counts on fresh zeros.
    void overwrittenPagesGoOnlyToBuffersThatOverwrite() {
        const std::size_t size = 5 * PageBuffer::hugePageBytes;
        // Kept to compare addresses; the pages are handed back at the end of the block, so it must
        // not be read through afterwards.
        const std::byte* first = nullptr;
        {
            PageBuffer filled;
            QVERIFY(filled.reserveForOverwrite(size));
            // A pattern other than zero, so that a recycled page could not pass for a fresh one in
            // the check below.
            std::memset(filled.data(), 0xA5, size);
            first = filled.data();
        }
        PageBuffer zeroed;
        QVERIFY(zeroed.reserve(size));
        QVERIFY(zeroed.data() != first);
        QVERIFY(std::all_of(zeroed.data(), zeroed.data() + size,
                            [](std::byte b) { return b == std::byte{0}; }));

        PageBuffer refilled;
        QVERIFY(refilled.reserveForOverwrite(size - 100));
        // The same address shows that the pages were reused. The request was 100 bytes smaller,
        // yet the capacity is that of the whole pages taken over.
        QCOMPARE(static_cast<const std::byte*>(refilled.data()), first);
        QCOMPARE(refilled.capacity(), size);
        // Grown past the pages it took, it keeps what was written.
        std::memset(refilled.data(), 0x3C, size);
        // Growing with reserve keeps the contents even in a buffer first taken for overwriting.
        // The last old byte proves the copy, and writing the last new one that the whole length is
        // usable.
        QVERIFY(refilled.reserve(3 * size));
        QCOMPARE(refilled.data()[size - 1], std::byte{0x3C});
        refilled.data()[3 * size - 1] = std::byte{1};
    }

    // Where a pass split at whole records begins each part: records of 3, 1 and 4 entries begin
    // at entries 0, 3 and 4.
    void firstRecordFromAnEntry() {
        WinHistory history;
        QVERIFY(history.reset(4));
        // Closing a record adds one entry to its gaps, so 2, 0 and 3 gaps make 3, 1 and 4 entries,
        // 8 in all.
        for (const std::int32_t gaps : {2, 0, 3}) {
            QVERIFY(history.beginRecord());
            for (std::int32_t gap = 0; gap < gaps; ++gap) {
                QVERIFY(history.appendGap(1));
            }
            history.closeRecord(5);
        }
        QCOMPARE(history.entryCount(), std::int64_t{8});
        // The answer is the first record that begins at or after the entry: entry 1 lies inside
        // record 0, so record 1 is next. Past the last beginning it is 3, the number of records.
        // Neighbouring parts that share a boundary thus neither skip a record nor take one twice.
        const std::pair<std::int64_t, std::int32_t> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 1},
                                                               {4, 2},  {5, 3}, {8, 3}, {9, 3}};
        for (const auto& [entry, record] : cases) {
            QCOMPARE(history.firstRecordFrom(entry), record);
        }
    }

    void historyCopiesAndMoves() {
        WinHistory history;
        RunStatistics statistics;
        StopAt stopInTheThird;
        stopInTheThird.trial = 2;
        playFastRun(RunSettings{1, 9, 500, 5}, 99, history, statistics, stopInTheThird);
        // Taken before the history is moved from, as the reference for both the copy and the moved
        // history.
        const Entries second = entriesOf(history, 1);
        QVERIFY(!second.empty());
        const WinHistory copy(history);
        // The size stays at the 5 trials of the settings although the run was stopped; trialsBegun
        // tells how far it came, and the copy must carry both.
        QCOMPARE(copy.size(), 5);
        QCOMPARE(copy.trialsBegun(), 2);
        QCOMPARE(entriesOf(copy, 0), entriesOf(history, 0));
        WinHistory moved(std::move(history));
        QCOMPARE(history.size(), 0);
        QCOMPARE(history.entryCount(), 0);
        QCOMPARE(entriesOf(moved, 1), second);
        // Clearing the history that took over the original storage would spoil the copy if the two
        // shared it.
        moved.clear();
        QCOMPARE(entriesOf(copy, 1), second);  // the copy owns its entries
    }
};

QTEST_GUILESS_MAIN(RunMemoryTest)
#include "tst_run_memory.moc"

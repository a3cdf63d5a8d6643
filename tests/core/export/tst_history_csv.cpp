// The history as CSV: the exact bytes of a small hand-made run, a run of many chunks read back
// row by row, and the write stopped by its progress callback or by a failing stream.

#include <QTest>
#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include "export/HistoryCsv.h"
#include "support/HandMadeHistory.h"

using namespace ruvenka;
using namespace ruvenka::testing;

namespace {

// Receives the entries written so far and the total; returning false asks the writer to stop.
const CsvProgress alwaysGoOn = [](std::int64_t, std::int64_t) { return true; };

// The marker text makes a failed write show up as a plain mismatch in the caller's comparison.
std::string csvOf(const WinHistory& history) {
    std::ostringstream out;
    if (writeHistoryCsv(history, out, alwaysGoOn) != CsvWriteEnd::written) {
        return "(not written)";
    }
    return out.str();
}

// Enough entries of six digits for several megabyte chunks.
WinHistory manyChunks() {
    // 3000 trials of 150 wins and one trailing entry make 453000 rows. The win entries run from
    // 100000 to 549999 without repeating, so a lost, doubled or swapped row can't go unnoticed.
    std::vector<Entries> records;
    for (std::int32_t trial = 0; trial < 3000; ++trial) {
        Entries entries;
        for (std::int32_t win = 0; win < 150; ++win) {
            entries.push_back(100000 + trial * 150 + win);
        }
        // The last entry of a record is the spins after the final win, not another win.
        entries.push_back(trial);
        records.push_back(std::move(entries));
    }
    return historyOf(records);
}

// Gives -1 unless the whole field is a number: "12x" parses up to the x, and the end check then
// rejects it. Spin counts and trial numbers are not negative, so -1 can't match an expected value.
std::int64_t numberAt(const std::string& field) {
    std::int64_t value = -1;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size() ? value : -1;
}

}  // namespace

class HistoryCsvTest : public QObject {
    Q_OBJECT

  private slots:
    void smallRunRowForRow() {
        // Three wins and 525 trailing spins, a day without a win, a day won on its last spin,
        // then two days a stop left unplayed.
        const WinHistory history = historyOf({{120, 45, 310, 525}, {1000}, {999, 0}}, 2);
        // The file starts with the UTF-8 byte order mark and ends its lines with CR LF. Each
        // played trial closes with one 最終回転 row that has no win number, even when no spins remain,
        // as in the last row.
        QCOMPARE(csvOf(history), std::string("\xEF\xBB\xBF"
                                             "試行,当選番号,当選間回転数,種別\r\n"
                                             "1,1,120,当選\r\n"
                                             "1,2,45,当選\r\n"
                                             "1,3,310,当選\r\n"
                                             "1,,525,最終回転\r\n"
                                             "2,,1000,最終回転\r\n"
                                             "3,1,999,当選\r\n"
                                             "3,,0,最終回転\r\n"));
        // Without any played trial the header is still written, and the five unplayed ones add no
        // rows.
        QCOMPARE(csvOf(historyOf({}, 5)),
                 std::string("\xEF\xBB\xBF試行,当選番号,当選間回転数,種別\r\n"));
    }

    // Rows cut across chunk boundaries still read back as the records, and the progress reaches
    // the whole count in steps.
    void manyChunksReadBackAsTheRecords() {
        const WinHistory history = manyChunks();
        std::vector<std::int64_t> reported;
        std::ostringstream out;
        QCOMPARE(writeHistoryCsv(history, out,
                                 [&](std::int64_t written, std::int64_t total) {
                                     // Only the first argument is recorded. A wrong total makes
                                     // the callback return false, which would end the write as
                                     // cancelled and fail the comparison.
                                     reported.push_back(written);
                                     return total == history.entryCount();
                                 }),
                 CsvWriteEnd::written);
        QVERIFY(reported.size() > 5);
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
        // Progress counts entries, so the header line is not part of it.
        QCOMPARE(reported.back(), history.entryCount());

        std::istringstream rows(out.str());
        std::string row;
        // Skips the header line.
        std::getline(rows, row);
        for (std::int32_t trial = 0; trial < history.trialsBegun(); ++trial) {
            const TrialRecord record = history.record(trial);
            for (std::size_t i = 0; i < record.size(); ++i) {
                QVERIFY(std::getline(rows, row));
                // getline removes only the line feed. The carriage return must still be there and
                // is cut off before the fields are split.
                QVERIFY(row.ends_with('\r'));
                std::istringstream fields(row.substr(0, row.size() - 1));
                std::string trialField, winField, gapField, kindField;
                std::getline(fields, trialField, ',');
                std::getline(fields, winField, ',');
                std::getline(fields, gapField, ',');
                std::getline(fields, kindField);
                // The last entry of a record is the trailing one: its win number is empty and its
                // kind differs.
                const bool trailing = i + 1 == record.size();
                QCOMPARE(numberAt(trialField), trial + 1);
                QCOMPARE(winField, trailing ? std::string() : std::to_string(i + 1));
                QCOMPARE(numberAt(gapField), std::int64_t{record[i]});
                QCOMPARE(kindField, std::string(trailing ? "最終回転" : "当選"));
            }
        }
        // Nothing may follow the last expected row.
        QVERIFY(!std::getline(rows, row));
    }

    void cancelStopsMidway() {
        const WinHistory history = manyChunks();
        std::ostringstream out;
        int calls = 0;
        // The first call lets the write go on and the second stops it. Exactly two calls show that
        // the writer doesn't ask again after a refusal.
        QCOMPARE(
            writeHistoryCsv(history, out, [&](std::int64_t, std::int64_t) { return ++calls < 2; }),
            CsvWriteEnd::cancelled);
        QCOMPARE(calls, 2);
        // A full write serves as the measure: a cancelled one must have stopped before half of it.
        QVERIFY(out.str().size() < csvOf(history).size() / 2);
    }

    void failingStreamFails() {
        std::ostringstream out;
        // With the bad bit set, whatever is written to the stream fails.
        out.setstate(std::ios::badbit);
        QCOMPARE(writeHistoryCsv(historyOf({{5, 7}}), out, alwaysGoOn), CsvWriteEnd::failed);
        std::ostringstream big;
        big.setstate(std::ios::badbit);
        int calls = 0;
        QCOMPARE(writeHistoryCsv(manyChunks(), big,
                                 [&](std::int64_t, std::int64_t) { return ++calls > 0; }),
                 CsvWriteEnd::failed);
        // The big run would report progress many times on a working stream. Zero calls mean that
        // the failed first chunk ended the write before any progress was claimed.
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(HistoryCsvTest)
#include "tst_history_csv.moc"

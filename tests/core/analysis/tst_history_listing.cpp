/*
 * Checks the text listings of a win history: the full list and the list filtered by win count or
 * by gap. Small histories built from entry lists are listed and compared line by line with blocks
 * written out by hand, and larger ones of equal blocks test where a listing stops and what its
 * closing lines say is left out. The filter's match count, its text and the marked line numbers
 * are compared too. Each test builds its own history, so they can run in any order.
 */
#include <QTest>

#include "HistoryFixture.h"
#include "analysis/listing/HistoryListing.h"

using namespace ruvenka;
using namespace ruvenka::testing;
using Records = std::vector<Entries>;
// These types appear as columns in the test tables, which store their cells as QVariant.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(HistoryFilterMode)
Q_DECLARE_METATYPE(WinHistory)

namespace {

// QStringList can be joined with + and is reported by QCOMPARE at the first differing element,
// which makes the expected blocks easy to put together.
QStringList toStringList(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) {
        list << QString::fromStdString(line);
    }
    return list;
}

// A no-hit trial, a trial whose last spin won, the worked trial 3, and one trial that never began.
WinHistory sampleHistory() {
    // The last argument is the number of trials that never began; no listing may show a line for
    // them.
    return historyOf({{1000}, {600, 400, 0}, {120, 45, 310, 525}}, 1);
}

// A block is the header with the win count in square brackets, one line per gap, and the closing
// entry in round brackets even if it is 0. A trial with w wins therefore takes w + 2 lines.
const QStringList trial1{"<試行　1回目>[0]", "(1000)"};
const QStringList trial2{"<試行　2回目>[2]", "600", "400", "(0)"};
const QStringList trial3{"<試行　3回目>[3]", "120", "45", "310", "(525)"};

// `count` trials of 3 wins: five lines a block.
WinHistory fiveLineBlocks(int count) {
    // Header, three gaps and the closing entry, whose line is "(1)". The limit tests rely on that
    // text to recognise the end of a block.
    return historyOf(Records(count, trialWithWins(3)));
}

}  // namespace

class HistoryListingTest : public QObject {
    Q_OBJECT

  private slots:
    void fullListingShowsEveryTrialThatBegan() {
        QCOMPARE(toStringList(fullHistoryListing(sampleHistory(), ",")), trial1 + trial2 + trial3);
    }

    void nothingBeforeAnyRun() {
        const WinHistory empty;
        QVERIFY(fullHistoryListing(empty, ",").empty());
        const FilteredHistory filtered =
            filteredHistoryListing(empty, HistoryFilterMode::winCount, "", "", ",");
        QVERIFY(filtered.lines.empty());
        QCOMPARE(filtered.matchCount, qint64(0));
        QCOMPARE(QString::fromStdString(filtered.matchCountText), QString("0"));
    }

    void filter_data() {
        QTest::addColumn<HistoryFilterMode>("mode");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("count");
        const auto wins = HistoryFilterMode::winCount;
        const auto gap = HistoryFilterMode::gap;
        QTest::newRow("wins 0 to 0: the no-hit trial") << wins << "0"
                                                       << "0" << trial1 << "1";
        QTest::newRow("wins: both bounds inclusive") << wins << "2"
                                                     << "3" << trial2 + trial3 << "2";
        QTest::newRow("wins, both edits empty: every trial that began")
            << wins << ""
            << "" << trial1 + trial2 + trial3 << "3";
        // If "1x" were read as 1, the range would be 0 to 1 and only the no-hit trial would
        // remain.
        QTest::newRow("wins, texts that are no number read as the defaults")
            << wins << "abc"
            << "1x" << trial1 + trial2 + trial3 << "3";
        QTest::newRow("gaps 1 to 50: only 45 lies within, the block once") << gap << "1"
                                                                           << "50" << trial3 << "1";
        // The second trial has 600 and 400 within the range and is listed twice; the third has
        // 120, 45, 310 and 525 and is listed four times, which makes 6 matches.
        QTest::newRow("gaps 40 to 600: a block once per entry within")
            << gap << "40"
            << "600" << trial2 + trial2 + trial3 + trial3 + trial3 + trial3 << "6";
        QTest::newRow("gaps: the trailing entry of a no-hit trial counts")
            << gap << "1000"
            << "1000" << trial1 << "1";
        // The empty lower bound reads as 0, so the range is 0 to 0, and only the second trial's
        // closing entry fits.
        QTest::newRow("gaps, lower bound empty: a trailing 0 is a match of its own")
            << gap << ""
            << "0" << trial2 << "1";
        QTest::newRow("lower above upper: nothing, count 0") << gap << "50"
                                                             << "40" << QStringList{} << "0";
        QTest::newRow("wins, lower above upper: nothing, count 0") << wins << "3"
                                                                   << "2" << QStringList{} << "0";
    }
    void filter() {
        QFETCH(HistoryFilterMode, mode);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        const FilteredHistory filtered = filteredHistoryListing(
            sampleHistory(), mode, lower.toStdString(), upper.toStdString(), ",");
        // QTEST fetches the expected value from the named column itself, which is why these two
        // columns have no QFETCH.
        QTEST(toStringList(filtered.lines), "lines");
        QTEST(QString::fromStdString(filtered.matchCountText), "count");
        // Comparable as plain text because the counts here stay below 1,000 and have no grouping.
        QCOMPARE(QString::number(filtered.matchCount),
                 QString::fromStdString(filtered.matchCountText));
    }

    // Each listed block marks the line that matched: the entry in gap mode, the header in win-count
    // mode; a matching entry beyond a block's cut marks nothing.
    void matchedLinesAreMarked_data() {
        QTest::addColumn<WinHistory>("history");
        QTest::addColumn<HistoryFilterMode>("mode");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QList<int>>("marked");
        const auto wins = HistoryFilterMode::winCount;
        const auto gap = HistoryFilterMode::gap;
        // Positions count from 0 over the whole listing. The second trial's two blocks start at 0
        // and 4 and mark 600 at 1 and 400 at 6; the third's four blocks start at 8, 13, 18 and 23
        // and mark 9, 15, 21 and 27.
        QTest::newRow("gaps 40 to 600: each block's own entry, the trailing one too")
            << sampleHistory() << gap << "40"
            << "600" << QList<int>{1, 6, 9, 15, 21, 27};
        QTest::newRow("wins 2 to 3: each block's header") << sampleHistory() << wins << "2"
                                                          << "3" << QList<int>{0, 4};
        QTest::newRow("gap beyond the cut of a huge block: not marked")
            << historyOf({trialWithWins(30000, 7)}) << gap << "7"
            << "7" << QList<int>{};
    }
    void matchedLinesAreMarked() {
        QFETCH(WinHistory, history);
        QFETCH(HistoryFilterMode, mode);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QList<int>, marked);
        const FilteredHistory filtered =
            filteredHistoryListing(history, mode, lower.toStdString(), upper.toStdString(), ",");
        QList<int> actual;
        for (const std::size_t line : filtered.matchedLines) {
            actual << static_cast<int>(line);
        }
        QCOMPARE(actual, marked);
    }

    // Listings end with the first whole block that takes them past their limit, and with a line
    // that says what they leave out: the full list the days, the filter the matches, which it
    // counts to the end of the history.
    void lineLimits_data() {
        QTest::addColumn<int>("listing");
        QTest::addColumn<int>("trials");
        QTest::addColumn<int>("blockLines");
        QTest::addColumn<QString>("lastHeader");
        QTest::addColumn<int>("matches");
        QTest::addColumn<QString>("lastLine");
        // Reaching the limit exactly does not end a listing: 8,000 × 5 = 40,000 lines still let
        // one more block in, which leaves 20,000 - 8,001 = 11,999 days.
        QTest::newRow("full list: 8000 blocks make 40000 lines, the 8001st ends it")
            << 0 << 20000 << 40005 << "<試行　8001回目>[3]" << -1
            << "（以下 11,999日分は表示していません。絞込みで表示できます）";
        QTest::newRow("full list of one day past the limit leaves out 1 day")
            << 0 << 8002 << 40005 << "<試行　8001回目>[3]" << -1
            << "（以下 1日分は表示していません。絞込みで表示できます）";
        QTest::newRow("full list whose last block passes the limit leaves nothing out")
            << 0 << 8001 << 40005 << "<試行　8001回目>[3]" << -1 << "(1)";
        QTest::newRow("win-count filter: 2401 blocks, 12005 lines, 17,599 matches left out")
            << 1 << 20000 << 12005 << "<試行　2401回目>[3]" << 20000
            << "（以下 17,599件の該当は表示していません。範囲を狭めると表示できます）";
        QTest::newRow("win-count filter whose last block passes the limit leaves nothing out")
            << 1 << 2401 << 12005 << "<試行　2401回目>[3]" << 2401 << "(1)";
        // 600 trials with four blocks of five lines fill 12,000 lines, and the first match of
        // trial 601 ends the list. That is 2,401 listed matches of 80,000, so 77,599 are left out.
        QTest::newRow("gap filter: four matches a trial, ends within trial 601, counts all")
            << 2 << 20000 << 12005 << "<試行　601回目>[3]" << 80000
            << "（以下 77,599件の該当は表示していません。範囲を狭めると表示できます）";
        QTest::newRow("gap filter: the matches of the trial it ends in are left out too")
            << 2 << 601 << 12005 << "<試行　601回目>[3]" << 2404
            << "（以下 3件の該当は表示していません。範囲を狭めると表示できます）";
    }
    void lineLimits() {
        QFETCH(int, listing);
        QFETCH(int, trials);
        QFETCH(int, blockLines);
        QFETCH(QString, lastHeader);
        QFETCH(int, matches);
        QFETCH(QString, lastLine);
        const WinHistory history = fiveLineBlocks(trials);
        FilteredHistory result;
        // 0 is the full list, 1 the win-count filter and 2 the gap filter. The full list has no
        // match count, so its rows carry -1, which is never compared.
        if (listing == 0) {
            result.lines = fullHistoryListing(history, ",");
        } else {
            const auto mode = listing == 1 ? HistoryFilterMode::winCount : HistoryFilterMode::gap;
            // The range 1 to 3 holds both the 3 wins of each trial and all of its entries, so one
            // pair of bounds matches each trial in either mode.
            result = filteredHistoryListing(history, mode, "1", "3", ",");
            QCOMPARE(result.matchCount, qint64(matches));
        }
        const QStringList lines = toStringList(result.lines);
        // A last line of "(1)" means the listing ends with a block and nothing was left out;
        // otherwise one closing line follows the blocks.
        QCOMPARE(lines.size(), lastLine == "(1)" ? blockLines : blockLines + 1);
        QCOMPARE(lines[blockLines - 5], lastHeader);
        QCOMPARE(lines[blockLines - 1], QString("(1)"));
        QCOMPARE(lines.back(), lastLine);
    }

    // The days left out are those that were played: a stopped run's unplayed days are not.
    void fullListCountsOnlyPlayedDaysLeftOut() {
        // 8,003 played days less the 8,001 listed leave 2; counting the 500 unplayed ones would
        // give 502.
        const WinHistory history = historyOf(Records(8003, trialWithWins(3)), 500);
        const QStringList lines = toStringList(fullHistoryListing(history, "."));
        QCOMPARE(lines.back(), QString("（以下 2日分は表示していません。絞込みで表示できます）"));
        // Leaves out exactly 1,000 days, the smallest number that shows the grouping character,
        // here "." instead of ",".
        const WinHistory large = historyOf(Records(9001, trialWithWins(3)), 0);
        QCOMPARE(QString::fromStdString(fullHistoryListing(large, ".").back()),
                 QString("（以下 1.000日分は表示していません。絞込みで表示できます）"));
    }

    // One trial far larger than any limit is cut at twice the limit, and the last line says so.
    void hugeBlockIsCut_data() {
        QTest::addColumn<int>("listing");
        QTest::addColumn<int>("cutAt");
        QTest::addColumn<QStringList>("closingLines");
        QTest::addColumn<int>("matches");
        QTest::newRow("full list cut at 80000 lines, the second day left out")
            << 0 << 80000
            << QStringList{"（以下20002行を省略しました）",
                           "（以下 1日分は表示していません。絞込みで表示できます）"}
            << -1;
        QTest::newRow("win-count filter cut at 24000 lines, the second day left out")
            << 1 << 24000
            << QStringList{"（以下76002行を省略しました）",
                           "（以下 1件の該当は表示していません。範囲を狭めると表示できます）"}
            << 2;
        // The first trial has 100,001 entries within the range and the second has 2, so 100,003
        // match. One block is listed, which leaves 100,002.
        QTest::newRow("gap filter cut at 24000 lines, listed once, every entry counted")
            << 2 << 24000
            << QStringList{"（以下76002行を省略しました）",
                           "（以下 100,002件の該当は表示していません。範囲を狭めると表示できます）"}
            << 100003;
    }
    void hugeBlockIsCut() {
        QFETCH(int, listing);
        QFETCH(int, cutAt);
        QFETCH(QStringList, closingLines);
        QFETCH(int, matches);
        // The first block would be 100,002 lines long: header, 100,000 gaps and the closing 0. Cut
        // at 80,000 it loses 20,002 lines, cut at 24,000 it loses 76,002. The second trial is
        // there to be left out.
        const WinHistory history = historyOf({trialWithWins(100000, 0), trialWithWins(1)});
        FilteredHistory result;
        if (listing == 0) {
            result.lines = fullHistoryListing(history, ",");
        } else {
            const auto mode = listing == 1 ? HistoryFilterMode::winCount : HistoryFilterMode::gap;
            result = filteredHistoryListing(history, mode, "0", "100000", ",");
            QCOMPARE(result.matchCount, qint64(matches));
        }
        const QStringList lines = toStringList(result.lines);
        // The win count in a header has no grouping, although "," was passed.
        QCOMPARE(lines.front(), QString("<試行　1回目>[100000]"));
        QCOMPARE(lines[cutAt - 1], QString("1"));
        // Takes everything after the cut, so a surplus line fails as well as a wrong one.
        QCOMPARE(lines.mid(cutAt), closingLines);
    }
};

// Provides a main without a graphical session; the moc include below is needed because the test
// class is defined in a source file.
QTEST_GUILESS_MAIN(HistoryListingTest)
#include "tst_history_listing.moc"

/*
 * Checks the closed formulas for a run of random spins against slower, independent calculations.
 * For short trials, everyOutcome() lists each win and loss pattern with its chance, and
 * enumeratedSum() weighs a figure over those patterns and the groups of trials; compare() and
 * verifyPoint() then judge the results of RunTheory and WinCountLaw. Longer trials are checked
 * against a chain of losing streaks. The chart overlays are compared with the real chart functions
 * averaged over the outcomes of one trial, and with one large seeded run. fetchSmallRun() builds
 * the theory from the current row for the tests of the distributions.
 */
#include <QTest>
#include <cmath>
#include <functional>

#include "HistoryFixture.h"
#include "analysis/results/ResultAnalysis.h"
#include "analysis/theory/Theory.h"
#include "analysis/theory/TheoryOverlays.h"
#include "analysis/theory/TheoryWinCounts.h"
#include "simulation/ReferenceEngine.h"
#include "simulation/RunControl.h"

using namespace ruvenka;
using namespace ruvenka::testing;
using Records = std::vector<Entries>;
// Lets a whole list of records be one column of playedTrialsFromRecords().
Q_DECLARE_METATYPE(Records)

namespace {

// The chart functions need separators for their texts; the tests here read nothing but bar values.
const LocaleSeparators separators{",", "."};

// Absolute agreement for chances and expected counts of runs of a few trials.
constexpr long double tolerance = 1e-12L;

// The entries hold one gap per win, counted up to and including the winning spin, and last the
// losses after the final win. The list is therefore not empty even without a win.
struct Outcome {
    long double chance = 0;
    Entries entries;
};

// Every outcome of a trial of `spins` spins with its chance: its record, gaps then trailing.
std::vector<Outcome> everyOutcome(std::int64_t spins, const SpinOdds& odds) {
    std::vector<Outcome> outcomes;
    // Bit k of `wins` says whether spin k wins, so 12 spins give 4096 patterns. The shift of a
    // 32-bit one needs `spins` below 32, and the work doubles with each added spin.
    for (std::uint32_t wins = 0; wins < (1u << spins); ++wins) {
        Outcome outcome{1.0L, {}};
        std::int32_t sinceWin = 0;
        for (std::int64_t spin = 0; spin < spins; ++spin) {
            // Counted before the win is tested, so a win on the first spin is a gap of 1, not 0.
            ++sinceWin;
            // The shift binds tighter than the `&`, so this tests bit `spin` of the pattern.
            if (wins >> spin & 1u) {
                outcome.chance *= odds.win();
                outcome.entries.push_back(sinceWin);
                sinceWin = 0;
            } else {
                outcome.chance *= odds.loss();
            }
        }
        // Pushed even when it is 0, after a win on the last spin. Three spins with a win on the
        // second give {2, 1}, with the chance loss * win * loss.
        outcome.entries.push_back(sinceWin);
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

// A figure of the whole run summed over every outcome of each trial played: sum over the groups
// of trials times the expectation of perTrial(entries) over one trial of the group's length.
long double enumeratedSum(const SpinOdds& odds, const PlayedTrials& trials,
                          const std::function<long double(const Entries&)>& perTrial) {
    // Expectations add up whether or not trials are alike, so one enumeration per group, times its
    // number of trials, covers thousands of days at no extra cost.
    long double sum = 0;
    for (const TrialGroup& group : trials.groups()) {
        // A run without a cut trial, or with nothing but one, has a group of zero trials; it would
        // add nothing to the sum.
        if (group.trials == 0) {
            continue;
        }
        for (const Outcome& outcome : everyOutcome(group.spins, odds)) {
            sum +=
                static_cast<long double>(group.trials) * outcome.chance * perTrial(outcome.entries);
        }
    }
    return sum;
}

// The expected number of trials for which `holds` is true, divided by the trials played. There
// must be at least one trial.
long double enumeratedShare(const SpinOdds& odds, const PlayedTrials& trials,
                            const std::function<bool(const Entries&)>& holds) {
    return enumeratedSum(odds, trials, [&](const Entries& e) { return holds(e) ? 1.0L : 0.0L; }) /
           static_cast<long double>(trials.count());
}

// The last entry is the trailing count and belongs to no win.
std::int64_t winsOf(const Entries& entries) {
    return static_cast<std::int64_t>(entries.size()) - 1;
}

// The point at `level` is a smallest value whose distribution function reaches the level, up to
// rounding: a tie between two values may go either way.
void verifyPoint(std::optional<std::int64_t> point, Permille level, std::int64_t first,
                 std::int64_t last, const std::function<long double(std::int64_t)>& atMost) {
    // Levels are in thousandths, so 25 stands for 0.025.
    const long double target = static_cast<long double>(level) / 1000.0L;
    // A missing point is right when even the largest value does not reach the level, as with the
    // first win when many trials have none.
    if (!point) {
        QVERIFY2(atMost(last) < target + tolerance, qPrintable(QString("level %1").arg(level)));
        return;
    }
    QVERIFY(*point >= first && *point <= last);
    // Both checks leave room for rounding. If the function is 0.5 at 3, then at level 500 both 3
    // and 4 pass: 3 reaches the level, and for 4 the value below it is not clearly above the
    // level.
    QVERIFY2(atMost(*point) > target - tolerance,
             qPrintable(QString("level %1 at %2").arg(level).arg(*point)));
    // At `first` there is no smaller value to rule out.
    QVERIFY2(*point == first || atMost(*point - 1) < target + tolerance,
             qPrintable(QString("level %1 at %2").arg(level).arg(*point)));
}

// From the far left tail up to 1000, which asks for the largest possible value or, where the
// distribution falls short of 1, for no point.
constexpr Permille levels[] = {1, 25, 250, 500, 750, 900, 950, 975, 990, 999, 1000};

// The allowance is absolute up to 1 and relative above it: an expected 36,667 wins may be off by
// about 4e-8. By default a failed check leaves this helper but not the calling test, which goes on
// with its loop.
void compare(long double actual, long double expected, const QString& what) {
    QVERIFY2(std::fabs(actual - expected) <= tolerance * std::max(1.0L, std::fabs(expected)),
             qPrintable(QString("%1: %2 instead of %3")
                            .arg(what)
                            .arg(static_cast<double>(actual), 0, 'g', 17)
                            .arg(static_cast<double>(expected), 0, 'g', 17)));
}

// P(no `m` losses in a row among `spins` spins), by the chain of the current losing streak.
long double noLossRunByStreaks(const SpinOdds& odds, std::int64_t spins, std::int64_t m) {
    // Zero losses in a row occur in any sequence, so the chance of avoiding them is 0. The early
    // return also keeps `streak[0]` below from indexing an empty vector.
    if (m == 0) {
        return 0.0L;
    }
    // `streak[c]` is the chance that no run of m losses has come up yet and that the last c spins
    // were losses.
    std::vector<long double> streak(m, 0.0L);
    streak[0] = 1.0L;
    for (std::int64_t spin = 0; spin < spins; ++spin) {
        // Summed before the shift below, because a win can follow any surviving streak and sends
        // it back to 0.
        long double alive = 0;
        for (const long double chance : streak) {
            alive += chance;
        }
        // Goes downwards so that `streak[c - 1]` still holds the value from before this spin. A
        // loss after a streak of m - 1 is carried nowhere, which drops the sequences that reach m.
        for (std::int64_t c = m - 1; c > 0; --c) {
            streak[c] = streak[c - 1] * odds.loss();
        }
        streak[0] = alive * odds.win();
    }
    // What survives is the answer. With a win chance of 1/2, two spins and m = 2, the vector goes
    // {1, 0}, {0.5, 0.5}, {0.5, 0.25}, so 0.75 is left: 1 less the chance of two losses.
    long double alive = 0;
    for (const long double chance : streak) {
        alive += chance;
    }
    return alive;
}

// Every chart's bar values for one trial with these entries, the classes taken from `fixed`.
struct BarValues {
    std::vector<long double> chart1;
    std::vector<long double> chart2;
    std::vector<long double> chart3;
};

// `fixed` carries the figures the classes are built from and is the same for each outcome, so that
// bar i means the same class every time and can be summed.
BarValues barValuesOf(const Entries& entries, std::int32_t spins, const RunStatistics& fixed,
                      const ChartControls& controls) {
    const WinHistory history = historyOf({entries});
    const GapTally gaps(history);
    // The no-hit count has to be this outcome's own, or a winless trial would be counted in the
    // average at the wrong rate. It is 1 when the trailing count is the single entry.
    RunStatistics own = fixed;
    own.noHitTrials = entries.size() == 1 ? 1 : 0;
    BarValues values;
    for (const ChartBar& bar : spinsBetweenWinsChart(gaps, spins, own, controls.divisions,
                                                     controls.evenDivisions, separators)
                                   .bars) {
        values.chart1.push_back(static_cast<long double>(bar.value));
    }
    for (const ChartBar& bar :
         gapAgainstExpectationChart(gaps, own.noHitTrials, controls.numeratorText,
                                    controls.denominatorText, controls.groupSeparator, separators)
             .bars) {
        values.chart2.push_back(static_cast<long double>(bar.value));
    }
    for (const ChartBar& bar :
         winsPerTrialChart(history, fixed, controls.divisions, separators).bars) {
        values.chart3.push_back(static_cast<long double>(bar.value));
    }
    return values;
}

// Percentages of the total, which must not be 0: {1, 3} becomes {25, 75}.
std::vector<long double> sharesOf(const std::vector<long double>& values) {
    long double sum = 0;
    for (const long double value : values) {
        sum += value;
    }
    std::vector<long double> shares;
    for (const long double value : values) {
        shares.push_back(value * 100.0L / sum);
    }
    return shares;
}

template <class Values>
void compareSeries(const Values& actual, const std::vector<long double>& expected,
                   const char* chart) {
    // A size mismatch returns here, before the loop could index past the shorter series.
    QCOMPARE(static_cast<std::size_t>(actual.size()), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Looser than compare(), and again relative above 1. It relies on expected bars not being
        // negative.
        QVERIFY2(std::fabs(actual[i] - expected[i]) <= 1e-9 * std::max(1.0L, expected[i]),
                 qPrintable(QString("%1 bar %2: %3 instead of %4")
                                .arg(chart)
                                .arg(i)
                                .arg(static_cast<double>(actual[i]), 0, 'g', 15)
                                .arg(static_cast<double>(expected[i]), 0, 'g', 15)));
    }
}

}  // namespace

// QtTest calls the private slots, so the helpers for columns, rows and fetching are declared above
// them to keep them from running as tests.
class TheoryTest : public QObject {
    Q_OBJECT

    // A run's shape: spins a trial, p, full trials, and the spins of a trial cut short (0 for
    // none).
    static void runShapeColumns() {
        // These names have to match the QFETCH calls in fetchSmallRun().
        QTest::addColumn<int>("spins");
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<int>("fullTrials");
        QTest::addColumn<int>("cutSpins");
    }

    // Small runs whose every outcome can be enumerated.
    static void smallRuns() {
        // Keep the spins of new rows small, since each is enumerated many times over, once for
        // every range or bound a test asks about.
        runShapeColumns();
        QTest::newRow("12 spins at 1/3, one day") << 12 << 1 << 3 << 1 << 0;
        QTest::newRow("10 spins at 1/2, three days and one cut at 4") << 10 << 1 << 2 << 3 << 4;
        // The long run costs no more than one day here, but raises one-trial chances to the 4000th
        // power in longestEntryLaw().
        QTest::newRow("11 spins at 5/6, a long run of days") << 11 << 5 << 6 << 4000 << 0;
        QTest::newRow("9 spins at 1/99") << 9 << 1 << 99 << 2 << 0;
        QTest::newRow("one spin a day at 2/5") << 1 << 2 << 5 << 7 << 0;
        // No gaps exist in this run, so its gap distribution has no points.
        QTest::newRow("never wins, with a cut day") << 8 << 0 << 7 << 2 << 3;
        // Each trial is six gaps of 1 and a trailing count of 0.
        QTest::newRow("always wins") << 6 << 7 << 7 << 2 << 0;
        // The group of full trials is empty, so the figures rest on the 32 patterns of the
        // five-spin day.
        QTest::newRow("only a cut day") << 12 << 1 << 4 << 0 << 5;
    }

    // The tests unpack this with structured bindings, which go by position: keep the members in
    // this order.
    struct SmallRun {
        SpinOdds odds;
        PlayedTrials trials;
        RunTheory theory;
    };

    static SmallRun fetchSmallRun() {
        // QFETCH reads the current row by column name, so it works from a helper as long as a test
        // with these columns is running.
        QFETCH(int, spins);
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(int, fullTrials);
        QFETCH(int, cutSpins);
        // A row must give odds that SpinOdds::of accepts, because the result is dereferenced at
        // once; 0/7 and 7/7 are among them.
        const SpinOdds odds = *SpinOdds::of(numerator, denominator);
        // The second group is a single trial if it has spins, and empty otherwise: {10, 3} and {4,
        // 1} for three days and one cut at 4.
        const PlayedTrials trials{{spins, fullTrials}, {cutSpins, cutSpins > 0 ? 1 : 0}};
        return {odds, trials, RunTheory(odds, trials)};
    }

  private slots:
    // Expected gaps of every length and every class a..b, the no-hit trials, and the points of
    // the gap distribution.
    void gapLaw_data() { smallRuns(); }
    void gapLaw() {
        const auto [odds, trials, theory] = fetchSmallRun();
        const std::int64_t longest = theory.longestTrial();
        // Counts the entries up to the one before last, because the trailing count is not a gap.
        // {2, 1} has one gap, of 2.
        const auto gapsIn = [&](std::int64_t a, std::int64_t b) {
            return enumeratedSum(odds, trials, [&](const Entries& e) {
                return static_cast<long double>(
                    std::count_if(e.begin(), e.end() - 1, [&](int g) { return a <= g && g <= b; }));
            });
        };
        // Starts at 0 and runs one past the longest trial, so lengths that cannot occur are
        // checked to be expected 0 times.
        for (std::int64_t a = 0; a <= longest + 1; ++a) {
            for (std::int64_t b = a; b <= longest + 1; ++b) {
                compare(theory.expectedGaps(a, b), gapsIn(a, b),
                        QString("gaps %1..%2").arg(a).arg(b));
            }
        }
        // An upper bound far beyond any trial must act like the longest possible gap.
        compare(theory.expectedGaps(3, 1'000'000'000), gapsIn(3, longest), "open class");
        compare(theory.expectedNoHitTrials(),
                enumeratedSum(odds, trials, [](const Entries& e) { return e.size() == 1; }),
                "no-hit trials");
        compare(theory.expectedWins(), gapsIn(1, longest), "wins");
        const long double all = gapsIn(1, longest);
        for (const Permille level : levels) {
            // Without any expected gap there is nothing to divide by, and the theory has to report
            // no point.
            if (all == 0) {
                QVERIFY(!theory.gapPoint(level));
                continue;
            }
            verifyPoint(theory.gapPoint(level), level, 1, longest,
                        [&](std::int64_t g) { return gapsIn(1, g) / all; });
        }
    }

    // Binomial classes, mean, standard deviation, no-win share and points of the wins per trial.
    void winCountLaw_data() { smallRuns(); }
    void winCountLaw() {
        const auto [odds, trials, theory] = fetchSmallRun();
        const WinCountLaw law(theory);
        // Both bounds are inclusive, as in expectedTrials(), and a trial cut short counts like a
        // full one.
        const auto trialsWith = [&](std::int64_t first, std::int64_t last) {
            return enumeratedSum(odds, trials, [&](const Entries& e) {
                return first <= winsOf(e) && winsOf(e) <= last ? 1.0L : 0.0L;
            });
        };
        const std::int64_t longest = theory.longestTrial();
        for (std::int64_t first = 0; first <= longest + 1; ++first) {
            for (std::int64_t last = first; last <= longest + 1; ++last) {
                compare(law.expectedTrials(first, last), trialsWith(first, last),
                        QString("trials with %1..%2 wins").arg(first).arg(last));
            }
        }
        const auto count = static_cast<long double>(trials.count());
        const long double mean =
            enumeratedSum(odds, trials, [](const Entries& e) { return winsOf(e); }) / count;
        // Taken about the mean of the whole run, so a cut day adds the distance between group
        // means. Three days of 10 spins at 1/2 and one of 4 have mean 17 / 4 = 4.25 and variance
        // 2.125 within the groups plus 1.6875 between them, 3.8125 in all.
        const long double variance =
            enumeratedSum(
                odds, trials,
                [&](const Entries& e) { return (winsOf(e) - mean) * (winsOf(e) - mean); }) /
            count;
        compare(law.mean(), mean, "mean");
        compare(law.standardDeviation(), std::sqrt(variance), "standard deviation");
        compare(law.noWinShare(), trialsWith(0, 0) / count, "no-win share");
        for (const Permille level : levels) {
            verifyPoint(law.point(level), level, 0, longest,
                        [&](std::int64_t wins) { return trialsWith(0, wins) / count; });
        }
    }

    // The distribution of the run's largest entry, trailing counts included, and its points.
    void longestEntryLaw_data() { smallRuns(); }
    void longestEntryLaw() {
        const auto [odds, trials, theory] = fetchSmallRun();
        // Expectations add, but a maximum needs every trial to stay within m at once, so here the
        // independent trials multiply.
        const auto atMost = [&](std::int64_t m) {
            // A product over the trials: the chance each trial's entries are all at most m.
            long double chance = 1.0L;
            for (const TrialGroup& group : trials.groups()) {
                // One trial of this length alone, which makes the sum below a plain probability.
                // An empty group then contributes a factor of 1, since pow(x, 0) is 1 even for x =
                // 0.
                const PlayedTrials one{{group.spins, 1}, {}};
                const long double perTrial = enumeratedSum(odds, one, [&](const Entries& e) {
                    return *std::max_element(e.begin(), e.end()) <= m ? 1.0L : 0.0L;
                });
                chance *= std::pow(perTrial, static_cast<long double>(group.trials));
            }
            return chance;
        };
        // At m = 0 the chance is 0, since a trial with spins has some entry of at least 1; from
        // the longest trial on it is 1.
        for (std::int64_t m = 0; m <= theory.longestTrial() + 1; ++m) {
            compare(theory.longestEntryAtMost(m), atMost(m), QString("largest entry <= %1").arg(m));
        }
        for (const Permille level : levels) {
            verifyPoint(theory.longestEntryPoint(level), level, 0, theory.longestTrial(), atMost);
        }
    }

    // The share of days whose first win came by spin x, of days whose first x spins did not
    // win while they lasted longer, and the median spins to the first win.
    void firstWinLaw_data() { smallRuns(); }
    void firstWinLaw() {
        const auto [odds, trials, theory] = fetchSmallRun();
        // The size test matters: a winless day of 12 spins has the single entry {12}, which would
        // otherwise pass as a win at spin 12.
        const auto winWithin = [&](std::int64_t x) {
            return enumeratedShare(odds, trials,
                                   [&](const Entries& e) { return e.size() > 1 && e[0] <= x; });
        };
        for (std::int64_t x = 0; x <= theory.longestTrial() + 1; ++x) {
            compare(theory.firstWinWithin(x), winWithin(x), QString("first win by %1").arg(x));
            // Not the complement of the share above. A day cut at 4 spins without a win is in
            // neither at x = 4: it did not win, and it did not last longer.
            compare(theory.firstEntryAbove(x),
                    enumeratedShare(odds, trials, [&](const Entries& e) { return e[0] > x; }),
                    QString("first entry above %1").arg(x));
        }
        for (const Permille level : levels) {
            // Where winless days keep the share below a level, verifyPoint() accepts a missing
            // point.
            verifyPoint(theory.firstWinPoint(level), level, 1, theory.longestTrial(), winWithin);
        }
    }

    // Longer trials than can be enumerated: the series against the chain of losing streaks, at
    // every m. Where the series is not summed (more than 12 maximal runs expected), the exact
    // chance of a trial is below 0.007, as the bound says, and the points agree.
    void longestEntryAgainstStreakChain_data() {
        runShapeColumns();
        QTest::newRow("400 spins at 1/7, 30 days") << 400 << 1 << 7 << 30 << 0;
        QTest::newRow("400 spins at 1/99, one day") << 400 << 1 << 99 << 1 << 0;
        QTest::newRow("300 spins at 9/10, 1000 days and a cut") << 300 << 9 << 10 << 1000 << 150;
        QTest::newRow("350 spins at 1/2, 5 days") << 350 << 1 << 2 << 5 << 0;
        QTest::newRow("250 spins at 1/40, 100000 days") << 250 << 1 << 40 << 100000 << 0;
    }
    void longestEntryAgainstStreakChain() {
        const auto [odds, trials, theory] = fetchSmallRun();
        const std::int64_t longest = theory.longestTrial();
        // exact[m]: the chance that the run's largest entry is at most m.
        std::vector<long double> exact(longest + 1, 1.0L);
        for (const TrialGroup& group : trials.groups()) {
            for (std::int64_t m = 0; m <= longest && group.trials > 0; ++m) {
                // An entry above m means m losses in a row that do not end on the last spin, hence
                // one spin less. With three spins and m = 2, two losses first lead to an entry of
                // 3 whatever follows, while win, loss, loss gives {1, 2}.
                const long double perTrial = noLossRunByStreaks(odds, group.spins - 1, m);
                exact[m] *= std::pow(perTrial, static_cast<long double>(group.trials));
                // The expected number of losing runs of at least m in those spins: one may start
                // at the first spin, the others need a win just before. For 350 spins at 1/2 and m
                // = 3 this is 0.125 * (1 + 346 / 2) = 21.75; m = 4 gives about 10.8, below the
                // limit of 12.
                const long double maximalRuns =
                    odds.lossRun(m) *
                    (1 + static_cast<long double>(group.spins - 1 - m) * odds.win());
                // Outside this range of m a run of that length has no place in the spins, and the
                // count above means nothing.
                if (m >= 1 && m <= group.spins - 1 && maximalRuns > 12) {
                    QVERIFY2(perTrial < 0.007L, qPrintable(QString("m %1").arg(m)));
                }
            }
        }
        for (std::int64_t m = 0; m <= longest; ++m) {
            const long double series = theory.longestEntryAtMost(m);
            // Where the exact chance is tiny, the series just has to stay below 0.025. That is the
            // lowest level checked afterwards, so such values cannot produce a point that is too
            // small.
            if (exact[m] >= 0.007L) {
                QVERIFY2(std::fabs(series - exact[m]) <= 1e-9L,
                         qPrintable(QString("m %1: %2 instead of %3")
                                        .arg(m)
                                        .arg(static_cast<double>(series), 0, 'g', 15)
                                        .arg(static_cast<double>(exact[m]), 0, 'g', 15)));
            } else {
                QVERIFY(series < 0.025L);
            }
        }
        for (const Permille level : {25, 500, 975}) {
            verifyPoint(theory.longestEntryPoint(level), level, 0, longest,
                        [&](std::int64_t m) { return exact[m]; });
        }
    }

    // The overlays against the charts themselves: every outcome of one trial drawn by the real
    // chart functions with the same classes, weighted by its chance.
    void overlaysAreTheChartsExpectation_data() {
        // The statistics columns shape the classes and need not fit a real run: one row has a
        // longest gap of 15 with trials of 10 spins. The two texts are likewise separate from the
        // odds the spins are played with.
        QTest::addColumn<int>("spins");
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<bool>("even");
        QTest::addColumn<int>("longestGap");
        QTest::addColumn<QString>("numeratorText");
        QTest::addColumn<QString>("denominatorText");
        QTest::addColumn<int>("noHitTrials");
        QTest::addColumn<int>("fewestWins");
        QTest::addColumn<int>("mostWins");
        QTest::newRow("a bar per length, E = 3") << 6 << 1 << 3 << 10 << true << 6 << "1"
                                                 << "3" << 1 << 0 << 6;
        QTest::newRow("even classes, E = 2 with empty first bars, wins past the last class")
            << 10 << 1 << 2 << 5 << true << 10 << "2"
            << "5" << 1 << 0 << 3;
        // Trials can have gaps up to 10 while the classes are built for 4, so outcomes beyond the
        // stated longest gap have to be treated alike by chart and overlay.
        QTest::newRow("classes fitted to a short longest gap")
            << 10 << 1 << 3 << 5 << false << 4 << "1"
            << "3" << 0 << 3 << 8;
        QTest::newRow("bounds that do not ascend, E = 1 below the trial's length")
            << 10 << 1 << 4 << 5 << false << 15 << "2"
            << "3" << 0 << 1 << 9;
        QTest::newRow("numerator text 0: every gap below the expectation")
            << 10 << 2 << 3 << 6 << true << 9 << "0"
            << "3" << 1 << 0 << 10;
        QTest::newRow("negative E: every gap beyond seven times")
            << 10 << 1 << 2 << 5 << true << 10 << "1"
            << "-30" << 0 << 2 << 9;
    }
    void overlaysAreTheChartsExpectation() {
        QFETCH(int, spins);
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(int, divisions);
        QFETCH(bool, even);
        QFETCH(int, longestGap);
        QFETCH(QString, numeratorText);
        QFETCH(QString, denominatorText);
        QFETCH(int, noHitTrials);
        QFETCH(int, fewestWins);
        QFETCH(int, mostWins);
        // The group separator, which barValuesOf() also reads, keeps its default.
        const ChartControls controls{divisions, even, numeratorText.toStdString(),
                                     denominatorText.toStdString()};
        RunRecords records;
        records.settings = {numerator, denominator, spins, 1};
        // One winless trial, whose single entry is its full length. It marks one complete trial as
        // played, the same shape that is enumerated below.
        records.history = historyOf({{spins}});
        records.statistics.totalSpins = spins;
        records.statistics.longestGap = longestGap;
        records.statistics.noHitTrials = noHitTrials;
        records.statistics.fewestWins = fewestWins;
        records.statistics.mostWins = mostWins;

        BarValues expected;
        for (const Outcome& outcome : everyOutcome(spins, *SpinOdds::of(numerator, denominator))) {
            const BarValues values =
                barValuesOf(outcome.entries, spins, records.statistics, controls);
            // Pairs of pointers let one loop add to all three charts. The first outcome sizes the
            // sums with zeros; later ones must bring the same number of bars, which the shared
            // classes are there to ensure.
            for (auto [sum, value] : {std::pair{&expected.chart1, &values.chart1},
                                      {&expected.chart2, &values.chart2},
                                      {&expected.chart3, &values.chart3}}) {
                sum->resize(value->size());
                for (std::size_t i = 0; i < value->size(); ++i) {
                    (*sum)[i] += outcome.chance * (*value)[i];
                }
            }
        }
        // Shares are taken after summing, so they are ratios of expected counts and not the mean
        // of each trial's own percentages. The two differ, because trials have different numbers
        // of wins.
        std::vector<long double> cumulative = sharesOf(expected.chart1);
        for (std::size_t i = 1; i < cumulative.size(); ++i) {
            cumulative[i] += cumulative[i - 1];
        }
        // Removes the rounding left in the running total, so that the line ends at exactly 100.
        cumulative.back() = 100;

        const TheoryOverlays overlays = theoryOverlays(records, controls);
        compareSeries(overlays.chart1Counts, expected.chart1, "Chart1");
        compareSeries(overlays.chart1Cumulative, cumulative, "Chart1 line");
        compareSeries(overlays.chart2Shares, sharesOf(expected.chart2), "Chart2");
        compareSeries(overlays.chart3Counts, expected.chart3, "Chart3");
    }

    // The trials played, from records as the engines leave them.
    void playedTrialsFromRecords_data() {
        QTest::addColumn<Records>("records");
        QTest::addColumn<int>("unplayed");
        QTest::addColumn<int>("fullTrials");
        QTest::addColumn<int>("cutSpins");
        // Each record adds up to the 10 spins of a trial: {4, 6} is a win at spin 4 and six
        // losses, {10} has no win, and {1, 9, 0} wins on its last spin.
        QTest::newRow("every trial played") << Records{{4, 6}, {10}, {1, 9, 0}} << 0 << 3 << 0;
        // {1, 2} adds up to 3 spins, which is what marks it as the trial cut short.
        QTest::newRow("stopped during the third trial")
            << Records{{4, 6}, {10}, {1, 2}} << 2 << 2 << 3;
        QTest::newRow("stopped between two trials") << Records{{4, 6}, {10}} << 1 << 2 << 0;
        QTest::newRow("stopped before the first trial") << Records{} << 3 << 0 << 0;
    }
    void playedTrialsFromRecords() {
        QFETCH(Records, records);
        QFETCH(int, unplayed);
        QFETCH(int, fullTrials);
        QFETCH(int, cutSpins);
        const FixtureRun run(records, unplayed);
        // Ten spins a trial, the length a record is measured against to tell a full trial from a
        // cut one.
        RunRecords runRecords{{1, 5, 10, run.history.size()}, run.history, run.statistics};
        const PlayedTrials trials = playedTrials(runRecords);
        // The length of a full trial comes from the settings and holds even when no trial was
        // played.
        QCOMPARE(trials.full.spins, 10);
        QCOMPARE(trials.full.trials, fullTrials);
        QCOMPARE(trials.cut.trials, cutSpins > 0 ? 1 : 0);
        QCOMPARE(trials.cut.spins, cutSpins);
    }

    // A large seeded run lies within five standard deviations of every overlay, a bar's count
    // taken as a Poisson count (so sd = sqrt(expected)); plus 1 for counts near 0. The settings
    // give Chart1 bounds that do not ascend (1, 208, ... 1040, 1001), since some day has no win.
    void largeRunLiesAroundTheOverlays() {
        RunRecords records;
        records.settings = {1, 300, 1000, 3000};
        RunGate gate;
        // The fixed seed makes the run repeatable, so the statistical bounds below give the same
        // verdict each time. Three million spins at 1/300 bring about 10,000 wins.
        playReferenceRun(records.settings, 20240611, records.history, records.statistics, gate);
        // Guards the case this test is meant to cover. A day is winless with a chance of about
        // 0.035, so around 106 of the 3000 days should reach the full 1000.
        QCOMPARE(records.statistics.longestGap, 1000);
        const ChartControls controls{6, false, "1", "300"};
        const ResultCharts charts = resultCharts(records, controls, separators);
        const TheoryOverlays overlays = theoryOverlays(records, controls);

        const auto verifyCounts = [](const auto& bars, const std::vector<double>& expected,
                                     const char* chart) {
            QCOMPARE(static_cast<std::size_t>(bars.size()), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const double observed = static_cast<double>(bars[i].value);
                // An expected count of 100 may be missed by 51, and one of 0 by 1.
                QVERIFY2(std::fabs(observed - expected[i]) <= 5 * std::sqrt(expected[i]) + 1,
                         qPrintable(QString("%1 bar %2: %3 against %4")
                                        .arg(chart)
                                        .arg(i)
                                        .arg(observed)
                                        .arg(expected[i])));
            }
        };
        verifyCounts(charts.chart1.bars, overlays.chart1Counts, "Chart1");
        verifyCounts(charts.chart3.bars, overlays.chart3Counts, "Chart3");
        // The total behind Chart2's percentages: one entry per win and one per winless trial.
        const double all =
            static_cast<double>(records.statistics.totalWins + records.statistics.noHitTrials);
        // Shares are turned back into counts, because the square root bound holds for counts: 25%
        // of 10,000 is 2500, which allows a distance of 251.
        std::vector<double> chart2Counts;
        for (const double share : overlays.chart2Shares) {
            chart2Counts.push_back(share / 100 * all);
        }
        verifyCounts(charts.chart2.bars, chart2Counts, "Chart2");
    }
};

// No GUI application is needed, as the charts are compared as data and not drawn on screen.
QTEST_GUILESS_MAIN(TheoryTest)
#include "tst_theory.moc"

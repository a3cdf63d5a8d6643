/*
 * Tests the path from four typed texts to the money figures of a played run. Text is read into
 * BalanceInputs, wins become hits per day, BalanceBook prices those days, and balanceReport adds
 * the theory, the borders and the formatted text. Most cases use days small enough to price by
 * hand, so their expected yen are literals; the long run and the borders are checked against
 * formulas worked out separately in the tests. The tests share nothing but the constants and
 * helpers at the top, so they can run alone or in another order.
 */
#include <QTest>
#include <cmath>
#include <numeric>

#include "HistoryFixture.h"
#include "analysis/money/BalanceAnalysis.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"
#include "support/PlayedRun.h"

using namespace ruvenka;
using namespace ruvenka::testing;
// QFETCH and addColumn carry values through Qt's meta-type system, which has to know these types.
// The declarations must stand outside any namespace and before the first test that uses them.
Q_DECLARE_METATYPE(std::vector<long double>)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(BallPrice)

namespace {

// Grouping mark first, decimal mark second. They are fixed here rather than taken from the
// machine's locale, so texts such as "12,000円" and "66.67%" come out alike everywhere.
const LocaleSeparators separators{",", "."};

// The continuation is a fraction here, 0.8 for 80 %, while the texts given to readBalanceInputs
// hold a percentage. Mixing the two up would give 1 - c a negative value.
BalanceInputs inputsOf(long double spinsPerThousandYen, std::int32_t ballsPer100Yen,
                       std::int32_t ballsPerHit, long double continuation,
                       BallPrice price = BallPrice::fourYen) {
    // The braces fill the fields by position, so this order has to follow the order of the fields
    // in BalanceInputs.
    return {spinsPerThousandYen, ballsPer100Yen, ballsPerHit, continuation, price};
}

// Flattens the figures into captioned lines, so one QCOMPARE covers them all and a mismatch shows
// which figure is off. The expected lists in the data rows must use the same captions in the same
// order.
QStringList figureLines(const BalanceFigures& f) {
    QStringList lines;
    // The list's type is spelled out because nested braces alone give the loop nothing to deduce a
    // pair from.
    for (const auto& [caption, text] : std::initializer_list<std::pair<const char*, std::string>>{
             {"総投資", f.investment},
             {"総回収", f.takings},
             {"収支", f.balance},
             {"1日平均", f.averagePerDay},
             {"理論値", f.expectedPerDay},
             {"勝ち日の割合", f.winningDayShare},
             {"最大勝ち", f.bestDay},
             {"最大負け", f.worstDay},
             {"最大ドローダウン", f.maxDrawdown},
             {"ボーダー", f.border},
             {"等価ボーダー", f.parBorder}}) {
        lines << QString::fromUtf8(caption) + ": " + QString::fromStdString(text);
    }
    return lines;
}

// Two full days of 100 spins and one stopped after 40, at 1/10.
//   [30, 50, 20]   two wins
//   [100]          none
//   [25, 15]       stopped: one win
const PlayedTrials handMadeDays{{100, 2}, {40, 1}};

// Builds by hand the records of a run that matches handMadeDays. Each list holds the spins between
// wins and ends with the spins left over: {30, 50, 20} has wins at spins 30 and 80, then 20
// without one, 100 in all. The settings ask for four days of 100 spins at 1/10, but the third day
// ends at 40, so the total is set to 100 + 100 + 40 = 240. Change the lists and that total
// together.
RunRecords handMadeRun() {
    const FixtureRun run({{30, 50, 20}, {100}, {25, 15}}, 1);
    RunRecords records;
    records.settings = {1, 10, 100, 4};
    records.seed = 12345;
    records.history = run.history;
    records.statistics = run.statistics;
    records.statistics.totalSpins = 240;
    return records;
}

}  // namespace

// Qt Test calls the private slots as tests. A slot ending in _data is not a test itself: it runs
// before the slot of the same name, which is then called once for each row it added. Renaming one
// of a pair without the other leaves the test with no rows to fetch.
class BalanceTest : public QObject {
    Q_OBJECT

  private slots:
    void readsInputs_data();
    void readsInputs();
    void refusesInputs_data();
    void refusesInputs();
    void pricesHandMadeDaysToTheYen_data();
    void pricesHandMadeDaysToTheYen();
    void everyWinIsOneHitWithoutContinuation();
    void modelLineNamesTheInputs();
    void expectedBalanceMatchesALongRun();
    void drawdownFallsFromTheHighestEarlierPeak_data();
    void drawdownFallsFromTheHighestEarlierPeak();
    void borderMatchesItsClosedForm_data();
    void borderMatchesItsClosedForm();
    void sameRunAndInputsGiveTheSameMoney();
    void billionSpinTotalsPassTwoToThe31();
    void amountsBeyondSixtyFourBitsAreRefused();
    void spreadClassesCoverEveryDay_data();
    void spreadClassesCoverEveryDay();
    void slumpLineKeepsEachColumnsExtremes();
    void slumpLineOfManyDaysStaysWithinTwoPointsAColumn();
};

// Accepted texts, each with the value it must become. The continuation is typed as a percentage
// and kept as a fraction, so "65．５" has to give 0.655.
void BalanceTest::readsInputs_data() {
    QTest::addColumn<QString>("spins");
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<QString>("balls");
    QTest::addColumn<QString>("continuation");
    QTest::addColumn<double>("spinsValue");
    QTest::addColumn<int>("exchangeValue");
    QTest::addColumn<int>("ballsValue");
    QTest::addColumn<double>("continuationValue");
    QTest::newRow("defaults") << "18.0"
                              << "25"
                              << "1500"
                              << "0" << 18.0 << 25 << 1500 << 0.0;
    // The balls field accepts 0, its lowest value, while the exchange rate starts at 1.
    QTest::newRow("decimals without a leading or trailing digit") << ".5"
                                                                  << "28"
                                                                  << "0"
                                                                  << "80." << 0.5 << 28 << 0 << 0.8;
    // Digits and the decimal point may be full-width, and both ordinary and ideographic blanks are
    // dropped at either end.
    QTest::newRow("full-width digits and blanks around")
        << "　１８．５ "
        << " ３０"
        << "１４００　"
        << "６５．５" << 18.5 << 30 << 1400 << 0.655;
    // 2147483647 is the largest 32-bit signed value, so one more is refused below. The spin rate
    // also shows that exponents are read: 1e3 is 1,000.
    QTest::newRow("largest whole numbers") << "1e3"
                                           << "2147483647"
                                           << "2147483647"
                                           << "99.9" << 1000.0 << 2147483647 << 2147483647 << 0.999;
}

void BalanceTest::readsInputs() {
    QFETCH(QString, spins);
    QFETCH(QString, exchange);
    QFETCH(QString, balls);
    QFETCH(QString, continuation);
    // toStdString gives UTF-8, in which the full-width characters take several bytes each. The
    // array keeps the strings alive to the end of the test.
    const std::string texts[] = {spins.toStdString(), exchange.toStdString(), balls.toStdString(),
                                 continuation.toStdString()};
    // One yen goes in here and four yen in refusesInputs. The last check of this test shows that
    // the chosen price comes through unchanged.
    const BalanceInputReading reading =
        readBalanceInputs({texts[0], texts[1], texts[2], texts[3], BallPrice::oneYen}, ",");
    // A failed check returns from the slot, so the dereferences below are reached only when there
    // are inputs. On failure the reader's own message is printed.
    QVERIFY2(reading.inputs, reading.error.c_str());
    QCOMPARE(reading.error, std::string());
    QFETCH(double, spinsValue);
    QFETCH(int, exchangeValue);
    QFETCH(int, ballsValue);
    QFETCH(double, continuationValue);
    QCOMPARE(static_cast<double>(reading.inputs->spinsPerThousandYen), spinsValue);
    QCOMPARE(reading.inputs->ballsPer100Yen, exchangeValue);
    QCOMPARE(reading.inputs->ballsPerHit, ballsValue);
    // The tolerance is absolute because QCOMPARE compares doubles relative to their size, which
    // leaves no room for rounding when the expected value is 0.
    QVERIFY(std::fabs(static_cast<double>(reading.inputs->continuation) - continuationValue) <
            1e-15);
    QCOMPARE(reading.inputs->price, BallPrice::oneYen);
}

// Refused texts, each with the exact message shown for it. An empty or blank field is asked to be
// filled in, while a field with unusable content gets the rule for its range. Apart from the last
// row, each has one bad field, so the message can only come from that one.
void BalanceTest::refusesInputs_data() {
    QTest::addColumn<QString>("spins");
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<QString>("balls");
    QTest::addColumn<QString>("continuation");
    QTest::addColumn<QString>("error");
    const QString spinsRule = "回転率には0より大きい数を入力してください";
    QTest::newRow("empty spin rate") << ""
                                     << "25"
                                     << "1500"
                                     << "0"
                                     << "回転率を入力してください";
    QTest::newRow("blank spin rate") << "　 "
                                     << "25"
                                     << "1500"
                                     << "0"
                                     << "回転率を入力してください";
    QTest::newRow("spin rate 0") << "0"
                                 << "25"
                                 << "1500"
                                 << "0" << spinsRule;
    // A period may lead or trail digits, as ".5" and "80." do above, but without a digit it is no
    // number.
    QTest::newRow("spin rate a lone period") << "."
                                             << "25"
                                             << "1500"
                                             << "0" << spinsRule;
    // 1e-5000 is below even the smallest 80-bit long double, about 1e-4951, so it turns into 0 and
    // breaks the rule that the rate is above 0. A zero rate would later be a divisor, as a spin
    // costs 1,000 yen over the rate.
    QTest::newRow("spin rate that underflows to 0") << "1e-5000"
                                                    << "25"
                                                    << "1500"
                                                    << "0" << spinsRule;
    // The largest 80-bit long double is about 1e4932, so this text has no finite value.
    QTest::newRow("spin rate beyond the extended range") << "1e5000"
                                                         << "25"
                                                         << "1500"
                                                         << "0" << spinsRule;
    QTest::newRow("pasted abc") << "abc"
                                << "25"
                                << "1500"
                                << "0" << spinsRule;
    QTest::newRow("pasted -5") << "-5"
                               << "25"
                               << "1500"
                               << "0" << spinsRule;
    QTest::newRow("exchange rate 0") << "18"
                                     << "0"
                                     << "1500"
                                     << "0"
                                     << "交換率には1から2,147,483,647までの整数を入力してください";
    // A fraction is refused, not cut down to 25.
    QTest::newRow("exchange rate with decimals")
        << "18"
        << "25.5"
        << "1500"
        << "0"
        << "交換率には1から2,147,483,647までの整数を入力してください";
    QTest::newRow("empty exchange rate") << "18"
                                         << ""
                                         << "1500"
                                         << "0"
                                         << "交換率を入力してください";
    QTest::newRow("balls beyond 32 bits") << "18"
                                          << "25"
                                          << "2147483648"
                                          << "0"
                                          << "出玉には0から2,147,483,647までの整数を入力してください";
    QTest::newRow("negative balls") << "18"
                                    << "25"
                                    << "-5"
                                    << "0"
                                    << "出玉には0から2,147,483,647までの整数を入力してください";
    const QString continuationRule = "継続率には0以上100未満の数を入力してください";
    QTest::newRow("continuation 100") << "18"
                                      << "25"
                                      << "1500"
                                      << "100" << continuationRule;
    QTest::newRow("continuation above 100") << "18"
                                            << "25"
                                            << "1500"
                                            << "250" << continuationRule;
    // The text is below 100, but a long double with some 19 significant digits rounds it to
    // exactly 100. The limit therefore has to be checked on the converted value: a continuation of
    // 1 would make the mean streak, 1 / (1 - c), a division by zero.
    QTest::newRow("continuation that rounds to 100")
        << "18"
        << "25"
        << "1500"
        << "99.99999999999999999999999" << continuationRule;
    QTest::newRow("negative continuation") << "18"
                                           << "25"
                                           << "1500"
                                           << "-5" << continuationRule;
    QTest::newRow("empty continuation") << "18"
                                        << "25"
                                        << "1500"
                                        << ""
                                        << "継続率を入力してください";
    // All four fields are bad, and the message is the one for the spin rate, the first of them.
    QTest::newRow("the first bad field in the page's order") << "abc"
                                                             << "0"
                                                             << "-1"
                                                             << "100" << spinsRule;
}

void BalanceTest::refusesInputs() {
    QFETCH(QString, spins);
    QFETCH(QString, exchange);
    QFETCH(QString, balls);
    QFETCH(QString, continuation);
    QFETCH(QString, error);
    const std::string texts[] = {spins.toStdString(), exchange.toStdString(), balls.toStdString(),
                                 continuation.toStdString()};
    const BalanceInputReading reading =
        readBalanceInputs({texts[0], texts[1], texts[2], texts[3], BallPrice::fourYen}, ",");
    // A refusal gives no inputs at all, not a partly filled set.
    QVERIFY(!reading.inputs);
    QCOMPARE(QString::fromStdString(reading.error), error);
}

// Hits per day go in as numbers, so no streaks are drawn and each figure can be worked out on
// paper. The theory and both borders depend on odds and inputs, not on hits, which is why they are
// the same in the first and last rows.
void BalanceTest::pricesHandMadeDaysToTheYen_data() {
    QTest::addColumn<std::vector<double>>("hits");
    QTest::addColumn<double>("spinsPerThousandYen");
    QTest::addColumn<int>("ballsPer100Yen");
    QTest::addColumn<QStringList>("figures");
    // Streaks of 2 and 1 hits on the first day, none on the second, one of 1 on the cut day: 3,
    // 0 and 1 hits of 1,400 balls, at 28 balls per 100 yen 5,000 yen a hit.
    // At 20 spins per 1,000 yen a spin costs 50 yen: the days are 15,000 - 5,000 = 10,000,
    // -5,000 and 5,000 - 40 × 50 = 3,000; 240 spins cost 12,000.
    QTest::newRow("whole yen")
        << std::vector<double>{3, 0, 1} << 20.0 << 28
        << QStringList{
               "総投資: 12,000円",      "総回収: 20,000円",         "収支: 8,000円",
               "1日平均: 2,667円",      "理論値: 36,000円",         "勝ち日の割合: 66.67%",
               "最大勝ち: 10,000円",    "最大負け: -5,000円",       "最大ドローダウン: 5,000円",
               "ボーダー: 2.00回/千円", "等価ボーダー: 1.79回/千円"};
    // At 18 a spin costs 55.56 yen (1,000 / 18): the days are 15,000 - 5,555.56 = 9,444.44,
    // -5,555.56 and 5,000 - 2,222.22 = 2,777.78; the cumulative balance falls from 9,444.44 to
    // 3,888.89. At par (25 balls) a hit pays 5,600 yen.
    QTest::newRow("fractions rounded at the end")
        << std::vector<double>{3, 0, 1} << 18.0 << 28
        << QStringList{
               "総投資: 13,333円",      "総回収: 20,000円",         "収支: 6,667円",
               "1日平均: 2,222円",      "理論値: 35,556円",         "勝ち日の割合: 66.67%",
               "最大勝ち: 9,444円",     "最大負け: -5,556円",       "最大ドローダウン: 5,556円",
               "ボーダー: 2.00回/千円", "等価ボーダー: 1.79回/千円"};
    // The balances are -5,000, -5,000 and -2,000. The best day is shown as "-" because none wins,
    // although -2,000 is the highest. The cumulative balance never rises above its start at 0, so
    // the drawdown is the whole loss of 12,000.
    QTest::newRow("no winning day") << std::vector<double>{0, 0, 0} << 20.0 << 28
                                    << QStringList{"総投資: 12,000円",
                                                   "総回収: 0円",
                                                   "収支: -12,000円",
                                                   "1日平均: -4,000円",
                                                   "理論値: 36,000円",
                                                   "勝ち日の割合: 0.00%",
                                                   "最大勝ち: -",
                                                   "最大負け: -5,000円",
                                                   "最大ドローダウン: 12,000円",
                                                   "ボーダー: 2.00回/千円",
                                                   "等価ボーダー: 1.79回/千円"};
}

void BalanceTest::pricesHandMadeDaysToTheYen() {
    QFETCH(std::vector<double>, hits);
    QFETCH(double, spinsPerThousandYen);
    QFETCH(int, ballsPer100Yen);
    QFETCH(QStringList, figures);
    // With a continuation of 0 the mean streak is one hit, so the theory counts 1,400 balls for
    // each win. The hits hold one entry per day in the order of handMadeDays, the full days first
    // and the cut day last.
    const BalanceInputs inputs = inputsOf(spinsPerThousandYen, ballsPer100Yen, 1400, 0);
    const BalanceBook book(handMadeDays, hits, inputs);
    // The theory at 1/10: 0.1 × 5,000 - 50 = 450 yen a spin at 20 spins per 1,000 yen, over 240
    // spins in 3 days; the border 10 × 28 / (0.1 × 1,400) = 2, at par 10 × 25 / 140.
    const BalanceReport report =
        balanceReport(book, SpinOdds::of(1, 10), handMadeDays, inputs, separators);
    // The error is checked first because a refused report carries empty figures, and the
    // comparison below would then say less about the cause.
    QCOMPARE(report.error, std::string());
    QCOMPARE(figureLines(report.figures), figures);
}

// Goes from records through BalanceAnalysis instead of handing hits to the book. A continuation of
// 0 leaves nothing to chance, since each streak ends at its first hit, so the hits must equal the
// wins: 2, 0 and 1.
void BalanceTest::everyWinIsOneHitWithoutContinuation() {
    const RunRecords records = handMadeRun();
    BalanceAnalysis analysis(records);
    QCOMPARE(analysis.trials().full.trials, handMadeDays.full.trials);
    QCOMPARE(analysis.trials().cut.spins, handMadeDays.cut.spins);
    // This span is copied and compared before hitsPerDay is called again, so the test does not
    // depend on it staying valid after that call.
    const std::span<const double> hits = analysis.hitsPerDay(0);
    QCOMPARE(std::vector<double>(hits.begin(), hits.end()), (std::vector<double>{2, 0, 1}));
    // Every streak is at least its first hit, whatever c.
    const std::span<const double> streaks = analysis.hitsPerDay(0.9L);
    // Two streaks make at least 2 hits and one makes at least 1, but a day without a win stays at
    // 0 at any continuation. Exact numbers would tie the test to the random draws.
    QVERIFY(streaks[0] >= 2 && streaks[1] == 0 && streaks[2] >= 1);

    const BalanceReport report = analysis.report(inputsOf(20, 28, 1400, 0), separators);
    // Days of 2 × 5,000 - 5,000, -5,000 and 5,000 - 2,000.
    QCOMPARE(report.cumulative, (std::vector<double>{0, 5'000, 0, 3'000}));
    // The cumulative series has a leading 0 for the start, so three days give four values. Its
    // last value is the balance, and the fall from 5,000 to 0 on the second day is the largest
    // drawdown.
    QCOMPARE(report.figures.balance, std::string("3,000円"));
    QCOMPARE(report.figures.maxDrawdown, std::string("5,000円"));
    // Expected 450 yen a spin: 100 spins a full day, 40 on the cut one.
    QCOMPARE(report.expected, (std::vector<SlumpPoint>{{0, 0}, {2, 90'000}, {3, 108'000}}));
}

// Checks the rounding in the sentence that states the assumptions. 1,000 / 18 gives 55.56 yen a
// spin, 1 / (1 - 0) a mean streak of 1.00, and 100 / 25 gives 4.00 yen a ball, which is the
// lending price and so is marked 等価.
void BalanceTest::modelLineNamesTheInputs() {
    QCOMPARE(QString::fromStdString(balanceModelText(inputsOf(18, 25, 1500, 0), separators)),
             QString("前提：1回転55.56円（現金）・全当選が初当たりで平均1.00連×1,500玉・"
                     "1玉4.00円（等価）"));
    // Here 1,000 / 100 is 10.00 yen a spin, 1 / (1 - 0.8) is a streak of 5.00 and 100 / 110 is
    // 0.91 yen a ball. Par at one yen is 100 balls, so 等価 has to be missing.
    const BalanceInputs oneYen = inputsOf(100, 110, 300, 0.8L, BallPrice::oneYen);
    QCOMPARE(QString::fromStdString(balanceModelText(oneYen, separators)),
             QString("前提：1回転10.00円（現金）・全当選が初当たりで平均5.00連×300玉・"
                     "1玉0.91円"));
}

// Compares the mean day of a simulated run with the formula used for the theory. The seed is
// fixed, so the sample is not a new one each time; changing the seed, the odds or the number of
// days draws other streaks and moves the mean within its error.
void BalanceTest::expectedBalanceMatchesALongRun() {
    // 20,000 days of 1,000 spins at 1/99, streaks continuing at 80 %.
    const RunRecords records = playedRun({1, 99, 1'000, 20'000}, 20240611);
    BalanceAnalysis analysis(records);
    const BalanceInputs inputs = inputsOf(18, 25, 1500, 0.8L);
    const BalanceBook book(analysis.trials(), analysis.hitsPerDay(inputs.continuation), inputs);
    const auto days = static_cast<long double>(book.tally().days);
    QCOMPARE(book.tally().days, 20'000);
    const long double mean = book.tally().cumulative / days;
    // In numbers: a win brings 5 × 1,500 balls at 4 yen, 30,000 yen, so a spin is worth 30,000 /
    // 99 - 55.56 = 247.47 yen and a day of 1,000 spins about 247,475 yen.
    const long double expected = expectedYenPerSpin(*SpinOdds::of(1, 99), inputs) * 1'000;

    // A day's hits: W ~ Binomial(1,000, 1/99) streaks of geometric length with mean 1 / (1 - c)
    // and variance c / (1 - c)^2, so Var = E[W] Var(L) + Var(W) E[L]^2.
    const long double p = 1.0L / 99;
    const long double c = inputs.continuation;
    const long double streakMean = 1 / (1 - c);
    const long double streakVariance = c / ((1 - c) * (1 - c));
    // With c = 0.8 a streak has mean 5 and variance 20, and a day has about 10.1 of them, so the
    // variance is about 202 + 250 = 452 hits squared. The cost of the spins adds none, since each
    // day has exactly 1,000.
    const long double hitsVariance =
        1'000 * p * streakVariance + 1'000 * p * (1 - p) * streakMean * streakMean;
    const long double yenPerHit = 1500 * inputs.yenPerBall();
    // About 21.3 hits × 6,000 yen / √20,000, or some 900 yen, so the mean may stray by about 3,600
    // yen.
    const long double standardError = std::sqrt(hitsVariance) * yenPerHit / std::sqrt(days);
    // Within four standard errors of the mean: a fault in the streaks' law (a streak one hit
    // short on average moves the mean by some 50 of them) lands far outside.
    QVERIFY2(std::fabs(mean - expected) < 4 * standardError,
             qPrintable(QString("mean %1, expected %2, standard error %3")
                            .arg(static_cast<double>(mean))
                            .arg(static_cast<double>(expected))
                            .arg(static_cast<double>(standardError))));
}

// Daily balances in order, with the tally they must lead to. The order matters: the same days
// shuffled can have another drawdown.
void BalanceTest::drawdownFallsFromTheHighestEarlierPeak_data() {
    QTest::addColumn<std::vector<long double>>("days");
    QTest::addColumn<double>("drawdown");
    QTest::addColumn<double>("best");
    QTest::addColumn<double>("worst");
    QTest::addColumn<int>("winningDays");
    // Cumulative 100, 50 | 250, 70, 50, 60, 30: the second peak's fall (220) is the larger,
    // though the worst day (-180) alone is smaller.
    QTest::newRow("two peaks, the later fall larger")
        << std::vector<long double>{100, -50, 200, -180, -20, 10, -30} << 220.0 << 200.0 << -180.0
        << 3;
    // Cumulative 300, 0 | 50, 20: the first peak's fall (300) stays the largest.
    QTest::newRow("two peaks, the earlier fall larger")
        << std::vector<long double>{300, -300, 50, -30} << 300.0 << 300.0 << -300.0 << 2;
    // Cumulative -70, -50, -60. The starting balance of 0 counts as a peak, otherwise the first
    // loss would be left out and the drawdown would be only 10.
    QTest::newRow("a loss at the start falls from the start")
        << std::vector<long double>{-70, 20, -10} << 70.0 << 20.0 << -70.0 << 1;
    // The day at 0 is not a win, so two of the three days count. The cumulative balance stays
    // level on that day, which is not a fall.
    QTest::newRow("only rising") << std::vector<long double>{10, 0, 5} << 0.0 << 10.0 << 0.0 << 2;
}

void BalanceTest::drawdownFallsFromTheHighestEarlierPeak() {
    QFETCH(std::vector<long double>, days);
    QFETCH(double, drawdown);
    QFETCH(double, best);
    QFETCH(double, worst);
    QFETCH(int, winningDays);
    DayTally tally;
    // The days must be added one by one in playing order, because the tally carries the running
    // balance and its highest value so far from one call to the next.
    for (const long double balance : days) {
        tally.add(balance);
    }
    QCOMPARE(static_cast<double>(tally.maxDrawdown), drawdown);
    QCOMPARE(static_cast<double>(tally.best), best);
    QCOMPARE(static_cast<double>(tally.worst), worst);
    QCOMPARE(tally.winningDays, winningDays);
    // The start value 0.0L makes accumulate sum in long double. A plain 0 would sum in int and
    // drop fractions if a row ever had them.
    QCOMPARE(static_cast<double>(tally.cumulative),
             static_cast<double>(std::accumulate(days.begin(), days.end(), 0.0L)));
}

// The expected text is the border at par. For the first row it is 250 balls × 319 / 1,500 = 53.17,
// and at 80 % a win brings five times the balls, so the border falls to a fifth, 10.63.
void BalanceTest::borderMatchesItsClosedForm_data() {
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("ballsPerHit");
    QTest::addColumn<double>("continuation");
    QTest::addColumn<BallPrice>("price");
    QTest::addColumn<QString>("parText");
    QTest::newRow("1/319, one hit a streak, 4 yen")
        << 1 << 319 << 1500 << 0.0 << BallPrice::fourYen << "53.17回/千円";
    QTest::newRow("1/319 at 80 % continuation, 4 yen")
        << 1 << 319 << 1500 << 0.8 << BallPrice::fourYen << "10.63回/千円";
    QTest::newRow("1/99 at 65.5 %, 1 yen")
        << 1 << 99 << 400 << 0.655 << BallPrice::oneYen << "85.39回/千円";
    QTest::newRow("3/1000 at 50 %, 4 yen")
        << 3 << 1000 << 1 << 0.5 << BallPrice::fourYen << "41666.67回/千円";
}

void BalanceTest::borderMatchesItsClosedForm() {
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, ballsPerHit);
    QFETCH(double, continuation);
    QFETCH(BallPrice, price);
    QFETCH(QString, parText);
    const SpinOdds odds = *SpinOdds::of(numerator, denominator);
    // The double from the table is widened once and used on both sides. Both formulas then start
    // from the same c and can differ only by rounding in their own steps.
    const long double c = continuation;
    // 33 balls per 100 yen is par at neither price. The border at par therefore differs from the
    // one at this rate, and a mix-up of the two would show.
    const BalanceInputs inputs = inputsOf(18, 33, ballsPerHit, c, price);
    // 1,000 yen buy 1,000 / (ball price) balls: the border at par is that many balls over the
    // balls a spin brings, p × B / (1 - c).
    const long double lentPerThousandYen = price == BallPrice::fourYen ? 250 : 1000;
    const long double closedForm = lentPerThousandYen * denominator /
                                   (static_cast<long double>(numerator) * ballsPerHit / (1 - c));
    const std::optional<long double> par =
        borderSpinsPerThousandYen(odds, inputs, parBallsPer100Yen(price));
    QVERIFY(par);
    // The error is taken relative to the closed form because the borders range from about 10 to
    // over 41,000 spins.
    QVERIFY(std::fabs(*par / closedForm - 1) < 1e-15L);
    // At the border of any exchange rate, the expectation is nothing.
    const std::optional<long double> border = borderSpinsPerThousandYen(odds, inputs, 33);
    QVERIFY(border);
    BalanceInputs atBorder = inputs;
    atBorder.spinsPerThousandYen = *border;
    // Takings and cost cancel at the border, which leaves only rounding. The limit is scaled by
    // the cost of a spin, 55.56 yen at 18 spins, since a residue of exactly 0 cannot be expected.
    QVERIFY(std::fabs(expectedYenPerSpin(odds, atBorder)) < 1e-12L * inputs.yenPerSpin());

    // No hits are needed, as the border does not depend on what was played. There are still three
    // entries, one for each of the handMadeDays.
    const std::vector<double> hits{0, 0, 0};
    const BalanceReport report = balanceReport(BalanceBook(handMadeDays, hits, inputs), odds,
                                               handMadeDays, inputs, separators);
    QCOMPARE(QString::fromStdString(report.figures.parBorder), parText);
}

// Streak lengths are random draws, yet the money for a given run and continuation must be
// repeatable. This is checked across two analyses of the same records, and within one analysis
// after another rate was asked for in between.
void BalanceTest::sameRunAndInputsGiveTheSameMoney() {
    const RunRecords records = playedRun({1, 99, 2'000, 300}, 777);
    const BalanceInputs inputs = inputsOf(18, 28, 1500, 0.75L);
    BalanceAnalysis first(records);
    BalanceAnalysis second(records);
    const BalanceReport played = first.report(inputs, separators);
    QCOMPARE(played.error, std::string());
    QCOMPARE(figureLines(second.report(inputs, separators).figures), figureLines(played.figures));
    // Another continuation rate and back: the streaks are the same ones again.
    first.report(inputsOf(18, 28, 1500, 0.5L), separators);
    // This would differ if the streaks for 0.5 were still in use, or if the draws went on from
    // where the last report stopped instead of starting again from the seed.
    const BalanceReport again = first.report(inputs, separators);
    // Vectors are compared with ==, so each day has to match to the last bit and not just after
    // rounding to yen.
    QCOMPARE(again.cumulative, played.cumulative);
    QCOMPARE(figureLines(again.figures), figureLines(played.figures));
    // The streaks follow the run's seed: the same days drawn from another seed differ.
    RunRecords reseeded = records;
    // Only the seed changes; the wins stay where they were, so the difference can come from the
    // streaks alone. The continuation has to be above 0 for this, as at 0 each streak is one hit
    // under any seed.
    reseeded.seed = 778;
    QVERIFY(BalanceAnalysis(reseeded).report(inputs, separators).cumulative != played.cumulative);
}

void BalanceTest::billionSpinTotalsPassTwoToThe31() {
    // 100,000 days of 10,000 spins, 30 hits a day, at 18 spins per 1,000 yen and par.
    const PlayedTrials days{{10'000, 100'000}, {}};
    // Round brackets make 100,000 entries of 30. Braces would make a vector of just the two
    // numbers.
    const std::vector<double> hits(100'000, 30);
    const BalanceInputs inputs = inputsOf(18, 25, 1500, 0);
    const BalanceReport report = balanceReport(BalanceBook(days, hits, inputs), SpinOdds::of(1, 99),
                                               days, inputs, separators);
    QCOMPARE(report.error, std::string());
    // 10^9 × 1,000 / 18 and 3,000,000 × 1,500 × 4.
    QCOMPARE(report.figures.investment, std::string("55,555,555,556円"));
    QCOMPARE(report.figures.takings, std::string("18,000,000,000円"));
    // Each day takes 30 × 6,000 = 180,000 yen and costs 555,555.56, a loss of 375,555.56. As no
    // day wins, the balance falls all the way and the drawdown equals the whole loss.
    QCOMPARE(report.figures.balance, std::string("-37,555,555,556円"));
    QCOMPARE(report.figures.averagePerDay, std::string("-375,556円"));
    QCOMPARE(report.figures.maxDrawdown, std::string("37,555,555,556円"));
    // One value per day and the 0 at the start.
    QCOMPARE(report.cumulative.size(), std::size_t{100'001});
    // The series keeps fractions of a yen; only the figures as text are rounded.
    QCOMPARE(report.cumulative.back(), -37'555'555'555.555555);
}

// Totals that do not fit in 64 bits, about 9.2 × 10^18, must give an error, one case through the
// cost and one through the takings. At 1e-300 spins per 1,000 yen a single spin costs 10^303 yen.
void BalanceTest::amountsBeyondSixtyFourBitsAreRefused() {
    const std::vector<double> hits{3, 0, 1};
    for (const BalanceInputs& inputs :
         {inputsOf(1e-300L, 25, 1500, 0), inputsOf(18, 1, 2147483647, 0)}) {
        // In the second case a hit pays 2,147,483,647 × 100 yen, about 2.1 × 10^11. Three hits
        // would still fit, so it takes 3 × 10^9 of them, about 6.4 × 10^20 yen, to go past the
        // limit.
        const std::vector<double> manyHits{3e9, 0, 1};
        const BalanceReport report = balanceReport(
            BalanceBook(handMadeDays, inputs.ballsPer100Yen == 1 ? manyHits : hits, inputs),
            SpinOdds::of(1, 10), handMadeDays, inputs, separators);
        QCOMPARE(QString::fromStdString(report.error),
                 QString("金額が大きすぎて表示できません。入力を見直してください"));
        // A refused report has to be empty throughout, so no figure or chart from a half-finished
        // calculation can be shown beside the error.
        QCOMPARE(report.figures, BalanceFigures{});
        QVERIFY(report.cumulative.empty() && report.spread.empty());
    }
}

// Labels name the first and last yen of a class, both included, or a single amount when the class
// is one yen wide. In the first row classes start at multiples of 1,200: from -6,000 up to 15,599
// there are 21,600 values, hence 18 classes.
void BalanceTest::spreadClassesCoverEveryDay_data() {
    QTest::addColumn<std::vector<double>>("hits");
    QTest::addColumn<int>("classes");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QString>("lastLabel");
    // At 20 spins per 1,000 yen, par at 1 yen and one ball a hit, a day of 100 spins is its hits
    // less 5,000 yen.
    // -5,000 .. 15,000: 20,001 values take classes of 1,200 from -6,000.
    QTest::newRow("a range of 20,000 yen")
        << std::vector<double>{0, 20'000, 7'000, 7'001, 12'345} << 18 << "-6,000～\r\n-4,801"
        << "14,400～\r\n15,599";
    // -5,000 .. -4,990: 11 values, one yen a class.
    QTest::newRow("a narrow range") << std::vector<double>{0, 10, 3, 3} << 11 << "-5,000"
                                    << "-4,990";
    // A range of no width still has to give one class, holding all the days.
    QTest::newRow("every day the same") << std::vector<double>{0, 0, 0} << 1 << "-5,000"
                                        << "-5,000";
}

void BalanceTest::spreadClassesCoverEveryDay() {
    QFETCH(std::vector<double>, hits);
    QFETCH(int, classes);
    QFETCH(QString, firstLabel);
    QFETCH(QString, lastLabel);
    // The number of days is taken from the hits, so each day has its entry, and there is no cut
    // day.
    const PlayedTrials days{{100, static_cast<std::int64_t>(hits.size())}, {}};
    const BalanceBook book(days, hits, inputsOf(20, 100, 1, 0, BallPrice::oneYen));
    const std::vector<ChartBar> bars = book.spread(separators);
    QCOMPARE(static_cast<int>(bars.size()), classes);
    QCOMPARE(QString::fromStdString(bars.front().label), firstLabel);
    QCOMPARE(QString::fromStdString(bars.back().label), lastLabel);
    // The classes must begin and end at days that were played. Empty ones may lie only between
    // them, as in the narrow row, where 11 classes hold just 3 different balances.
    QVERIFY(bars.front().value > 0 && bars.back().value > 0);
    std::int64_t counted = 0;
    for (const ChartBar& bar : bars) {
        counted += bar.value;
        QCOMPARE(bar.mark, std::to_string(bar.value));
    }
    // The bars add up to the number of days, so no day fell between two classes or was counted in
    // both.
    QCOMPARE(counted, static_cast<std::int64_t>(hits.size()));
}

// Checks how a long series is thinned to a given number of columns without losing its peaks and
// dips. The twelve values here include the start as day 0.
void BalanceTest::slumpLineKeepsEachColumnsExtremes() {
    // Days 8 to 10 tie at 4, the lowest of the last column, and the first of them is the one kept.
    // The start is neither extreme of its column but stays as an extra point, which makes seven
    // points for three columns.
    const std::vector<double> cumulative{0, 5, -3, 2, 1, 9, 8, -1, 4, 4, 4, 6};
    // No more than two points a column: all of them.
    QCOMPARE(slumpLine(cumulative, 6).size(), cumulative.size());
    // Three columns of four days: 0..3, 4..7, 8..11, each by its extremes in their order, the
    // start and the last day kept.
    QCOMPARE(slumpLine(cumulative, 3),
             (std::vector<SlumpPoint>{{0, 0}, {1, 5}, {2, -3}, {5, 9}, {7, -1}, {8, 4}, {11, 6}}));
}

// Checks the same rules on a series too long to list by hand: the number of points, their order,
// both extremes and both ends.
void BalanceTest::slumpLineOfManyDaysStaysWithinTwoPointsAColumn() {
    // A walk of 100,000 days.
    std::vector<double> cumulative{0};
    // The generator serves only as a source of numbers here, with a fixed seed. The walk begins
    // with the 0 of day 0, so a value's index is its day and the last index is 100,000.
    StreakGenerator generator(99);
    for (int day = 0; day < 100'000; ++day) {
        cumulative.push_back(cumulative.back() + generator.nextUniform() - 0.52);
    }
    const std::vector<SlumpPoint> line = slumpLine(cumulative, 500);
    // Two points for each of 500 columns, and two more for the start and the last day when they
    // are not extremes themselves.
    QVERIFY(line.size() <= 1'002);
    // A column's high may come before its low or after it. Writing them in a fixed order would
    // make the line run backwards in time.
    QVERIFY(std::is_sorted(line.begin(), line.end(),
                           [](const SlumpPoint& a, const SlumpPoint& b) { return a.day < b.day; }));
    const auto [lowest, highest] = std::minmax_element(cumulative.begin(), cumulative.end());
    const auto [lineLowest, lineHighest] =
        std::minmax_element(line.begin(), line.end(),
                            [](const SlumpPoint& a, const SlumpPoint& b) { return a.yen < b.yen; });
    // The overall lowest and highest values are also extremes of their own columns, so thinning
    // must keep both. Averaging within a column would flatten them.
    QCOMPARE(lineLowest->yen, *lowest);
    QCOMPARE(lineHighest->yen, *highest);
    QCOMPARE(line.front(), (SlumpPoint{0, 0}));
    QCOMPARE(line.back(), (SlumpPoint{100'000, cumulative.back()}));
}

// The guiless main sets up a QCoreApplication, so the tests run without a display. The class with
// Q_OBJECT is defined in a source file, so the output of moc has to be included after it, or the
// program does not link.
QTEST_GUILESS_MAIN(BalanceTest)
#include "tst_balance.moc"

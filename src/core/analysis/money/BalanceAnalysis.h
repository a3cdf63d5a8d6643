#pragma once
// The money page: a run turned into yen. Every spin of the run is bought with cash at 1,000 / r
// yen; every win is a first hit that starts a streak of L hits (StreakDraws.h) paying B balls
// each; every ball is exchanged at x balls per 100 yen. A day's balance is the yen of the balls it
// won less the yen of the spins it played; a day is a trial played, the one a stop cut short
// counting with the spins it had.
//
// BalanceAnalysis is made once per run: it keeps each day's wins, the streak draws once a
// continuation rate asks for them, and the hits of each day for the last rate asked, so that
// changing any other input only re-prices the days. BalanceBook prices the days for one set of
// inputs: the totals, the best and worst day, the drawdown, the spread of the days and the slump
// graph. balanceReport() writes it all as the page shows it.
//
// Inside, in money/: BalanceInputs (the page's fields, read and checked), StreakDraws (the streaks'
// own generator) and BalanceAnalysis (the pricing and the report).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/CaptionedFigure.h"
#include "analysis/charts/ChartBar.h"
#include "analysis/money/BalanceInputs.h"
#include "analysis/money/StreakDraws.h"
#include "analysis/theory/Theory.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

// Day balances taken in the order of the days.
struct DayTally {
    void add(long double balance);

    std::int64_t days = 0;
    // Days that ended above zero.
    std::int64_t winningDays = 0;
    // The best and the worst day; 0 without days.
    long double best = 0;
    long double worst = 0;
    // The cumulative balance after the last day added, its highest value so far (the start, 0,
    // counting as the first peak) and the largest fall from a peak to a later day.
    long double cumulative = 0;
    long double peak = 0;
    long double maxDrawdown = 0;
};

// The days priced for one set of inputs. `hitsPerDay` holds a value per played day and must
// outlive the book. Throws JobCancelled once `stop` is requested.
class BalanceBook {
  public:
    BalanceBook(const PlayedTrials& trials, std::span<const double> hitsPerDay,
                const BalanceInputs& inputs, std::stop_token stop = {});

    // 総投資 and 総回収, in yen.
    long double investment() const { return investment_; }
    long double takings() const { return takings_; }
    const DayTally& tally() const { return tally_; }

    // The cumulative balance after each day, day 0 (nothing played, 0 yen) first.
    std::vector<double> cumulative(std::stop_token stop = {}) const;
    // daySpread() of the days.
    std::vector<ChartBar> spread(const LocaleSeparators& separators,
                                 std::stop_token stop = {}) const;

  private:
    std::int64_t daySpins(std::int64_t day) const;
    long double dayBalance(std::int64_t day) const;

    PlayedTrials trials_;
    std::span<const double> hits_;
    long double yenPerSpin_;
    long double yenPerHit_;
    long double investment_ = 0;
    long double takings_ = 0;
    DayTally tally_;
};

// "-12,345円"; "-" for an amount too large to show.
std::string yenText(long double yen, const LocaleSeparators& separators);
// "16.67回/千円"; "-" for none.
std::string borderText(std::optional<long double> border, const LocaleSeparators& separators);

// About twenty classes of whole yen chosen from the days' range (the tally's best and worst), each
// bar the number of days whose balance, rounded to the yen, falls in it.
std::vector<ChartBar> daySpread(const DayTally& tally,
                                const std::function<long double(std::int64_t day)>& dayBalance,
                                const LocaleSeparators& separators, std::stop_token stop = {});

// The days of several runs (each run's day balances) in the same classes, chosen as daySpread
// chooses one run's over the days of them all: each class's middle in yen and, per run, its days
// in each class. Throws JobCancelled once `stop` is requested.
struct SharedDaySpread {
    std::vector<double> classMiddles;
    std::vector<std::vector<double>> days;
};
SharedDaySpread sharedDaySpread(std::span<const std::span<const double>> runs,
                                std::stop_token stop = {});

// The model in closed form, from the run's probability p.
// Expected yen per spin: p × B / (1 - c) × 100 / x - 1,000 / r.
long double expectedYenPerSpin(const SpinOdds& odds, const BalanceInputs& inputs);
// The 回転率 at which the expectation is 0, for the exchange rate x: 10 x (1 - c) / (p B);
// nothing when no spin can pay (p = 0 or B = 0).
std::optional<long double> borderSpinsPerThousandYen(const SpinOdds& odds,
                                                     const BalanceInputs& inputs,
                                                     std::int32_t ballsPer100Yen);

// A point of the slump graph: a day (0 before the first) and the cumulative balance after it.
struct SlumpPoint {
    double day = 0;
    double yen = 0;

    bool operator==(const SlumpPoint&) const = default;
};

// The line drawn for a chart `columns` pixels wide: every point while there are no more than two
// per column; else, for each column, its lowest and highest point in the order they came, so
// that the line covers what each column would have shown of the whole, and the first and the last
// point.
std::vector<SlumpPoint> slumpLine(std::span<const double> cumulative, int columns);

// The model in one line, with what the inputs make of it (every spin bought with cash, every win a
// first hit, the balls exchanged):
// "前提：1回転55.56円（現金）・全当選が初当たりで平均1.00連×1,500玉・1玉4.00円（等価）".
// It depends on the inputs alone, and the page shows it before any run: no report carries it.
std::string balanceModelText(const BalanceInputs& inputs, const LocaleSeparators& separators);

// The figures, each as the page shows it: yen grouped with "円" and a minus sign for losses; "-"
// where a figure does not exist (no day played, no probability, no win or no loss).
struct BalanceFigures {
    std::string investment;       // 総投資
    std::string takings;          // 総回収
    std::string balance;          // 収支
    std::string averagePerDay;    // 1日平均
    std::string expectedPerDay;   // 理論値
    std::string winningDayShare;  // 勝ち日の割合, "52.30%"
    std::string bestDay;          // 最大勝ち
    std::string worstDay;         // 最大負け
    std::string maxDrawdown;      // 最大ドローダウン, the fall as a positive amount
    std::string border;           // ボーダー at the chosen exchange rate, "16.67回/千円"
    std::string parBorder;        // ボーダー at par

    bool operator==(const BalanceFigures&) const = default;
};

// The figures in the page's order, top to bottom.
inline constexpr CaptionedFigure<BalanceFigures> balanceFigureCaptions[] = {
    {"総投資", &BalanceFigures::investment},
    {"総回収", &BalanceFigures::takings},
    {"収支", &BalanceFigures::balance},
    {"1日平均", &BalanceFigures::averagePerDay},
    {"理論値（1日）", &BalanceFigures::expectedPerDay},
    {"勝ち日の割合", &BalanceFigures::winningDayShare},
    {"最大勝ち", &BalanceFigures::bestDay},
    {"最大負け", &BalanceFigures::worstDay},
    {"最大ドローダウン", &BalanceFigures::maxDrawdown},
    {"ボーダー", &BalanceFigures::border},
    {"ボーダー（等価）", &BalanceFigures::parBorder},
};

struct BalanceReport {
    // Empty when the figures stand; else the message the page shows in their place, and
    // everything else is empty.
    std::string error;
    BalanceFigures figures;
    std::vector<ChartBar> spread;
    std::vector<double> cumulative;
    // The expected cumulative balance: straight from (0, 0), bending before a cut last day;
    // empty without a probability.
    std::vector<SlumpPoint> expected;
};

// Every step throws JobCancelled once its `stop` is requested, and leaves the analysis as it was
// before the step; one job at a time may use it.
class BalanceAnalysis {
  public:
    // Reads the run's days and draws its streaks (a logarithm per win, done once).
    explicit BalanceAnalysis(const RunRecords& records, std::stop_token stop = {});

    // The hits of each day at continuation rate c, found again only when c changes. At c = 0
    // every win is one hit; the streaks are drawn the first time c is not 0 (std::bad_alloc when
    // their memory cannot be had).
    std::span<const double> hitsPerDay(long double continuation, std::stop_token stop = {});
    const PlayedTrials& trials() const { return trials_; }
    const std::optional<SpinOdds>& odds() const { return odds_; }
    std::int64_t wins() const { return wins_; }

    BalanceReport report(const BalanceInputs& inputs, const LocaleSeparators& separators,
                         std::stop_token stop = {});

  private:
    std::optional<SpinOdds> odds_;
    PlayedTrials trials_;
    std::vector<std::int32_t> winsPerDay_;
    std::int64_t wins_ = 0;
    std::uint32_t seed_ = 0;
    std::optional<StreakDraws> streaks_;
    std::optional<long double> drawnContinuation_;
    std::vector<double> hitsPerDay_;
};

// The report of priced days; `odds` gives the theory, when the run has a probability.
BalanceReport balanceReport(const BalanceBook& book, const std::optional<SpinOdds>& odds,
                            const PlayedTrials& trials, const BalanceInputs& inputs,
                            const LocaleSeparators& separators, std::stop_token stop = {});

}  // namespace ruvenka

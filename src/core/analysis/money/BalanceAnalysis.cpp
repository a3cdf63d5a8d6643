/*
 * Turns a run's wins per day into money figures: what the spins cost, what the hits paid, the
 * curve of the running balance, a bar chart of the daily results and the break-even border.
 * BalanceAnalysis keeps the wins of each day and draws the hits they lead to for a given
 * continuation; a BalanceBook prices those hits day by day and feeds each balance to a DayTally;
 * balanceReport then formats the totals. The amounts must be found showable before they are
 * rounded to whole yen or sorted into classes, so balanceReport tests them first. Day balances are
 * recomputed from the hits when needed, not stored.
 */
#include "analysis/money/BalanceAnalysis.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "jobs/JobCancelled.h"
#include "numbers/CheckedExtended.h"

namespace ruvenka {

namespace {

// Beyond this many yen a figure is no longer shown: whole yen stay well inside 64 bits, and the
// spread's classes can still be formed between any two days.
constexpr long double yenLimit = 0x1p62L;

// The finite test turns away infinities and NaN, the limit what wholeYen could not round into 64
// bits.
bool showable(long double yen) {
    return std::isfinite(yen) && std::fabs(yen) < yenLimit;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The value must be showable, since
// llround has no defined result outside the range of its type. Rounding keeps the order of values,
// which the class look-ups rely on.
std::int64_t wholeYen(long double yen) {
    return std::llround(yen);
}

// The classes of the spread: `count` classes of `width` whole yen from `first` on.
struct YenClasses {
    std::int64_t first = 0;
    // At least 1, as positions within the spread are divided by it.
    std::int64_t width = 1;
    std::int64_t count = 1;
};

// C++ division rounds towards zero, which would put negative yen one class too high. For -18,500
// and 2,000 the quotient is -9, but -9 * 2,000 lies above the value, so the result is -10. The
// divisor must be positive.
std::int64_t floorDivision(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// The narrowest round width (1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten, in whole
// yen) that covers lowest..highest in twenty classes, starting at a multiple of it; that takes 15
// to 21 classes.
YenClasses yenClasses(std::int64_t lowest, std::int64_t highest) {
    // Lowest -18,500 and highest 21,000 span 39,500; 1,500 * 20 is too little and 2,000 * 20
    // enough, so the width is 2,000. The first class starts at -20,000 and the count is 41,000 /
    // 2,000 + 1 = 21. A span below 20 yen gets width 1 and one class per yen, so equal bounds give
    // a single class.
    constexpr int targetClasses = 20;
    constexpr std::array<int, 10> tenthsOfSteps{10, 12, 15, 20, 25, 30, 40, 50, 60, 80};
    const long double span = static_cast<long double>(highest) - static_cast<long double>(lowest);
    std::int64_t width = 1;
    bool found = false;
    for (long double scale = 1; !found; scale *= 10) {
        for (const int tenths : tenthsOfSteps) {
            const long double candidate = tenths * scale / 10;
            // At scale 1 this drops 1.2, 1.5 and 2.5; from scale 10 on every step is whole.
            if (candidate != std::floor(candidate)) {
                continue;
            }
            // Strictly greater, so that rounding the start down to a multiple of the width adds no
            // more than one class to the twenty.
            if (candidate * targetClasses > span) {
                width = static_cast<std::int64_t>(candidate);
                found = true;
                break;
            }
        }
    }
    const std::int64_t first = floorDivision(lowest, width) * width;
    return {first, width, (highest - first) / width + 1};
}

// "-20,000～\r\n-18,001" for a class of width 2,000; the value alone for a class of one yen.
std::string classLabel(std::int64_t first, std::int64_t width, const LocaleSeparators& separators) {
    const std::string low = groupedWholeNumber(first, separators.group);
    if (width == 1) {
        return low;
    }
    // Classes hold whole yen, so the last value is one below the start of the next class and no
    // amount fits two labels.
    return low + "～\r\n" + groupedWholeNumber(first + width - 1, separators.group);
}

}  // namespace

std::string yenText(long double yen, const LocaleSeparators& separators) {
    return showable(yen) ? groupedWholeNumber(wholeYen(yen), separators.group) + "円" : "-";
}

std::string borderText(std::optional<long double> border, const LocaleSeparators& separators) {
    return border ? twoDecimalNumber(*border, separators.decimal) + "回/千円" : "-";
}

std::string balanceModelText(const BalanceInputs& inputs, const LocaleSeparators& separators) {
    // The note on par appears only when the exchange rate equals the par rate of this ball price
    // exactly.
    const bool atPar = inputs.ballsPer100Yen == parBallsPer100Yen(inputs.price);
    return "前提：1回転" + twoDecimalNumber(inputs.yenPerSpin(), separators.decimal) +
           "円（現金）・全当選が初当たりで平均" +
           twoDecimalNumber(inputs.meanStreak(), separators.decimal) + "連×" +
           groupedWholeNumber(inputs.ballsPerHit, separators.group) + "玉・1玉" +
           twoDecimalNumber(inputs.yenPerBall(), separators.decimal) + "円" +
           (atPar ? "（等価）" : "");
}

// The first day sets both best and worst, so a run of losing days gets a negative best and not a
// leftover 0. A balance of exactly 0 is no winning day.
void DayTally::add(long double balance) {
    best = days == 0 ? balance : std::max(best, balance);
    worst = days == 0 ? balance : std::min(worst, balance);
    ++days;
    if (balance > 0) {
        ++winningDays;
    }
    cumulative += balance;
    // The peak moves before the drawdown is taken, so a new high counts as a fall of 0. A peak of
    // 5,000 followed by days of -3,000 and -4,000 gives a drawdown of 7,000, even if single days
    // in between won.
    peak = std::max(peak, cumulative);
    maxDrawdown = std::max(maxDrawdown, peak - cumulative);
}

BalanceBook::BalanceBook(const PlayedTrials& trials, std::span<const double> hitsPerDay,
                         const BalanceInputs& inputs, std::stop_token stop)
    : trials_(trials),
      hits_(hitsPerDay),
      yenPerSpin_(inputs.yenPerSpin()),
      yenPerHit_(static_cast<long double>(inputs.ballsPerHit) * inputs.yenPerBall()) {
    // dayBalance reads the trials, the hits and both prices, so these must be set before this loop
    // runs.
    long double hits = 0;
    StopCheck check(std::move(stop));
    for (std::int64_t day = 0; day < static_cast<std::int64_t>(hits_.size()); ++day) {
        check.tick();
        hits += hits_[static_cast<std::size_t>(day)];
        tally_.add(dayBalance(day));
    }
    // The totals come from one multiplication each and not from adding up priced days, which keeps
    // rounding errors from piling up.
    investment_ = static_cast<long double>(trials_.spins()) * yenPerSpin_;
    takings_ = hits * yenPerHit_;
}

// Full days come first, so an index at or past their number belongs to the cut group. With 100
// full days, day 99 is the last full one and day 100 has the cut day's spins.
std::int64_t BalanceBook::daySpins(std::int64_t day) const {
    return day < trials_.full.trials ? trials_.full.spins : trials_.cut.spins;
}

// Three hits worth 5,600 yen each against 1,000 spins at 12.5 yen give 16,800 - 12,500 = 4,300.
long double BalanceBook::dayBalance(std::int64_t day) const {
    return static_cast<long double>(hits_[static_cast<std::size_t>(day)]) * yenPerHit_ -
           static_cast<long double>(daySpins(day)) * yenPerSpin_;
}

std::vector<double> BalanceBook::cumulative(std::stop_token stop) const {
    std::vector<double> points;
    // One point more than there are days: point d is the balance after d days, and point 0 is the
    // start at 0 yen.
    points.reserve(hits_.size() + 1);
    points.push_back(0);
    long double sum = 0;
    StopCheck check(std::move(stop));
    for (std::int64_t day = 0; day < static_cast<std::int64_t>(hits_.size()); ++day) {
        check.tick();
        sum += dayBalance(day);
        // Only the stored point is narrowed to double; the sum goes on in long double.
        points.push_back(static_cast<double>(sum));
    }
    return points;
}

std::vector<ChartBar> BalanceBook::spread(const LocaleSeparators& separators,
                                          std::stop_token stop) const {
    return daySpread(
        tally_, [this](std::int64_t day) { return dayBalance(day); }, separators, std::move(stop));
}

// dayBalance must return for days 0 to tally.days - 1 the same balances the tally took in. The
// classes are laid out from the tally's worst and best alone, and the index below is not checked
// against them. Both must be showable.
std::vector<ChartBar> daySpread(const DayTally& tally,
                                const std::function<long double(std::int64_t day)>& dayBalance,
                                const LocaleSeparators& separators, std::stop_token stop) {
    if (tally.days == 0) {
        return {};
    }
    const YenClasses classes = yenClasses(wholeYen(tally.worst), wholeYen(tally.best));
    std::vector<std::int64_t> counts(static_cast<std::size_t>(classes.count), 0);
    StopCheck check(std::move(stop));
    for (std::int64_t day = 0; day < tally.days; ++day) {
        check.tick();
        const std::int64_t yen = wholeYen(dayBalance(day));
        // With a first class at -20,000 and width 2,000, -18,001 falls into class 0 and -18,000
        // into class 1.
        ++counts[static_cast<std::size_t>((yen - classes.first) / classes.width)];
    }
    std::vector<ChartBar> bars;
    for (std::int64_t k = 0; k < classes.count; ++k) {
        const std::int64_t days = counts[static_cast<std::size_t>(k)];
        // Classes without a day get a bar of 0 too, so the axis has no gaps.
        bars.push_back({days,
                        classLabel(classes.first + k * classes.width, classes.width, separators),
                        groupedWholeNumber(days, separators.group)});
    }
    return bars;
}

// Two passes: the first finds the range over all runs, the second counts each run in the same
// classes so that they can be compared. Both leave out balances that are not showable; a test that
// differed between them could give an index outside the classes. Without any showable balance the
// result stays empty, with no row per run.
SharedDaySpread sharedDaySpread(std::span<const std::span<const double>> runs,
                                std::stop_token stop) {
    SharedDaySpread spread;
    std::optional<std::int64_t> lowest;
    std::int64_t highest = 0;
    for (const std::span<const double> days : runs) {
        for (const double balance : days) {
            if (!showable(balance)) {
                continue;
            }
            const std::int64_t yen = wholeYen(balance);
            // Must come before lowest is updated: an empty lowest marks the first value, which
            // replaces the initial 0 of highest. Otherwise runs with only losses would reach up to
            // 0.
            highest = lowest ? std::max(highest, yen) : yen;
            lowest = std::min(lowest.value_or(yen), yen);
        }
    }
    if (!lowest) {
        return spread;
    }
    const YenClasses classes = yenClasses(*lowest, highest);
    for (std::int64_t k = 0; k < classes.count; ++k) {
        // The middle of the whole yen a class holds: -20,000 to -18,001 gives -19,000.5, and a
        // class of one yen gives its own value.
        spread.classMiddles.push_back(static_cast<double>(classes.first + k * classes.width) +
                                      static_cast<double>(classes.width - 1) / 2);
    }
    StopCheck check(std::move(stop));
    for (const std::span<const double> days : runs) {
        // Rows follow the order of the runs; a run without showable days still gets its row of
        // zeros.
        std::vector<double>& counts =
            spread.days.emplace_back(static_cast<std::size_t>(classes.count), 0.0);
        for (const double balance : days) {
            check.tick();
            if (showable(balance)) {
                ++counts[static_cast<std::size_t>((wholeYen(balance) - classes.first) /
                                                  classes.width)];
            }
        }
    }
    return spread;
}

// With odds of 1/300, 1,500 balls per hit, a mean streak of 3 and 4 yen per ball, a spin returns
// 60 yen on average; at 50 yen per spin that leaves 10.
long double expectedYenPerSpin(const SpinOdds& odds, const BalanceInputs& inputs) {
    return odds.win() * static_cast<long double>(inputs.ballsPerHit) * inputs.meanStreak() *
               inputs.yenPerBall() -
           inputs.yenPerSpin();
}

// The spins a thousand yen must buy to break even. At 25 balls per 100 yen, a continuation of 0.5,
// odds of 1/300 and 1,500 balls per hit: 250 * 0.5 / 5 = 25. The rate is a parameter of its own
// because balanceReport asks for both the entered rate and par. A failed calculation gives
// nothing, which borderText shows as a dash.
std::optional<long double> borderSpinsPerThousandYen(const SpinOdds& odds,
                                                     const BalanceInputs& inputs,
                                                     std::int32_t ballsPer100Yen) {
    const CheckedExtended border =
        CheckedExtended(10.0L * static_cast<long double>(ballsPer100Yen)) *
        (1.0L - inputs.continuation) /
        (CheckedExtended(odds.win()) * static_cast<long double>(inputs.ballsPerHit));
    if (border.failed()) {
        return std::nullopt;
    }
    return border.value();
}

// Thins the curve to the lowest and highest point of each column, so peaks and troughs survive
// where plain sampling could miss them. Up to two points per column are passed on unchanged.
std::vector<SlumpPoint> slumpLine(std::span<const double> cumulative, int columns) {
    const auto count = static_cast<std::int64_t>(cumulative.size());
    const std::int64_t columnCount = std::max(columns, 1);
    std::vector<SlumpPoint> points;
    const auto point = [&](std::int64_t day) {
        points.push_back({static_cast<double>(day), cumulative[static_cast<std::size_t>(day)]});
    };
    if (count <= 2 * columnCount) {
        for (std::int64_t day = 0; day < count; ++day) {
            point(day);
        }
        return points;
    }
    points.reserve(static_cast<std::size_t>(2 * columnCount + 2));
    for (std::int64_t column = 0; column < columnCount; ++column) {
        // The columns meet without gap or overlap, and with more than two points per column none
        // is empty. For 1,000 points in 300 columns, column 1 takes days 3 to 5 and column 2 days
        // 6 to 9.
        const std::int64_t begin = count * column / columnCount;
        const std::int64_t end = count * (column + 1) / columnCount;
        std::int64_t lowest = begin;
        std::int64_t highest = begin;
        for (std::int64_t day = begin + 1; day < end; ++day) {
            const double yen = cumulative[static_cast<std::size_t>(day)];
            if (yen < cumulative[static_cast<std::size_t>(lowest)]) {
                lowest = day;
            }
            if (yen > cumulative[static_cast<std::size_t>(highest)]) {
                highest = day;
            }
        }
        // The line starts at the start and ends at the last day, as the whole would.
        std::array<std::int64_t, 4> days{lowest, highest, column == 0 ? begin : lowest,
                                         column == columnCount - 1 ? end - 1 : highest};
        // Back into time order, since the low may come before or after the high; unique then drops
        // days chosen twice, as in a flat column.
        std::sort(days.begin(), days.end());
        const auto last = std::unique(days.begin(), days.end());
        std::for_each(days.begin(), last, point);
    }
    return points;
}

BalanceAnalysis::BalanceAnalysis(const RunRecords& records, std::stop_token stop)
    : odds_(SpinOdds::of(records.settings.numerator, records.settings.denominator)),
      trials_(playedTrials(records)),
      seed_(records.seed) {
    const std::int32_t days = records.history.trialsBegun();
    winsPerDay_.reserve(static_cast<std::size_t>(days));
    StopCheck check(std::move(stop));
    for (std::int32_t day = 0; day < days; ++day) {
        check.tick();
        // A record ends with its trailing entry, which is no win.
        const auto dayWins = static_cast<std::int32_t>(records.history.record(day).size()) - 1;
        winsPerDay_.push_back(dayWins);
        wins_ += dayWins;
    }
}

// Keeps the last draw, so a change of prices alone draws nothing anew. The span points into
// hitsPerDay_, and a call with another continuation replaces what it shows.
std::span<const double> BalanceAnalysis::hitsPerDay(long double continuation,
                                                    std::stop_token stop) {
    if (drawnContinuation_ == continuation) {
        return hitsPerDay_;
    }
    if (continuation == 0) {
        // Without continuation each win is exactly one hit, so no streaks are needed.
        hitsPerDay_.assign(winsPerDay_.begin(), winsPerDay_.end());
    } else {
        if (!streaks_) {
            // Made once from the run's seed and total wins, then used again for every other
            // continuation.
            streaks_.emplace(seed_, wins_, stop);
        }
        hitsPerDay_ = streaks_->hitsPerDay(winsPerDay_, continuation, stop);
    }
    // Set only after the hits are in place: if the draw throws, the old value still matches the
    // old hits.
    drawnContinuation_ = continuation;
    return hitsPerDay_;
}

BalanceReport BalanceAnalysis::report(const BalanceInputs& inputs,
                                      const LocaleSeparators& separators, std::stop_token stop) {
    const BalanceBook book(trials_, hitsPerDay(inputs.continuation, stop), inputs, stop);
    return balanceReport(book, odds_, trials_, inputs, separators, stop);
}

BalanceReport balanceReport(const BalanceBook& book, const std::optional<SpinOdds>& odds,
                            const PlayedTrials& trials, const BalanceInputs& inputs,
                            const LocaleSeparators& separators, std::stop_token stop) {
    BalanceReport report;
    // Has to precede the spread: with no negative inputs a day can't lose more than the investment
    // or gain more than the takings, so this test covers every single day too. A failed report
    // carries just the error.
    if (!showable(book.investment()) || !showable(book.takings())) {
        report.error = "金額が大きすぎて表示できません。入力を見直してください";
        return report;
    }
    const DayTally& tally = book.tally();
    const auto days = static_cast<long double>(tally.days);
    // Guards the divisions by the number of days.
    const bool played = tally.days > 0;
    const long double balance = book.takings() - book.investment();
    BalanceFigures& figures = report.figures;
    figures.investment = yenText(book.investment(), separators);
    figures.takings = yenText(book.takings(), separators);
    figures.balance = yenText(balance, separators);
    figures.averagePerDay = played ? yenText(balance / days, separators) : "-";
    figures.winningDayShare =
        played
            ? shareAsPercent(static_cast<long double>(tally.winningDays) / days, separators.decimal)
            : "-";
    // A best day that won nothing, or a worst day that lost nothing, is shown as a dash.
    figures.bestDay = played && tally.best > 0 ? yenText(tally.best, separators) : "-";
    figures.worstDay = played && tally.worst < 0 ? yenText(tally.worst, separators) : "-";
    figures.maxDrawdown = played ? yenText(tally.maxDrawdown, separators) : "-";
    figures.expectedPerDay = "-";
    figures.border = "-";
    figures.parBorder = "-";
    if (odds) {
        const long double perSpin = expectedYenPerSpin(*odds, inputs);
        const auto spinsOf = [](const TrialGroup& group) {
            return static_cast<long double>(group.groupSpins());
        };
        if (played) {
            figures.expectedPerDay =
                yenText(static_cast<long double>(trials.spins()) * perSpin / days, separators);
        }
        figures.border =
            borderText(borderSpinsPerThousandYen(*odds, inputs, inputs.ballsPer100Yen), separators);
        figures.parBorder = borderText(
            borderSpinsPerThousandYen(*odds, inputs, parBallsPer100Yen(inputs.price)), separators);
        if (std::isfinite(perSpin)) {
            const auto fullDays = static_cast<double>(trials.full.trials);
            const double fullYen = static_cast<double>(spinsOf(trials.full) * perSpin);
            // Straight from the start to the end of the full days. A full group of 100 days and
            // 100,000 spins at 2 yen ends at (100, 200,000); a cut group of 500 spins adds (101,
            // 201,000), one day on but with a flatter slope.
            report.expected = {{0, 0}, {fullDays, fullYen}};
            if (trials.cut.trials > 0) {
                report.expected.push_back(
                    {fullDays + 1, static_cast<double>(fullYen + spinsOf(trials.cut) * perSpin)});
            }
        }
    }
    report.spread = book.spread(separators, stop);
    report.cumulative = book.cumulative(stop);
    return report;
}

}  // namespace ruvenka

/*
 * Turns a priced run into the report the pages show: rows with a run text and a theory text,
 * balance figures, and the series and bars for the charts. pricedMachineRun prices the records,
 * works out the theory for the same days at the run's odds, and hands both to machineReport.
 * Theory is kept per day for two kinds of day, full ones and a cut one, and is weighted by their
 * numbers before anything is divided. Missing values travel as empty optionals and become "-" at
 * the end. simpleModelReport fills the same rows from the simpler balance analysis.
 */
#include "analysis/money/MachineFigures.h"

#include <cmath>

#include "jobs/JobCancelled.h"

namespace ruvenka {

namespace {

// Two decimals, because this shows expected counts, which are seldom whole; the run's own counts
// are written with groupedWholeNumber.
std::string countText(long double value, const LocaleSeparators& separators) {
    return groupedTwoDecimalNumber(value, separators.group, separators.decimal) + "回";
}

std::string percentText(long double share, const LocaleSeparators& separators) {
    return twoDecimalNumber(share * 100.0L, separators.decimal) + "%";
}

std::string chainText(long double hits, const LocaleSeparators& separators) {
    return twoDecimalNumber(hits, separators.decimal) + "連";
}

std::string ballsText(long double balls, const LocaleSeparators& separators) {
    return groupedTwoDecimalNumber(balls, separators.group, separators.decimal) + "玉";
}

// a / b, or nothing without b.
std::optional<long double> ratio(long double a, long double b) {
    // A zero or negative b gives nothing, so a run without hits, spins or days ends as "-" rather
    // than as infinity or NaN.
    return b > 0 ? std::optional<long double>(a / b) : std::nullopt;
}

// The one place where a missing value becomes text, so the formats passed in never see an empty
// optional.
template <class Format>
std::string orDash(std::optional<long double> value, Format format,
                   const LocaleSeparators& separators) {
    return value ? format(*value, separators) : "-";
}

// The three borders from net balls per paid spin.
struct Borders {
    std::optional<long double> par;
    std::optional<long double> cash;
    std::optional<long double> held;
};

// A border is the spins per 1,000 yen at which play breaks even: the balls that 1,000 yen stands
// for, divided by the net balls a paid spin brings. At 25 balls per 100 yen and 12.5 balls a spin,
// the cash border is 10 × 25 / 12.5 = 20 spins. When a spin brings no balls, no rate of spins
// breaks even, and all three stay empty.
Borders bordersFrom(std::optional<long double> ballsPerSpin, const PlayConditions& conditions) {
    if (!ballsPerSpin || !(*ballsPerSpin > 0)) {
        return {};
    }
    const long double par = parBallsPer100Yen(conditions.price);
    return {10.0L * par / *ballsPerSpin,
            10.0L * static_cast<long double>(conditions.ballsPer100Yen) / *ballsPerSpin,
            conditions.lentBallsPerThousandYen() / *ballsPerSpin};
}

std::vector<ChartBar> lengthBars(const ChainTally& tally, const LocaleSeparators& separators) {
    std::vector<ChartBar> bars;
    for (std::int64_t length = 1; length <= chainLengthBars; ++length) {
        std::int64_t count = 0;
        // Below the last bar the loop runs once, for k equal to the length. For the last bar it
        // goes on to the end of the tally, which makes it the "or more" bar. A tally too short for
        // a length gives 0.
        for (std::int64_t k = length; k < static_cast<std::int64_t>(tally.byLength.size()) &&
                                      (k == length || length == chainLengthBars);
             ++k) {
            count += tally.byLength[static_cast<std::size_t>(k)];
        }
        bars.push_back({count,
                        std::to_string(length) + (length == chainLengthBars ? "連以上" : "連"),
                        groupedWholeNumber(count, separators.group)});
    }
    return bars;
}

std::vector<ChartBar> ballBars(const ChainTally& tally, const LocaleSeparators& separators) {
    // How many of the tally's classes fall into one bar. The division is whole, so the bar width
    // has to be a multiple of the class width for the labels to be true.
    constexpr std::int64_t perBar = chainBallsBarWidth / ChainTally::chainBallsClass;
    std::vector<ChartBar> bars(static_cast<std::size_t>(chainBallsBars));
    for (std::int64_t k = 0; k < ChainTally::ballClasses; ++k) {
        // With five classes to a bar, classes 0 to 4 go to bar 0 and 5 to 9 to bar 1. Classes past
        // the last bar are added to it, which is why its label has no upper end.
        const std::int64_t bar = std::min(k / perBar, chainBallsBars - 1);
        bars[static_cast<std::size_t>(bar)].value += tally.byBalls[static_cast<std::size_t>(k)];
    }
    for (std::int64_t bar = 0; bar < chainBallsBars; ++bar) {
        ChartBar& shown = bars[static_cast<std::size_t>(bar)];
        const std::string low = groupedWholeNumber(bar * chainBallsBarWidth, separators.group);
        // The upper end is one ball below the next bar's start: were the width 1,000, bar 1 would
        // read 1,000 to 1,999, on two lines.
        shown.label =
            bar + 1 == chainBallsBars
                ? low + "玉～"
                : low + "～\r\n" +
                      groupedWholeNumber((bar + 1) * chainBallsBarWidth - 1, separators.group) +
                      "玉";
        shown.mark = groupedWholeNumber(shown.value, separators.group);
    }
    return bars;
}

}  // namespace

// Adds a per-day figure over the days played: 10 full days at 5 first hits and one cut day at 2
// come to 52. The parameter is a plain function pointer, so only lambdas without captures can be
// passed.
long double MachineRunTheory::total(long double (*perDay)(const MachineTheory&)) const {
    long double sum = 0;
    if (full) {
        sum += perDay(*full) * static_cast<long double>(trials.full.trials);
    }
    if (cut) {
        sum += perDay(*cut) * static_cast<long double>(trials.cut.trials);
    }
    return sum;
}

// The two kinds of day have different numbers of spins, so each gets its own machineTheory. A kind
// without days stays empty and total() leaves it out.
MachineRunTheory machineRunTheory(const MachineSpec& spec, const SpinOdds& odds,
                                  const PlayedTrials& trials) {
    MachineRunTheory theory;
    theory.trials = trials;
    // The longest chain asked for has to reach chainLengthBars, as machineReport reads
    // chainLengths up to that index.
    const std::int64_t longest = chainLengthBars;
    if (trials.full.trials > 0) {
        theory.full = machineTheory(spec, odds.win(), trials.full.spins, longest);
    }
    if (trials.cut.trials > 0) {
        theory.cut = machineTheory(spec, odds.win(), trials.cut.spins, longest);
    }
    return theory;
}

// The theory must be the one for this run's trials: its totals come from theory.trials but are
// divided by the spins of run.trials and by the run's days.
MachineReport machineReport(const MachineRunPrice& run, const MachineRunTheory& theory,
                            const MachineSpec& spec, const PlayConditions& conditions,
                            const LocaleSeparators& separators) {
    MachineReport report;
    // A failed or cancelled run gives a report without rows, figures or charts. After a cancelled
    // run the error may be empty, so an empty error alone does not mean that the report is filled.
    if (!run.error.empty() || run.cancelled) {
        report.error = run.error;
        return report;
    }
    const MachineTotals& t = run.totals;
    const auto days = static_cast<long double>(run.tally.days);
    const auto paidSpins = static_cast<long double>(t.cashSpins + t.heldBallSpins);
    const auto firstHits = static_cast<long double>(t.firstHits);
    long double balance = 0;
    for (const double day : run.dayBalances) {
        balance += day;
    }
    // Tells "no theory" from a total of 0: total() returns 0 when both kinds are empty, which
    // would be shown as a real expectation.
    const bool hasTheory = theory.full || theory.cut;
    const auto expected = [&](long double (*perDay)(const MachineTheory&)) {
        return hasTheory ? std::optional<long double>(theory.total(perDay)) : std::nullopt;
    };
    const auto theoryFirstHits = expected([](const MachineTheory& m) { return m.firstHits; });
    // Figures per first hit divide one total by another rather than average the two kinds of day,
    // so a short cut day weighs only as much as the first hits it is expected to bring.
    const auto theoryOf = [&](long double (*perDay)(const MachineTheory&)) {
        const auto value = expected(perDay);
        return value && theoryFirstHits ? ratio(*value, *theoryFirstHits) : std::nullopt;
    };
    // The expected yen uses the share of spins that this run paid with held balls, so that theory
    // and run are compared on the same mix of cash and held balls. Without paid spins it is 0.
    const long double heldShare =
        ratio(static_cast<long double>(t.heldBallSpins), paidSpins).value_or(0);
    const auto theorySpins = static_cast<long double>(run.trials.spins());
    const auto theoryNetBalls = expected([](const MachineTheory& m) { return m.netBalls; });
    std::optional<long double> theoryYen;
    if (hasTheory) {
        // The expected balance grows by the full days' expectation a day, then the cut day's.
        const auto fullDays = static_cast<long double>(theory.trials.full.trials);
        const long double fullYen =
            theory.full ? theory.full->yenPerDay(conditions, heldShare) * fullDays : 0.0L;
        const long double cutYen = theory.cut
                                       ? theory.cut->yenPerDay(conditions, heldShare) *
                                             static_cast<long double>(theory.trials.cut.trials)
                                       : 0.0L;
        theoryYen = fullYen + cutYen;
        // An infinite or NaN total would spoil the chart's scale, so the line is left out then.
        // Otherwise 10 full days at 500 yen and a cut day of 200 give the points (0, 0), (10,
        // 5,000) and (11, 5,200).
        if (std::isfinite(*theoryYen)) {
            report.expected = {{0, 0},
                               {static_cast<double>(fullDays), static_cast<double>(fullYen)}};
            if (theory.cut) {
                report.expected.push_back(
                    {static_cast<double>(fullDays + 1), static_cast<double>(*theoryYen)});
            }
        }
    }
    const auto perSpin = [](std::optional<long double> total, long double spins) {
        return total ? ratio(*total, spins) : std::nullopt;
    };
    // The run's balance is divided by the spins it paid for, while the theory's yen is divided by
    // the spins of its trials.
    const std::optional<long double> runYenPerSpin = ratio(balance, paidSpins);
    const std::optional<long double> theoryYenPerSpin = perSpin(theoryYen, theorySpins);
    // Yen per spin times spins per hour: 10 yen at 200 spins an hour is 2,000 yen. A missing rate
    // stays missing.
    const auto hourly = [&](std::optional<long double> yenPerSpin) {
        return yenPerSpin ? std::optional<long double>(*yenPerSpin * conditions.spinsPerHour)
                          : std::nullopt;
    };
    // The 電サポ spins' change in balls is part of the net balls, so the spec's balls per support
    // spin affects all three borders.
    const Borders runBorders =
        bordersFrom(ratio(t.netBalls(spec.supportBallsPerSpin), paidSpins), conditions);
    const Borders theoryBorders = bordersFrom(perSpin(theoryNetBalls, theorySpins), conditions);
    const auto yen = [](long double value, const LocaleSeparators& s) { return yenText(value, s); };
    const auto border = [](long double value, const LocaleSeparators& s) {
        return borderText(value, s);
    };
    // Decides both cells of the 遊タイム row: without the feature they are "-" rather than a count of
    // 0.
    const bool ceiling = spec.ceiling.enabled;

    report.rows = {
        {"初当たり回数", groupedWholeNumber(t.firstHits, separators.group) + "回",
         orDash(theoryFirstHits, countText, separators)},
        {"RUSH突入率", orDash(ratio(t.rushEntries, firstHits), percentText, separators),
         orDash(theoryOf([](const MachineTheory& m) { return m.rushEntries; }), percentText,
                separators)},
        {"平均連チャン", orDash(ratio(t.hits, firstHits), chainText, separators),
         orDash(theoryOf([](const MachineTheory& m) { return m.hits; }), chainText, separators)},
        {"初当たり1回の平均出玉",
         orDash(ratio(t.netBalls(spec.supportBallsPerSpin), firstHits), ballsText, separators),
         orDash(theoryOf([](const MachineTheory& m) { return m.netBalls; }), ballsText,
                separators)},
        {"遊タイム到達回数",
         ceiling ? groupedWholeNumber(t.ceilingReached, separators.group) + "回" : "-",
         ceiling
             ? orDash(expected([](const MachineTheory& m) { return m.ceiling.expectedFirings; }),
                      countText, separators)
             : "-"},
        {"期待値（1回転）", orDash(runYenPerSpin, yen, separators),
         orDash(theoryYenPerSpin, yen, separators)},
        {"期待値（1日）", orDash(ratio(balance, days), yen, separators),
         orDash(theoryYen ? ratio(*theoryYen, days) : std::nullopt, yen, separators)},
        {"時給", orDash(hourly(runYenPerSpin), yen, separators),
         orDash(hourly(theoryYenPerSpin), yen, separators)},
        {"ボーダー（等価）", orDash(runBorders.par, border, separators),
         orDash(theoryBorders.par, border, separators)},
        {"ボーダー（現金）", orDash(runBorders.cash, border, separators),
         orDash(theoryBorders.cash, border, separators)},
        {"ボーダー（持ち玉）", orDash(runBorders.held, border, separators),
         orDash(theoryBorders.held, border, separators)},
    };
    // Yen figures are shown only where they stay whole yen; the rows say "-" beyond.
    BalanceFigures& figures = report.balance;
    const long double investment =
        static_cast<long double>(t.cashSpins) * conditions.yenPerCashSpin();
    // Guards the share of winning days against a division by zero, and keeps the best, worst and
    // drawdown figures from showing the tally's values for a run without days.
    const bool played = run.tally.days > 0;
    figures.investment = yenText(investment, separators);
    // The balance is takings less investment, so the takings follow from the other two: 10,000 yen
    // of cash spins and a balance of -3,000 mean takings of 7,000.
    figures.takings = yenText(investment + balance, separators);
    figures.balance = yenText(balance, separators);
    // Taken by position from the rows above: 6 is the yen per day, 8 the par border and 9 the cash
    // border. Inserting or moving a row means changing these numbers too, or the figures will show
    // another row's text.
    figures.averagePerDay = report.rows[6].run;
    figures.expectedPerDay = report.rows[6].theory;
    figures.winningDayShare =
        played ? percentText(static_cast<long double>(run.tally.winningDays) / days, separators)
               : "-";
    // A best day that is not a gain, or a worst day that is not a loss, is shown as "-".
    figures.bestDay = played && run.tally.best > 0 ? yenText(run.tally.best, separators) : "-";
    figures.worstDay = played && run.tally.worst < 0 ? yenText(run.tally.worst, separators) : "-";
    figures.maxDrawdown = played ? yenText(run.tally.maxDrawdown, separators) : "-";
    figures.border = report.rows[9].theory;
    figures.parBorder = report.rows[8].theory;
    report.spread = daySpread(
        run.tally,
        [&](std::int64_t day) {
            return static_cast<long double>(run.dayBalances[static_cast<std::size_t>(day)]);
        },
        separators);
    // One point more than there are days, since the curve starts at 0 before the first day:
    // balances of 100 and -300 give 0, 100, -200.
    report.cumulative.reserve(run.dayBalances.size() + 1);
    long double sum = 0;
    report.cumulative.push_back(0);
    for (const double day : run.dayBalances) {
        sum += day;
        report.cumulative.push_back(static_cast<double>(sum));
    }
    report.chainLengths = lengthBars(run.chains, separators);
    report.chainBalls = ballBars(run.chains, separators);
    // The full day's chain lengths stand for the whole run; the cut day's are used only when there
    // was no full day. With neither, the expected lengths stay empty.
    const MachineTheory* shares = theory.full ? &*theory.full : theory.cut ? &*theory.cut : nullptr;
    if (shares) {
        for (std::int64_t length = 1; length <= chainLengthBars; ++length) {
            // Shares are scaled by the run's own first hits, not the expected ones, so that the
            // expected counts can be laid over the run's bars. A share of 0.25 with 200 first hits
            // expects 50 chains.
            report.expectedChainLengths.push_back(static_cast<double>(
                shares->chainLengths[static_cast<std::size_t>(length)] * firstHits));
        }
    }
    return report;
}

namespace {

// The theory of the days a priced run played, at the run's odds; none without odds or days.
MachineRunTheory runTheory(const RunRecords& records, const MachineSpec& spec,
                           const MachineRunPrice& run) {
    MachineRunTheory theory;
    // Settings that give no valid odds, or a run with an error, leave both kinds of day empty, and
    // the report then shows "-" for the theory.
    if (const auto odds = SpinOdds::of(records.settings.numerator, records.settings.denominator);
        odds && run.error.empty()) {
        theory = machineRunTheory(spec, *odds, run.trials);
    }
    return theory;
}

}  // namespace

// Returns the price along with the report, for callers that also need the day balances or the
// tally. A pricing error is not thrown: it comes back in both the price and the report.
PricedMachineRun pricedMachineRun(const RunRecords& records, const MachineSpec& spec,
                                  const PlayConditions& conditions,
                                  const LocaleSeparators& separators, std::stop_token stop) {
    PricedMachineRun priced{priceMachineRun(records, spec, conditions, separators.group, stop), {}};
    // Thrown before any theory is worked out, so a cancelled run never reaches the caller as an
    // empty report.
    if (priced.price.cancelled) {
        throw JobCancelled();
    }
    priced.report = machineReport(priced.price, runTheory(records, spec, priced.price), spec,
                                  conditions, separators);
    return priced;
}

// For callers that need the report alone; the priced run is dropped. A cancelled run throws here
// as well.
MachineReport machineRunReport(const RunRecords& records, const MachineSpec& spec,
                               const PlayConditions& conditions, const LocaleSeparators& separators,
                               std::stop_token stop) {
    return pricedMachineRun(records, spec, conditions, separators, std::move(stop)).report;
}

// An empty text means that there is nothing to tell the user: the odds agree, or the run's
// settings are no valid fraction.
std::string oddsMismatchText(const MachineSpec& spec, const RunSettings& settings,
                             const LocaleSeparators& separators) {
    const OddsFraction& machine = spec.normalOdds;
    // Compares the fractions by cross-multiplying in whole numbers, so equal odds written
    // differently agree exactly: 1/320 and 2/640 give 640 on both sides. The check for values of 0
    // or less comes first and also keeps oneIn from dividing by a run numerator of 0.
    if (settings.numerator <= 0 || settings.denominator <= 0 ||
        static_cast<std::int64_t>(machine.numerator) * settings.denominator ==
            static_cast<std::int64_t>(settings.numerator) * machine.denominator) {
        return {};
    }
    const auto oneIn = [&](std::int64_t numerator, std::int64_t denominator) {
        return reciprocalForm(
            static_cast<long double>(denominator) / static_cast<long double>(numerator),
            separators.decimal);
    };
    return "この機種の通常時の確率は" + oneIn(machine.numerator, machine.denominator) + "（" +
           groupedWholeNumber(machine.numerator, separators.group) + "/" +
           groupedWholeNumber(machine.denominator, separators.group) + "）で、今回の実行の" +
           oneIn(settings.numerator, settings.denominator) +
           "と違います。数値は今回の実行の確率で計算しています";
}

// Asks for the balance report first and only then reads the trials, wins and odds from the same
// analysis, so the rows describe the run that was just reported. Keep that order.
SimpleModelReport simpleModelReport(BalanceAnalysis& analysis, const BalanceInputs& inputs,
                                    std::int32_t spinsPerHour, const LocaleSeparators& separators,
                                    std::stop_token stop) {
    SimpleModelReport report{analysis.report(inputs, separators, stop), {}};
    // With an error the rows stay empty and the balance part carries the message.
    if (!report.balance.error.empty()) {
        return report;
    }
    const BalanceReport& balance = report.balance;
    // The streaks stand for this rate already: no draw is made again.
    const std::span<const double> hitsPerDay = analysis.hitsPerDay(inputs.continuation, stop);
    long double hits = 0;
    StopCheck check(stop);
    for (const double day : hitsPerDay) {
        check.tick();
        hits += day;
    }
    const PlayedTrials& trials = analysis.trials();
    const auto spins = static_cast<long double>(trials.spins());
    const long double wins = analysis.wins();
    const std::optional<SpinOdds>& odds = analysis.odds();
    const auto yen = [](long double value, const LocaleSeparators& s) { return yenText(value, s); };
    const long double yenPerBall = inputs.yenPerBall();
    const long double yenPerHit = static_cast<long double>(inputs.ballsPerHit) * yenPerBall;
    // What the hits paid less what the spins cost, per spin. 30 hits worth 6,000 yen each against
    // 3,000 spins at 50 yen leave 30,000 yen, or 10 yen a spin. Without spins there is no rate.
    const std::optional<long double> runYenPerSpin =
        ratio(hits * yenPerHit - spins * inputs.yenPerSpin(), spins);
    std::optional<long double> theoryYenPerSpin;
    std::optional<long double> theoryWins;
    // Without valid odds the expected yen and the expected wins are missing, and their cells
    // become "-".
    if (odds) {
        theoryYenPerSpin = expectedYenPerSpin(*odds, inputs);
        theoryWins = spins * odds->win();
    }
    const auto hourly = [&](std::optional<long double> perSpin) {
        return perSpin ? std::optional<long double>(*perSpin * spinsPerHour) : std::nullopt;
    };
    // `hits` counts all the hits of the streaks, `wins` just the first ones. 30 hits from 10 wins
    // at 1,500 balls a hit make 4,500 balls per win and a mean streak of 3.
    const auto ballsPerWin = ratio(hits * inputs.ballsPerHit, wins);
    // Uses the captions and the order of machineReport's rows, so a reader of either report finds
    // a figure in the same place. What this model does not have, such as 遊タイム or borders from the
    // run, is "-", and the par border also fills the held-ball row. The RUSH row counts each win
    // as an entry, so it reads 100% once there is a win.
    report.rows = {
        {"初当たり回数",
         groupedWholeNumber(static_cast<std::int64_t>(wins), separators.group) + "回",
         orDash(theoryWins, countText, separators)},
        {"RUSH突入率", wins > 0 ? percentText(1, separators) : "-", percentText(1, separators)},
        {"平均連チャン", orDash(ratio(hits, wins), chainText, separators),
         chainText(inputs.meanStreak(), separators)},
        {"初当たり1回の平均出玉", orDash(ballsPerWin, ballsText, separators),
         ballsText(inputs.ballsPerHit * inputs.meanStreak(), separators)},
        {"遊タイム到達回数", "-", "-"},
        {"期待値（1回転）", orDash(runYenPerSpin, yen, separators),
         orDash(theoryYenPerSpin, yen, separators)},
        {"期待値（1日）", balance.figures.averagePerDay, balance.figures.expectedPerDay},
        {"時給", orDash(hourly(runYenPerSpin), yen, separators),
         orDash(hourly(theoryYenPerSpin), yen, separators)},
        {"ボーダー（等価）", "-", balance.figures.parBorder},
        {"ボーダー（現金）", "-", balance.figures.border},
        {"ボーダー（持ち玉）", "-", balance.figures.parBorder},
    };
    return report;
}

}  // namespace ruvenka

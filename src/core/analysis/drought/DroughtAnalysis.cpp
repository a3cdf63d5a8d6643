/*
 * Turns an ended run into display texts, with each run figure beside the one its theory gives.
 * Construction does the counting: the trials are tallied first, then the gap counts are taken
 * over, and the const methods only read the result. The report builds its three sections and then
 * a table of look-ups at multiples of the expected gap. A typed number goes through the same
 * look-up as the table, so both word the same number of spins alike. Missing figures travel as
 * empty optionals down to the small text helpers, which write them as "-".
 */
#include "analysis/drought/DroughtAnalysis.h"

#include <array>
#include <cmath>

#include "analysis/theory/TheoryWinCounts.h"
#include "jobs/JobCancelled.h"
#include "numbers/CheckedExtended.h"
#include "numbers/TextToInteger.h"

namespace ruvenka {

namespace {

// Levels are thousandths, so 999 asks for the 99.9 % point; each level becomes one row of its
// section.
constexpr std::array<Permille, 6> droughtLevels{500, 750, 900, 950, 990, 999};
constexpr std::array<Permille, 3> winsPerDayLevels{50, 500, 950};
// The 95 % range of the longest drought.
constexpr Permille rangeBottom = 25;
constexpr Permille rangeTop = 975;
constexpr Permille median = 500;
constexpr std::array<std::int32_t, 5> droughtTableMultiples{1, 2, 3, 5, 10};
constexpr std::array<std::int32_t, 2> lateFirstWinMultiples{2, 3};

// "50%点", "99.9%点".
std::string levelCaption(Permille level, const LocaleSeparators& separators) {
    std::string text = std::to_string(level / 10);
    if (level % 10 != 0) {
        text += separators.decimal + std::to_string(level % 10);
    }
    return text + "%点";
}

std::string grouped(std::optional<std::int64_t> value, const LocaleSeparators& separators) {
    return value ? groupedWholeNumber(*value, separators.group) : "-";
}

std::string plain(std::optional<std::int64_t> value) {
    return value ? plainWholeNumber(*value) : "-";
}

std::string twoDecimals(std::optional<long double> value, const LocaleSeparators& separators) {
    return value ? twoDecimalNumber(*value, separators.decimal) : "-";
}

std::string percent(std::optional<long double> share, const LocaleSeparators& separators) {
    return share ? shareAsPercent(*share, separators.decimal) : "-";
}

// From this power of ten on, 1/X is written with one: its two decimals would say nothing.
constexpr long double powerFormFrom = 9;

// `log10Share` is the chance's decimal logarithm, which stays finite where the chance is too
// small for the extended type.
DroughtChance chanceTexts(std::optional<long double> share, long double log10Share,
                          const LocaleSeparators& separators) {
    if (!share) {
        return {};
    }
    // The negated logarithm is the reciprocal's power of ten: a chance of 1e-9 gives 9 and is
    // written as a power, 1e-8 gives 8 and is not. A share of 0 comes with an infinite logarithm,
    // which has no such form, so the finiteness test passes it on to the checked division below.
    if (-log10Share >= powerFormFrom && std::isfinite(log10Share)) {
        return {percent(share, separators), "1/" + powerOfTenForm(-log10Share, separators.decimal)};
    }
    const CheckedExtended reciprocal = CheckedExtended(1.0L) / *share;
    return {percent(share, separators),
            reciprocal.failed() ? "-" : reciprocalForm(reciprocal.value(), separators.decimal)};
}

// Why the look-up's figures are "-".
constexpr std::string_view noDayThatLongNote = "今回の結果: 1日にN回転以上回した日がありません";
constexpr std::string_view noDroughtThatLongNote = "今回の結果: N回転のハマリは一度もありません";
constexpr std::string_view noExpectedGapNote = "当選しない確率には平均当選間隔がありません";

std::string lookupRangeNote(const LocaleSeparators& separators) {
    return "Nには0から" + groupedWholeNumber(INT32_MAX, separators.group) +
           "までの数を入力してください";
}

void addLine(std::string& text, std::string_view line) {
    // An empty line is found in any text, so a row without a note adds nothing. The search looks
    // for the words anywhere in the text, not for a whole line, so a note contained in an earlier
    // one is left out as well.
    if (text.find(line) == std::string::npos) {
        text += (text.empty() ? "" : "\n") + std::string(line);
    }
}

// value when the condition holds.
template <class T>
std::optional<T> when(bool condition, T value) {
    // The value is an ordinary argument, computed before the condition is looked at. Callers may
    // therefore pass only expressions that can be evaluated even when the condition is false.
    return condition ? std::optional<T>(value) : std::nullopt;
}

}  // namespace

// The common part of both public constructors, which delegate here and then fill gaps_. Members
// are initialised in the order the class declares them, and trials_ has to stay declared before
// tally_, because the tally reads it.
DroughtAnalysis::DroughtAnalysis(const RunRecords& records, const std::stop_token& stop)
    : theory_(RunTheory::of(records)),
      trials_(playedTrials(records)),
      longestEntry_(records.statistics.longestGap),
      tally_(tallyTrials(records.history, trials_, stop)) {}

DroughtAnalysis::DroughtAnalysis(const RunRecords& records, const GapTally& gaps,
                                 std::stop_token stop)
    : DroughtAnalysis(records, stop) {
    gaps_ = ValueCounts(gaps.counts(), stop);
}

DroughtAnalysis::DroughtAnalysis(const RunRecords& records, RunGapTally& gaps, std::stop_token stop)
    : DroughtAnalysis(records, stop) {
    // The delegated constructor has run to its end here, so the trial tally is complete before the
    // shared gap tally is asked for.
    gaps_ = ValueCounts(gaps.get(records.history, stop).counts(), stop);
}

const RunTheory* DroughtAnalysis::playedTheory() const {
    // The pointer leads into this object's own optional and is valid only as long as the object
    // is. Callers take null as "no theory figure" and show "-".
    return theory_ && trials_.count() > 0 ? &*theory_ : nullptr;
}

std::optional<std::int64_t> DroughtAnalysis::expectedGapTimes(std::int32_t multiple) const {
    // Asks theory_ directly rather than playedTheory(): the expected gap follows from the odds
    // alone, so it can exist for a run without a played trial.
    return theory_ ? theory_->odds().expectedGapTimes(multiple) : std::nullopt;
}

std::optional<long double> DroughtAnalysis::shareOfDays(std::int64_t days) const {
    // With no day played this divides 0 by 0 in floating point, which gives a NaN rather than a
    // trap, and the condition then drops it.
    return when(trials_.count() > 0,
                static_cast<long double>(days) / static_cast<long double>(trials_.count()));
}

// The theory's figures are closed forms of a few milliseconds at most: the stop is checked
// between them.
DroughtReport DroughtAnalysis::report(const LocaleSeparators& separators,
                                      std::stop_token stop) const {
    DroughtReport report;
    report.sections.push_back(droughtSection(separators));
    throwIfStopped(stop);
    report.sections.push_back(winsPerDaySection(separators, stop));
    throwIfStopped(stop);
    report.sections.push_back(firstWinSection(separators));
    for (const std::int32_t multiple : droughtTableMultiples) {
        throwIfStopped(stop);
        const std::optional<std::int64_t> spins = expectedGapTimes(multiple);
        DroughtLookup lookup = lookupSpins(spins, separators);
        // Without a number of spins lookupSpins returns its defaults, "-" throughout and no note,
        // so the reason has to be supplied here.
        if (!spins) {
            lookup.note = noExpectedGapNote;
        }
        // The note is read before the look-up is moved into its row. If 5 and 10 expected gaps
        // both exceed every day played, their common reason still appears once.
        addLine(report.droughtTableNote, lookup.note);
        report.droughtTable.push_back({std::to_string(multiple) + "倍", std::move(lookup)});
    }
    return report;
}

FigureSection DroughtAnalysis::droughtSection(const LocaleSeparators& separators) const {
    const RunTheory* theory = playedTheory();
    // Takes the theory's method as a member pointer, so that one lambda serves both the gap points
    // and the longest-entry points and yields nothing when there is no theory to compare with.
    const auto theoryPoint = [&](auto point, Permille level) {
        return theory ? (theory->*point)(level) : std::nullopt;
    };
    FigureSection section{"ハマリ", "%点: 当日内に当たった当選間", {}};
    for (const Permille level : droughtLevels) {
        section.rows.push_back(
            {levelCaption(level, separators), grouped(gaps_.point(level), separators),
             grouped(theoryPoint(&RunTheory::gapPoint, level), separators), "DroughtPoint"});
    }
    // The run has a single longest entry, whereas the theory has a distribution of it; the
    // theory's column shows the median of that distribution.
    section.rows.push_back(
        {"最大ハマリ", grouped(when<std::int64_t>(trials_.count() > 0, longestEntry_), separators),
         grouped(theoryPoint(&RunTheory::longestEntryPoint, median), separators),
         "LongestDrought"});
    // The range is written only when both ends exist; one missing end makes the whole cell "-".
    // The run's cell is left empty because one run has no range of its own.
    const std::optional<std::int64_t> bottom =
        theoryPoint(&RunTheory::longestEntryPoint, rangeBottom);
    const std::optional<std::int64_t> top = theoryPoint(&RunTheory::longestEntryPoint, rangeTop);
    section.rows.push_back(
        {"最大ハマリの95%範囲", "",
         bottom && top ? grouped(bottom, separators) + "～" + grouped(top, separators) : "-",
         "LongestDroughtRange"});
    return section;
}

FigureSection DroughtAnalysis::winsPerDaySection(const LocaleSeparators& separators,
                                                 const std::stop_token& stop) const {
    const RunTheory* theory = playedTheory();
    // Built once, in place, and shared by all rows of the section; it receives the stop because it
    // is constructed from the theory here. Without a played theory it stays empty and the theory's
    // column shows "-".
    const std::optional<WinCountLaw> law =
        theory ? std::optional<WinCountLaw>(std::in_place, *theory, stop) : std::nullopt;
    const auto lawFigure = [&](long double (WinCountLaw::*figure)() const) {
        return law ? std::optional<long double>(((*law).*figure)()) : std::nullopt;
    };
    const std::int64_t days = trials_.count();
    const ValueCounts& wins = tally_.winsPerTrial;
    FigureSection section{"当選回数", {}, {}};
    // The mean of no values is returned as 0, which would read as a real figure, so the count of
    // days decides whether it is shown.
    section.rows.push_back({"平均", twoDecimals(when(days > 0, wins.mean()), separators),
                            twoDecimals(lawFigure(&WinCountLaw::mean), separators), "WinsMean"});
    section.rows.push_back(
        {"標準偏差", twoDecimals(when(days > 0, wins.standardDeviation()), separators),
         twoDecimals(lawFigure(&WinCountLaw::standardDeviation), separators), "WinsDeviation"});
    // Each trial without a win puts exactly one value into noWinTrialSpins, so the total of that
    // tally is the number of such days.
    section.rows.push_back({"当選なしの日",
                            percent(shareOfDays(tally_.noWinTrialSpins.total()), separators),
                            percent(lawFigure(&WinCountLaw::noWinShare), separators), "NoWinDays"});
    for (const Permille level : winsPerDayLevels) {
        section.rows.push_back({levelCaption(level, separators), plain(wins.point(level)),
                                plain(law ? law->point(level) : std::nullopt), "WinsPoint"});
    }
    return section;
}

FigureSection DroughtAnalysis::firstWinSection(const LocaleSeparators& separators) const {
    const RunTheory* theory = playedTheory();
    FigureSection section{"初当たり", {}, {}};
    // The rank is taken over all days played, not only over those that won, so a day without a win
    // counts as later than any first win. With 10 days of which 4 won, the 5th smallest first win
    // is wanted, there are only 4, and the cell shows "-".
    section.rows.push_back(
        {"初当たりまでの回転数（中央値）",
         grouped(tally_.firstWins.point(median, trials_.count()), separators),
         grouped(theory ? theory->firstWinPoint(median) : std::nullopt, separators),
         "FirstWinMedian"});
    for (const std::int32_t multiple : lateFirstWinMultiples) {
        const std::optional<std::int64_t> spins = expectedGapTimes(multiple);
        const std::string times = std::to_string(multiple) + "倍";
        if (!spins) {
            section.rows.push_back({times + "を超えた日", "-", "-", "LateFirstWin"});
            continue;
        }
        // The days whose first `spins` spins brought no win while the day went on longer.
        const std::int64_t lateDays =
            tally_.firstWins.countAbove(*spins) + tally_.noWinTrialSpins.countAbove(*spins);
        // A day counts as late only when it went beyond the limit: a first win on exactly that
        // spin, or a winless day of exactly that length, is not included. The theory's figure uses
        // the same strict "above".
        section.rows.push_back(
            {grouped(spins, separators) + "回転を超えた日（" + times + "）",
             percent(shareOfDays(lateDays), separators),
             percent(theory ? std::optional(theory->firstEntryAbove(*spins)) : std::nullopt,
                     separators),
             "LateFirstWin"});
    }
    return section;
}

DroughtLookup DroughtAnalysis::lookup(std::string_view spinsText,
                                      const LocaleSeparators& separators) const {
    const std::optional<std::int32_t> spins = readIntegerBetweenBlanks(spinsText);
    // Unreadable text and negative numbers get the same answer, the accepted range. Zero is
    // accepted.
    if (!spins || *spins < 0) {
        DroughtLookup none;
        none.note = lookupRangeNote(separators);
        return none;
    }
    return lookupSpins(*spins, separators);
}

DroughtLookup DroughtAnalysis::lookupSpins(std::optional<std::int64_t> spins,
                                           const LocaleSeparators& separators) const {
    if (!spins) {
        return {};
    }
    // The run's chance may be missing (no moment had that many spins left) or exactly 0 (there
    // were moments, but no drought); the two are told apart below because they get different
    // notes.
    const std::optional<long double> run = runDroughtChance(*spins);
    // The loss run needs only the odds, so the theory's chance is given even when no trial was
    // played.
    const SpinOdds* odds = theory_ ? &theory_->odds() : nullptr;
    // The logarithm of 0 is passed explicitly as minus infinity. The 0.0 given without odds is
    // never used, since chanceTexts returns at once when the share is missing.
    DroughtLookup lookup{
        grouped(spins, separators),
        chanceTexts(run, run && *run > 0 ? std::log10(*run) : -HUGE_VALL, separators),
        chanceTexts(odds ? std::optional(odds->lossRun(*spins)) : std::nullopt,
                    odds ? odds->log10LossRun(*spins) : 0.0L, separators),
        {}};
    if (!run) {
        lookup.note = noDayThatLongNote;
    } else if (*run == 0) {
        lookup.note = noDroughtThatLongNote;
    }
    return lookup;
}

// One trial of 100 spins with wins on spins 30 and 80, asked for 30 spins: the start and the win
// on spin 30 had 30 spins left, so there are 2 moments. The gaps are 30 and 50 and the trailing
// count is 20, so only the gap of 50 is a drought, and the share is 1/2.
std::optional<long double> DroughtAnalysis::runDroughtChance(std::int64_t spins) const {
    std::int64_t moments = 0;
    const auto addMoments = [&](const TrialGroup& group, const ValueCounts& winSpins) {
        // A trial shorter than the wanted spins holds no moment at all. Otherwise each of its
        // group's starts counts, and each win on a spin no later than the trial's length less the
        // wanted spins.
        if (group.spins >= spins) {
            moments += group.trials + winSpins.countAtMost(group.spins - spins);
        }
    };
    // The full trials and the cut one are added separately because a win's remaining spins depend
    // on the length of its own trial.
    addMoments(trials_.full, tally_.fullTrialWinSpins);
    addMoments(trials_.cut, tally_.cutTrialWinSpins);
    if (moments == 0) {
        return std::nullopt;
    }
    // A gap includes the winning spin, so it must be longer than the wanted spins; a trailing
    // count holds losses only, so an equal one is enough, hence the limit lowered by one.
    const std::int64_t droughts =
        gaps_.countAbove(spins) + tally_.trailingEntries.countAbove(spins - 1);
    return static_cast<long double>(droughts) / static_cast<long double>(moments);
}

}  // namespace ruvenka

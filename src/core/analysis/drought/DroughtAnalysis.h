#pragma once
// The figures of the 詳細分析 window: the last run beside its theory, row by row, every text
// formatted as the window shows it ("-" where a figure does not exist), and the chance that a
// drought reaches N spins.
//
// Both columns measure the same things. Drought points are taken over the win gaps as the charts
// count them (trailing counts left out), the theory's over the expected gap counts; the longest
// drought is the run's largest entry (最大ハマリ) beside the median and the 2.5 % and 97.5 % points
// of the largest entry of a run of these trials. A day is a trial played; the one a stop cut short
// counts with the spins it had. A point at level L is the smallest value that at least L of the
// values do not exceed. The standard deviation is that of the days themselves (divided by their
// number), as the binomial law's is.
//
// The run's drought chance for N: of all the moments a drought could start (a trial's start or a
// win) that had at least N spins left in their trial, the share followed by N spins without a win.
// The spins that follow such a moment are fresh draws, so each is followed by N losses with chance
// q^N, the theory's figure. Counted from tallies: the moments followed by a gap longer than N or by
// a trailing count of N or more, over the trial starts of at least N spins and the wins at least N
// spins before the end of their trial.
//
// Inside, in drought/: DroughtTally (the run's side, counted in one pass over the history) and
// DroughtAnalysis (both columns and the look-up, as texts); the theory's side is theory/'s.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/FigureRow.h"
#include "analysis/charts/GapTally.h"
#include "analysis/charts/RunGapTally.h"
#include "analysis/drought/DroughtTally.h"
#include "analysis/theory/Theory.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

inline constexpr std::string_view droughtLookupCaption = "N回転ハマる確率";
// What the look-up counts, unlike the drought points: a drought from any moment of play.
inline constexpr std::string_view droughtLookupNote =
    "遊技中のどの時点からでも、続くN回転で当たらない確率";

struct FigureSection {
    std::string title;
    // What the section's figures count, where its title does not say it; empty otherwise.
    std::string note;
    std::vector<FigureRow> rows;

    bool operator==(const FigureSection&) const = default;
};

// A chance as a percentage with two decimals ("36.79%") and in the reciprocal form ("1/2.72");
// from one in a billion on, 1/X in three digits and a power of ten ("1/3.66×10^1363").
struct DroughtChance {
    std::string percent = "-";
    std::string reciprocal = "-";

    bool operator==(const DroughtChance&) const = default;
};

struct DroughtLookup {
    // N, grouped; "-" when the text holds no count.
    std::string spins = "-";
    DroughtChance run;
    DroughtChance theory;
    // Why a figure is "-", a line for each reason; empty when every figure stands.
    std::string note;

    bool operator==(const DroughtLookup&) const = default;
};

struct DroughtTableRow {
    // "1倍" .. "10倍": N is that many expected gaps.
    std::string caption;
    DroughtLookup lookup;

    bool operator==(const DroughtTableRow&) const = default;
};

struct DroughtReport {
    // "ハマリ", "当選回数", "初当たり".
    std::vector<FigureSection> sections;
    // N = 1, 2, 3, 5 and 10 expected gaps.
    std::vector<DroughtTableRow> droughtTable;
    // Why figures of the table are "-": each reason of its rows once.
    std::string droughtTableNote;

    bool operator==(const DroughtReport&) const = default;
};

// Made once when a run has ended, from its records and the gap tally of its charts; the window
// keeps it for the look-ups until the next run.
class DroughtAnalysis {
  public:
    // Each throws JobCancelled once `stop` is requested.
    DroughtAnalysis(const RunRecords& records, const GapTally& gaps, std::stop_token stop = {});
    // From the run's shared tally, asked for only once the trials are tallied: the charts' job
    // counts it meanwhile, and neither waits for the other.
    DroughtAnalysis(const RunRecords& records, RunGapTally& gaps, std::stop_token stop = {});

    DroughtReport report(const LocaleSeparators& separators, std::stop_token stop = {}) const;
    // N as typed in the look-up field: a count read as every count field is read.
    DroughtLookup lookup(std::string_view spinsText, const LocaleSeparators& separators) const;

  private:
    // Everything but the gaps.
    DroughtAnalysis(const RunRecords& records, const std::stop_token& stop);

    FigureSection droughtSection(const LocaleSeparators& separators) const;
    FigureSection winsPerDaySection(const LocaleSeparators& separators,
                                    const std::stop_token& stop) const;
    FigureSection firstWinSection(const LocaleSeparators& separators) const;
    DroughtLookup lookupSpins(std::optional<std::int64_t> spins,
                              const LocaleSeparators& separators) const;
    // The run's share of the drought moments followed by `spins` losses; nothing without a
    // moment that had that many spins left.
    std::optional<long double> runDroughtChance(std::int64_t spins) const;
    // The theory while it has trials to speak of.
    const RunTheory* playedTheory() const;
    // That many expected gaps in whole spins; nothing without a chance to win.
    std::optional<std::int64_t> expectedGapTimes(std::int32_t multiple) const;
    // days / the days played; nothing when none was played.
    std::optional<long double> shareOfDays(std::int64_t days) const;

    std::optional<RunTheory> theory_;
    PlayedTrials trials_;
    std::int32_t longestEntry_ = 0;
    ValueCounts gaps_;
    TrialTally tally_;
};

}  // namespace ruvenka

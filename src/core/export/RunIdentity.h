#pragma once
// What names a run wherever its results go (the copied figures, a chart's image, the history's
// file): its settings and the seed it was played from, so that a result passed on can be read
// for what it is and played again.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/RunRecords.h"

namespace ruvenka {

struct RunIdentity {
    RunSettings settings;
    std::uint32_t seed = 0;
};

// One item of a run's identity: a PNG text field's keyword (ASCII, as PNG keywords are), the
// caption a player reads, and the number as a field would take it back (plain digits).
struct RunIdentityItem {
    std::string_view key;
    std::string_view caption;
    std::int64_t value;
};

// 分子, 分母, 抽選回数, 試行回数 and the seed, in the order of the main window's fields.
std::vector<RunIdentityItem> runIdentityItems(const RunIdentity& run);

// The head of 結果をコピー, in its tab-separated style: "分子\t1\n分母\t319\n抽選回数\t2,000\n
// 試行回数\t365\n乱数シード\t45296789\n". The counts are grouped as the figures are (Start reads
// them back); the seed stays plain, as the seed field takes it.
std::string runIdentityText(const RunIdentity& run, std::string_view groupSeparator);

// The run as file names name it: "1-319-seed45296789".
std::string runFileNamePart(const RunIdentity& run);

// The PNG text fields of an image of runs shown side by side (a comparison of machines): one
// run's keys as runIdentityItems() gives them; several runs' each with the run's place after it
// ("Numerator 2"), in run order.
struct ImageTextField {
    std::string key;
    std::int64_t value;
};
std::vector<ImageTextField> imageTextFields(std::span<const RunIdentity> runs);

// Runs as file names name them: one as runFileNamePart(); several each by its probability, and
// the seed once when they share it ("1-319-1-99-seed2468").
std::string runsFileNamePart(std::span<const RunIdentity> runs);

}  // namespace ruvenka

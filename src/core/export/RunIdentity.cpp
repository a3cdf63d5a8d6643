/*
 * Derives the text forms of a run's identity from its settings and seed: rows to copy, number
 * fields for an image and parts of a file name. The first two walk the list built by
 * runIdentityItems(), so an item added there appears in both; the file name parts read the
 * settings directly and need their own change.
 */
#include "export/RunIdentity.h"

#include <algorithm>

#include "numbers/NumberFormat.h"

namespace ruvenka {

namespace {

constexpr std::string_view seedKey = "Seed";

}  // namespace

std::vector<RunIdentityItem> runIdentityItems(const RunIdentity& run) {
    const RunSettings& settings = run.settings;
    return {
        {"Numerator", "分子", settings.numerator},
        {"Denominator", "分母", settings.denominator},
        {"Spins per day", "抽選回数", settings.spinsPerTrial},
        {"Days", "試行回数", settings.trialCount},
        {seedKey, "乱数シード", run.seed},
    };
}

std::string runIdentityText(const RunIdentity& run, std::string_view groupSeparator) {
    std::string text;
    for (const RunIdentityItem& item : runIdentityItems(run)) {
        text += item.caption;
        text += '\t';
        // The key, not the position, singles out the seed, so reordering the items cannot group
        // the wrong number.
        text += item.key == seedKey ? plainWholeNumber(item.value)
                                    : groupedWholeNumber(item.value, groupSeparator);
        text += '\n';
    }
    return text;
}

std::string runFileNamePart(const RunIdentity& run) {
    return plainWholeNumber(run.settings.numerator) + "-" +
           plainWholeNumber(run.settings.denominator) + "-seed" + plainWholeNumber(run.seed);
}

std::vector<ImageTextField> imageTextFields(std::span<const RunIdentity> runs) {
    std::vector<ImageTextField> fields;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        for (const RunIdentityItem& item : runIdentityItems(runs[index])) {
            // Without the number, two runs would yield the same keys twice.
            fields.push_back({runs.size() == 1
                                  ? std::string(item.key)
                                  : std::string(item.key) + " " + std::to_string(index + 1),
                              item.value});
        }
    }
    return fields;
}

std::string runsFileNamePart(std::span<const RunIdentity> runs) {
    // For an empty span all_of is true without calling the lambda, so front() is not touched.
    const bool oneSeed = std::all_of(runs.begin(), runs.end(), [&](const RunIdentity& run) {
        return run.seed == runs.front().seed;
    });
    // Differing seeds stay with their own runs, as in 1-319-seed5-1-99-seed7. No runs give an
    // empty name, which also keeps the front() at the end valid.
    if (runs.size() == 1 || runs.empty() || !oneSeed) {
        std::string name;
        for (const RunIdentity& run : runs) {
            name += (name.empty() ? "" : "-") + runFileNamePart(run);
        }
        return name;
    }
    std::string name;
    for (const RunIdentity& run : runs) {
        name += plainWholeNumber(run.settings.numerator) + "-" +
                plainWholeNumber(run.settings.denominator) + "-";
    }
    return name + "seed" + plainWholeNumber(runs.front().seed);
}

}  // namespace ruvenka

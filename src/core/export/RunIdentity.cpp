#include "export/RunIdentity.h"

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

}  // namespace ruvenka

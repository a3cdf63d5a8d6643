#include "simulation/RunMemory.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "simulation/fast/FastEngine.h"

namespace ruvenka {
namespace {

constexpr std::int64_t mebibyte = std::int64_t{1} << 20;
// The fast engine's unit buffers as far as they are touched: two per thread, a few MiB each
// when nearly every spin wins.
constexpr std::int64_t engineScratchBytes = 2 * maxRunThreads * 4 * mebibyte;

std::int64_t recordIndexBytes(const RunSettings& settings) {
    return std::int64_t{std::max(settings.trialCount, 0)} * std::int64_t{sizeof(std::int64_t)};
}

// What the result views build from the history once the run has ended, beyond a few fixed tables:
// the charts' gap tally, and the 詳細分析 window's drought tally beside its own gap tally. They
// count values below this in place; a value from it on is kept one by one.
constexpr std::int32_t countedInPlaceBelow = 1 << 16;
// Where each win fell in its trial, kept once a trial is as long as that: 4 bytes a win, and as
// much again while they are sorted.
constexpr long double winPlaceBytes = 8;
// A gap kept in the gap tally's list (with its room to grow) and in the drought tally's copy.
constexpr long double longGapBytes = 24;

// Counts beyond this many bytes or entries are all the same: far beyond any machine.
constexpr long double beyondAnyMachine = 0x1p60L;

long double trialCount(const RunSettings& settings) {
    return static_cast<long double>(std::max(settings.trialCount, 0));
}

long double winChance(const RunSettings& settings) {
    // A negative denominator counts as 2^32 + denominator, as in the draw.
    const auto values = static_cast<long double>(static_cast<std::uint32_t>(settings.denominator));
    return settings.numerator >= 1 && values > 0
               ? std::min(1.0L, static_cast<long double>(settings.numerator) / values)
               : 0.0L;
}

// The expected wins with six standard deviations of margin, never more than every spin winning.
long double likelyWins(const RunSettings& settings) {
    const long double spins = trialCount(settings) * std::max(settings.spinsPerTrial, 0);
    const long double chance = winChance(settings);
    const long double wins = chance * spins;
    return std::min(wins + 6 * std::sqrt(wins * (1 - chance)) + 1024, spins);
}

long double likelyEntries(const RunSettings& settings) {
    return trialCount(settings) + likelyWins(settings);
}

long double likelyResultViewBytes(const RunSettings& settings) {
    return likelyWins(settings) * resultViewBytesPerWin(settings);
}

std::int64_t saturated(long double count) {
    return static_cast<std::int64_t>(std::min(count, beyondAnyMachine));
}

}  // namespace

long double resultViewBytesPerWin(const RunSettings& settings) {
    const long double chance = winChance(settings);
    if (chance == 0) {
        return 0;
    }
    const long double longGapShare = std::pow(1 - chance, countedInPlaceBelow - 1);
    return (settings.spinsPerTrial >= countedInPlaceBelow ? winPlaceBytes : 0) +
           longGapBytes * longGapShare;
}

std::int64_t likelyEntryCount(const RunSettings& settings) {
    return saturated(likelyEntries(settings));
}

std::int64_t estimatedRecordBytes(const RunSettings& settings) {
    return saturated(likelyEntries(settings) * sizeof(std::int32_t) +
                     static_cast<long double>(recordIndexBytes(settings)) + engineScratchBytes +
                     likelyResultViewBytes(settings));
}

std::optional<std::int64_t> memAvailableFrom(std::string_view meminfo) {
    constexpr std::string_view key = "MemAvailable:";
    const std::size_t at = meminfo.find(key);
    if (at == std::string_view::npos || (at > 0 && meminfo[at - 1] != '\n')) {
        return std::nullopt;
    }
    std::istringstream line{std::string(meminfo.substr(at + key.size()))};
    std::int64_t kibibytes = -1;
    std::string unit;
    if (!(line >> kibibytes >> unit) || kibibytes < 0 || unit != "kB") {
        return std::nullopt;
    }
    return kibibytes * 1024;
}

std::optional<std::int64_t> availableMemoryBytes() {
    std::ifstream file("/proc/meminfo");
    std::ostringstream text;
    text << file.rdbuf();
    return file ? memAvailableFrom(text.str()) : std::nullopt;
}

std::int64_t usableMemoryBytes(std::int64_t available) {
    return std::max<std::int64_t>(available - std::max(available / 10, 256 * mebibyte), 0);
}

bool recordsFitInMemory(const RunSettings& settings, std::optional<std::int64_t> available) {
    return !available || estimatedRecordBytes(settings) <= usableMemoryBytes(*available);
}

bool recordsFitInMemory(const RunSettings& settings) {
    return recordsFitInMemory(settings, availableMemoryBytes());
}

std::int64_t runEntryLimit(const RunSettings& settings, std::optional<std::int64_t> available) {
    if (!available) {
        return -1;
    }
    const std::int64_t left = usableMemoryBytes(*available) - recordIndexBytes(settings) -
                              engineScratchBytes - saturated(likelyResultViewBytes(settings));
    return std::max<std::int64_t>(left, 0) / std::int64_t{sizeof(std::int32_t)};
}

std::int64_t runEntryLimit(const RunSettings& settings) {
    return runEntryLimit(settings, availableMemoryBytes());
}

}  // namespace ruvenka

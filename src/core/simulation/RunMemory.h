#pragma once
// Whether a run's records, and what the result views build from them when it ends, fit in memory.
// The main window asks before it starts a run and refuses one that would not fit; Thread1 caps the
// history's entries while the run plays, so that a run that still outgrows the memory left (more
// wins than expected, other programs taking memory) ends cleanly with RunEnd::outOfMemory instead
// of being killed.

#include <cstdint>
#include <optional>
#include <string_view>

#include "simulation/RunRecords.h"

namespace ruvenka {

// The most entries the run's history is expected to hold: a trailing entry per trial and the
// expected wins with six standard deviations of margin, never more than every spin winning.
std::int64_t likelyEntryCount(const RunSettings& settings);
// What the result views (the charts' and the 詳細分析 window's tallies) take for each win beyond
// their fixed tables, at most: nothing while trials are short and wins frequent, up to 32 bytes
// when trials are long and gaps of 65,536 spins or more are common.
long double resultViewBytesPerWin(const RunSettings& settings);
// The most bytes the run's records are expected to take: 4 bytes an entry, 8 bytes a trial for
// the record index, the engine's scratch buffers, and the result views' bytes for the wins.
std::int64_t estimatedRecordBytes(const RunSettings& settings);

// MemAvailable of /proc/meminfo in bytes; nullopt when it cannot be read.
std::optional<std::int64_t> availableMemoryBytes();
// MemAvailable in bytes from the text of /proc/meminfo; nullopt when it is not there.
std::optional<std::int64_t> memAvailableFrom(std::string_view meminfo);

// What a run may use of `available` bytes: all but a reserve for the program's windows and the
// rest of the system (a tenth, at least 256 MiB).
std::int64_t usableMemoryBytes(std::int64_t available);

// True when the estimate fits in the usable part of `available`; unknown available memory
// (nullopt) counts as fitting, since nothing better can be said.
bool recordsFitInMemory(const RunSettings& settings, std::optional<std::int64_t> available);
// The same against the memory available now.
bool recordsFitInMemory(const RunSettings& settings);

// The entry cap for the history of a run given `available` bytes: the usable memory less the
// record index, scratch and the result views' bytes for the likely wins, in entries (0 when even
// that does not fit); -1, no cap, when the available memory is unknown.
std::int64_t runEntryLimit(const RunSettings& settings, std::optional<std::int64_t> available);
// The same against the memory available now.
std::int64_t runEntryLimit(const RunSettings& settings);

}  // namespace ruvenka

#pragma once
// Histories written entry by entry, for the tests and fuzz targets that make their own records.

#include <cstdint>
#include <vector>

#include "simulation/RunRecords.h"

namespace ruvenka::testing {

using Entries = std::vector<std::int32_t>;

// One record per entry list (the gaps, then the trailing entry), then `unplayed` empty records
// as a stopped run leaves them.
inline WinHistory historyOf(const std::vector<Entries>& records, std::int32_t unplayed = 0) {
    WinHistory history;
    history.reset(static_cast<std::int32_t>(records.size()) + unplayed);
    for (const Entries& entries : records) {
        history.beginRecord();
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            history.appendGap(entries[i]);
        }
        history.closeRecord(entries.back());
    }
    return history;
}

}  // namespace ruvenka::testing

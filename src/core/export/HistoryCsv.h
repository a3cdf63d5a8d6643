#pragma once
// The win history as a CSV file for spreadsheet programs: the whole run, every trial that began,
// whatever the history list shows. UTF-8 with a byte-order mark, so that spreadsheet programs on
// Japanese systems read it as UTF-8 rather than Shift_JIS; rows end in CRLF. A header row, then
// each trial's rows in trial order:
//
//   試行,当選番号,当選間回転数,種別
//   3,1,120,当選
//   3,2,45,当選
//   3,3,310,当選
//   3,,525,最終回転
//
// One 当選 row per win: the trial (from 1), the win's number within its trial (from 1) and the
// spins since the trial's previous win, the winning spin included. One 最終回転 row closes each
// trial: the spins after its last win, all its spins when it had none, with 当選番号 left empty.
// The 種別 column tells the two apart, so a spreadsheet filter on it keeps either kind. Trials
// that never began (after a stop) have no rows.

#include <cstdint>
#include <functional>
#include <ostream>
#include <stop_token>

#include "simulation/RunRecords.h"

namespace ruvenka {

enum class CsvWriteEnd {
    written,
    // The progress callback asked to stop; what was written so far is to be discarded.
    cancelled,
    // The stream refused a write.
    failed,
};

// Called after each chunk written with the entries (rows but the header) written so far and the
// history's entry count; returning false stops the write.
using CsvProgress = std::function<bool(std::int64_t entriesWritten, std::int64_t entryCount)>;

// Writes in chunks of about a megabyte, so a run of ten million wins reports its progress a few
// hundred times. A stop requested through `stop` ends the write as a cancel does, at the next
// chunk (a fraction of a millisecond of formatting).
CsvWriteEnd writeHistoryCsv(const WinHistory& history, std::ostream& out,
                            const CsvProgress& progress, std::stop_token stop = {});

}  // namespace ruvenka

#include "export/HistoryCsv.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace ruvenka {

namespace {

constexpr std::string_view headerRow = "\xEF\xBB\xBF試行,当選番号,当選間回転数,種別\r\n";
constexpr std::string_view winRowEnd = ",当選\r\n";
constexpr std::string_view trailingRowEnd = ",最終回転\r\n";
constexpr std::size_t chunkBytes = std::size_t{1} << 20;
// Three numbers of at most ten digits, their commas and the longest row end.
constexpr std::size_t longestRow = 3 * 11 + trailingRowEnd.size();

// Rows are formatted into a buffer and handed to the stream a chunk at a time: one stream call
// per row would cost more than the formatting.
class ChunkWriter {
  public:
    ChunkWriter(std::ostream& out, const CsvProgress& progress, std::int64_t entryCount,
                std::stop_token stop)
        : out_(out),
          progress_(progress),
          stop_(std::move(stop)),
          entryCount_(entryCount),
          buffer_(chunkBytes + longestRow),
          end_(buffer_.data()) {}

    void text(std::string_view text) {
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    void number(std::int64_t value) { end_ = std::to_chars(end_, bufferEnd(), value).ptr; }
    void comma() { *end_++ = ','; }

    // One row is complete; false once the write is to stop.
    bool rowDone() {
        ++entriesWritten_;
        return end_ < buffer_.data() + chunkBytes || flush();
    }
    // Hands the buffer to the stream and reports the progress.
    bool flush() {
        out_.write(buffer_.data(), end_ - buffer_.data());
        end_ = buffer_.data();
        return out_ && !stop_.stop_requested() && progress_(entriesWritten_, entryCount_);
    }
    bool failed() const { return !out_; }

  private:
    char* bufferEnd() { return buffer_.data() + buffer_.size(); }

    std::ostream& out_;
    const CsvProgress& progress_;
    const std::stop_token stop_;
    const std::int64_t entryCount_;
    std::int64_t entriesWritten_ = 0;
    std::vector<char> buffer_;
    char* end_;
};

}  // namespace

CsvWriteEnd writeHistoryCsv(const WinHistory& history, std::ostream& out,
                            const CsvProgress& progress, std::stop_token stop) {
    ChunkWriter writer(out, progress, history.entryCount(), std::move(stop));
    writer.text(headerRow);
    const auto stopped = [&writer] {
        return writer.failed() ? CsvWriteEnd::failed : CsvWriteEnd::cancelled;
    };
    for (std::int32_t trial = 0; trial < history.trialsBegun(); ++trial) {
        const TrialRecord record = history.record(trial);
        const std::int64_t trialNumber = std::int64_t{trial} + 1;
        for (std::size_t i = 0; i < record.size(); ++i) {
            writer.number(trialNumber);
            writer.comma();
            const bool trailing = i + 1 == record.size();
            if (!trailing) {
                writer.number(static_cast<std::int64_t>(i) + 1);
            }
            writer.comma();
            writer.number(record[i]);
            writer.text(trailing ? trailingRowEnd : winRowEnd);
            if (!writer.rowDone()) {
                return stopped();
            }
        }
    }
    if (!writer.flush()) {
        return stopped();
    }
    out.flush();
    return out ? CsvWriteEnd::written : CsvWriteEnd::failed;
}

}  // namespace ruvenka

#pragma once
// Writing a file whole or not at all: the contents go to a temporary file in the target's own
// folder (so that the rename stays on one file system), which is flushed to the disk and then
// renamed over the target. On any failure, or when the writer stops, the temporary file is
// removed and the target is left as it was.

#include <filesystem>
#include <functional>
#include <string_view>

#include "export/SaveFailure.h"

namespace ruvenka {

enum class AtomicWriteEnd { written, cancelled, failed };

struct AtomicWriteResult {
    AtomicWriteEnd end = AtomicWriteEnd::written;
    // Why, when the write failed.
    SaveFailure failure = SaveFailure::writeFailed;
};

// Takes a chunk of the file's bytes; false once a write failed.
using ChunkSink = std::function<bool(std::string_view chunk)>;
// Writes the whole file through the sink; false to stop (the write is then cancelled, unless the
// sink had failed).
using FileContents = std::function<bool(const ChunkSink& sink)>;

AtomicWriteResult writeFileAtomically(const std::filesystem::path& target,
                                      const FileContents& contents);
AtomicWriteResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace ruvenka

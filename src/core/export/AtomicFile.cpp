/*
 * Turns a callback that produces bytes into a finished file, with one TemporaryFile object owning
 * the descriptor, the temporary name and the last error. Control runs one way: create, write
 * chunks, finish, rename, and a step starts only when the one before it succeeded. An early return
 * leaves the cleanup to the destructor, and the errno kept in the object is turned into a
 * SaveFailure before that destructor runs.
 */
#include "export/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace ruvenka {

namespace {

SaveFailure creationFailure(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return SaveFailure::folderMissing;
        case ENOSPC:
        case EDQUOT:
            return SaveFailure::diskFull;
        default:
            return SaveFailure::cannotCreate;
    }
}

SaveFailure writeFailure(int error) {
    return error == ENOSPC || error == EDQUOT ? SaveFailure::diskFull : SaveFailure::writeFailed;
}

// The temporary file, removed unless it was renamed.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        const std::filesystem::path folder =
            target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        // mkostemp replaces the six X's in place, so the name goes into a writable, NUL-terminated
        // buffer: out/run.csv may become out/.run.csv.a1B2c3. That is eight bytes longer than the
        // target's name, so an overlong name can already be refused here.
        std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        name_.assign(pattern.begin(), pattern.end());
        name_.push_back('\0');
        descriptor_ = mkostemp(name_.data(), O_CLOEXEC);
        error_ = descriptor_ < 0 ? errno : 0;
        created_ = descriptor_ >= 0;
        if (created_) {
            // mkostemp makes the file private; a saved file gets the target's mode, or the usual
            // one for a new file.
            struct stat existing {};
            // stat fails for a target that does not exist yet, which selects 0644. The mask drops
            // the file-type bits (0100600 gives 0600), and fchmod, unlike open, ignores the umask.
            fchmod(descriptor_,
                   stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644);
        }
    }
    ~TemporaryFile() {
        closeFile();
        if (created_ && !renamed_) {
            std::remove(name_.data());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool opened() const { return descriptor_ >= 0; }
    int error() const { return error_; }

    bool write(std::string_view chunk) {
        while (!chunk.empty()) {
            const ssize_t written = ::write(descriptor_, chunk.data(), chunk.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                error_ = errno;
                return false;
            }
            // A write may take only part of the chunk; the loop sends the rest.
            chunk.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    // Flushes to the disk and closes; the errors of a full disk often show only here.
    bool finish() {
        // Must come before renameTo(): otherwise a crash could leave the target's name on data
        // that never reached the disk.
        if (fsync(descriptor_) != 0) {
            error_ = errno;
            return false;
        }
        return closeFile();
    }

    bool renameTo(const std::filesystem::path& target) {
        if (std::rename(name_.data(), target.c_str()) != 0) {
            error_ = errno;
            return false;
        }
        renamed_ = true;
        return true;
    }

  private:
    bool closeFile() {
        if (descriptor_ < 0) {
            return true;
        }
        const int closed = close(descriptor_);
        // Cleared even when close fails, so that the destructor does not close a number that may
        // by then belong to another file.
        descriptor_ = -1;
        if (closed != 0) {
            error_ = errno;
            return false;
        }
        return true;
    }

    std::vector<char> name_;
    int descriptor_ = -1;
    int error_ = 0;
    // Kept apart from descriptor_, which finish() resets: after a failed rename the destructor
    // must still know that there is a file to remove.
    bool created_ = false;
    bool renamed_ = false;
};

}  // namespace

AtomicWriteResult writeFileAtomically(const std::filesystem::path& target,
                                      const FileContents& contents) {
    if (target.filename().empty()) {
        return {AtomicWriteEnd::failed, SaveFailure::nameRefused};
    }
    TemporaryFile file(target);
    if (!file.opened()) {
        const int error = file.error();
        return {AtomicWriteEnd::failed, error == ENAMETOOLONG || error == EINVAL
                                            ? SaveFailure::nameRefused
                                            : creationFailure(error)};
    }
    bool sinkFailed = false;
    const ChunkSink sink = [&](std::string_view chunk) {
        // Once a write has failed, the short circuit skips later ones, so error_ keeps that
        // failure's errno even if contents goes on sending chunks.
        sinkFailed = sinkFailed || !file.write(chunk);
        return !sinkFailed;
    };
    const bool finished = contents(sink);
    // Tested before finished: contents may return false because the sink did, and that has to
    // count as failed, not cancelled.
    if (sinkFailed) {
        return {AtomicWriteEnd::failed, writeFailure(file.error())};
    }
    if (!finished) {
        return {AtomicWriteEnd::cancelled};
    }
    if (!file.finish()) {
        return {AtomicWriteEnd::failed, writeFailure(file.error())};
    }
    if (!file.renameTo(target)) {
        const int error = file.error();
        return {AtomicWriteEnd::failed, error == ENAMETOOLONG || error == EINVAL || error == EISDIR
                                            ? SaveFailure::nameRefused
                                            : writeFailure(error)};
    }
    return {};
}

AtomicWriteResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    return writeFileAtomically(target, [&](const ChunkSink& sink) { return sink(bytes); });
}

}  // namespace ruvenka

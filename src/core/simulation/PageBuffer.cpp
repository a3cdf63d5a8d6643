#include "simulation/PageBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

namespace ruvenka {
namespace {

constexpr std::size_t smallPageBytes = 4096;

// `bytes` rounded up to a multiple of `step`, or 0 when that does not fit.
std::size_t roundUp(std::size_t bytes, std::size_t step) {
    if (bytes > SIZE_MAX - step) {
        return 0;
    }
    return (bytes + step - 1) / step * step;
}

// A fresh mapping of `bytes` (a multiple of the huge page size) that starts on a huge page
// boundary, so that all of it can be backed by huge pages; null when it cannot be had.
void* mapHugeAligned(std::size_t bytes, int protection) {
    const std::size_t padded = bytes + PageBuffer::hugePageBytes;
    void* raw = mmap(nullptr, padded, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned =
        (begin + PageBuffer::hugePageBytes - 1) & ~(std::uintptr_t{PageBuffer::hugePageBytes} - 1);
    if (aligned > begin) {
        munmap(raw, aligned - begin);
    }
    const std::uintptr_t end = begin + padded;
    if (end > aligned + bytes) {
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    }
    return reinterpret_cast<void*>(aligned);
}

// Only a wish: without huge pages the buffer works all the same.
void askForHugePages(void* buffer, std::size_t bytes) {
    madvise(buffer, bytes, MADV_HUGEPAGE);
}

// The pages an overwritten buffer left, free for the kernel to take back, until the next one
// takes them.
class WaitingPages {
  public:
    // Takes `pages` of `bytes` on; those waiting before go back to the system.
    void keep(std::byte* pages, std::size_t bytes) {
        madvise(pages, bytes, MADV_FREE);
        const std::lock_guard lock(mutex_);
        if (pages_ != nullptr) {
            munmap(pages_, bytes_);
        }
        pages_ = pages;
        bytes_ = bytes;
    }
    // The waiting pages cut to `bytes` (a multiple of the huge page size), if they are enough.
    std::byte* take(std::size_t bytes) {
        const std::lock_guard lock(mutex_);
        if (pages_ == nullptr || bytes_ < bytes) {
            return nullptr;
        }
        if (bytes_ > bytes) {
            munmap(pages_ + bytes, bytes_ - bytes);
        }
        bytes_ = 0;
        return std::exchange(pages_, nullptr);
    }

  private:
    std::mutex mutex_;
    std::byte* pages_ = nullptr;
    std::size_t bytes_ = 0;
};

WaitingPages& waitingPages() {
    static WaitingPages pages;
    return pages;
}

}  // namespace

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      overwritten_(std::exchange(other.overwritten_, false)) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        overwritten_ = std::exchange(other.overwritten_, false);
    }
    return *this;
}

bool PageBuffer::reserve(std::size_t bytes, Pages pages) {
    if (bytes <= capacity_) {
        return true;
    }
    const bool huge = pages == Pages::hugeWhenLarge && bytes >= hugeFromBytes;
    const std::size_t size = roundUp(bytes, huge ? hugePageBytes : smallPageBytes);
    if (size == 0) {
        return false;
    }
    void* grown = nullptr;
    if (!huge) {
        grown = data_ == nullptr ? mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                 : mremap(data_, capacity_, size, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) {
            return false;
        }
    } else if (capacity_ < hugeFromBytes) {
        // Small pages moved along would keep the first huge page from forming: copy them.
        grown = mapHugeAligned(size, PROT_READ | PROT_WRITE);
        if (grown == nullptr) {
            return false;
        }
        askForHugePages(grown, size);
        if (data_ != nullptr) {
            std::memcpy(grown, data_, capacity_);
            munmap(data_, capacity_);
        }
    } else {
        // The pages move onto an aligned placeholder, which the move replaces.
        void* target = mapHugeAligned(size, PROT_NONE);
        if (target == nullptr) {
            return false;
        }
        grown = mremap(data_, capacity_, size, MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (grown == MAP_FAILED) {
            munmap(target, size);
            return false;
        }
        askForHugePages(grown, size);
    }
    data_ = static_cast<std::byte*>(grown);
    capacity_ = size;
    return true;
}

bool PageBuffer::reserveForOverwrite(std::size_t bytes) {
    if (data_ == nullptr && bytes >= hugeFromBytes) {
        const std::size_t size = roundUp(bytes, hugePageBytes);
        if (size == 0) {
            return false;
        }
        if (std::byte* pages = waitingPages().take(size)) {
            data_ = pages;
            capacity_ = size;
        }
    }
    overwritten_ = true;
    return reserve(bytes);
}

void PageBuffer::release() {
    if (data_ != nullptr) {
        if (overwritten_ && capacity_ >= hugeFromBytes) {
            waitingPages().keep(data_, capacity_);
        } else {
            munmap(data_, capacity_);
        }
    }
    data_ = nullptr;
    capacity_ = 0;
    overwritten_ = false;
}

}  // namespace ruvenka

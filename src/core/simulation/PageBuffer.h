#pragma once
// Memory for the run records straight from the kernel. A buffer grows by remapping its pages,
// never by copying them, and buffers of a quarter huge page and more are rounded up to whole huge
// pages and ask for transparent huge pages: on these machines the first touch of a fresh 4 KB
// page costs about as much as zeroing a whole 2 MB one.
//
// Even huge, fresh pages cost the kernel's zeroing, 1 to 2 s for two gigabytes here. A buffer
// that its owner fills whole before reading (reserveForOverwrite) therefore hands its pages on
// when released: the kernel may take them back whenever it needs memory (they count as
// available), and the next such buffer writes over those it did not take without any zeroing.
// One set of pages waits at a time, the last released.

#include <cstddef>

namespace ruvenka {

class PageBuffer {
  public:
    static constexpr std::size_t hugePageBytes = std::size_t{2} << 20;
    static constexpr std::size_t hugeFromBytes = hugePageBytes / 4;

    PageBuffer() = default;
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer() { release(); }

    // Room for at least `bytes`, the contents kept. False, with the buffer unchanged, when the
    // memory cannot be had. Small pages suit a big buffer of which little will be touched.
    enum class Pages { hugeWhenLarge, small };
    bool reserve(std::size_t bytes, Pages pages = Pages::hugeWhenLarge);
    // Room for at least `bytes` in an empty buffer, with contents left undefined: on the waiting
    // pages of a buffer made so, when there are enough, else as reserve() gives them. The pages
    // go on waiting for the next such buffer when this one is released.
    bool reserveForOverwrite(std::size_t bytes);
    void release();

    std::byte* data() { return data_; }
    const std::byte* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

  private:
    std::byte* data_ = nullptr;
    std::size_t capacity_ = 0;
    // Filled whole by its owner: its pages may be handed on.
    bool overwritten_ = false;
};

}  // namespace ruvenka

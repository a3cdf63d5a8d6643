#pragma once
// Plain values in a PageBuffer, as the history keeps its entries: the array grows without
// copying, starts zeroed without a pass of its own, and takes huge pages when large (on these
// machines a fresh small page costs about what a huge one does, and an array of ten million
// values would fault in thousands). Threads that fill their own parts share its first touches.

#include <algorithm>
#include <cstddef>
#include <new>

#include "simulation/PageBuffer.h"

namespace ruvenka {

template <class T>
class PagedArray {
  public:
    // Room for `count` values; std::bad_alloc when the memory cannot be had.
    void reserve(std::size_t count) {
        if (!buffer_.reserve(count * sizeof(T))) {
            throw std::bad_alloc();
        }
    }
    // `count` values of 0, for an array that holds none yet.
    void assignZeros(std::size_t count) {
        reserve(count);
        size_ = count;
    }
    // `count` values that the caller writes before reading any, for an array that holds none
    // yet: on pages another such array left, where there are (see PageBuffer).
    void assignForOverwrite(std::size_t count) {
        if (!buffer_.reserveForOverwrite(count * sizeof(T))) {
            throw std::bad_alloc();
        }
        size_ = count;
    }
    void push_back(T value) {
        if ((size_ + 1) * sizeof(T) > buffer_.capacity()) {
            reserve(std::max<std::size_t>(2 * size_, 1024));
        }
        data()[size_++] = value;
    }

    T* data() { return reinterpret_cast<T*>(buffer_.data()); }
    const T* data() const { return reinterpret_cast<const T*>(buffer_.data()); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    const T& back() const { return data()[size_ - 1]; }

  private:
    PageBuffer buffer_;
    std::size_t size_ = 0;
};

}  // namespace ruvenka

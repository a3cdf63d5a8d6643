#pragma once
// Splitting one pass over a run's records between the cores: share k of n takes the k-th n-th of
// the items, each share keeps its own tallies (no sharing of cache lines while counting), and the
// caller merges them in share order, so the result is the same whatever the number of shares.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace ruvenka {

// The threads an analysis splits its work over: the machine's cores, at most 8.
inline int analysisThreads() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
}

// Where share k of `shares` begins among `count` items; shareBegin(count, shares, shares) is
// count.
inline std::int64_t shareBegin(std::int64_t count, int shares, int k) {
    // In 128 bits: count * k passes 63 bits for the largest runs.
    return static_cast<std::int64_t>(static_cast<__int128>(count) * k / shares);
}

// Runs work(k) for k = 0 .. shares - 1, share 0 on the calling thread and the others on threads of
// their own (on the calling thread too, after share 0, when no thread can be had). Returns once
// every share has ended, then rethrows the first exception a share threw (share 0's first).
template <class Work>
void forEachShare(int shares, Work work) {
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(std::max(shares, 1)));
    const auto runShare = [&](int k) {
        try {
            work(k);
        } catch (...) {
            failures[static_cast<std::size_t>(k)] = std::current_exception();
        }
    };
    std::vector<int> unthreaded;
    {
        std::vector<std::jthread> helpers;
        for (int k = 1; k < shares; ++k) {
            try {
                helpers.emplace_back(runShare, k);
            } catch (const std::system_error&) {
                unthreaded.push_back(k);
            }
        }
        runShare(0);
        for (const int k : unthreaded) {
            runShare(k);
        }
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

}  // namespace ruvenka

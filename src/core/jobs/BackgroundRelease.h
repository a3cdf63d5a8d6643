#pragma once
// Giving a big result back to the system takes time of its own: the draws of 5×10^8 streaks are
// two gigabytes, and unmapping them holds the thread that frees them for a fifth of a second. A
// window hands such a value here when its run goes, so that its own thread never waits on it.

#include <system_error>
#include <thread>
#include <utility>

namespace ruvenka {

// Destroys `value` on a thread of its own and returns at once; in place when no thread can be
// had.
template <class T>
void releaseInBackground(T value) {
    try {
        std::thread([held = std::move(value)] {}).detach();
    } catch (const std::system_error&) {
        // `value` goes here, as it would have without this helper.
    }
}

}  // namespace ruvenka

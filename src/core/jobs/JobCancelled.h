#pragma once
// How work computed from a finished run stops early. Such work takes a std::stop_token and checks
// it at least every millisecond; once a stop is requested it throws JobCancelled, which unwinds
// the work (its buffers freed on the way) up to the JobRunner that started it. A token that was
// never handed a stop source (the default) never stops, so callers outside a job pass nothing.

#include <cstdint>
#include <exception>
#include <stop_token>

namespace ruvenka {

class JobCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "job cancelled"; }
};

inline void throwIfStopped(const std::stop_token& stop) {
    if (stop.stop_requested()) {
        throw JobCancelled();
    }
}

// Entries (or days, or lines) between two checks: some tens of microseconds of the cheapest
// per-item work, well under a millisecond of the dearest.
inline constexpr std::int64_t itemsBetweenStopChecks = std::int64_t{1} << 16;

// Checks the token once every itemsBetweenStopChecks calls of tick(), for loops whose items are
// too cheap to check one by one.
class StopCheck {
  public:
    explicit StopCheck(std::stop_token stop) : stop_(std::move(stop)) {}

    void tick(std::int64_t items = 1) {
        left_ -= items;
        if (left_ <= 0) {
            left_ = itemsBetweenStopChecks;
            throwIfStopped(stop_);
        }
    }

  private:
    std::stop_token stop_;
    std::int64_t left_ = itemsBetweenStopChecks;
};

}  // namespace ruvenka

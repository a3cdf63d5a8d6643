#pragma once
// Sorting the values a tally keeps one by one (gaps or spins too large to count in place) inside
// a job: a radix sort in two passes of 16 bits, which checks the job's stop token between blocks
// and takes linear time, so that even millions of values stop within a millisecond of a cancel.
// Values already in order (one long trial's win spins) cost one checked pass.

#include <cstdint>
#include <span>
#include <stop_token>

namespace ruvenka {

// Sorts `values` ascending; throws JobCancelled once `stop` is requested, leaving them in some
// order, or std::bad_alloc when the scratch memory cannot be had.
void sortStoppably(std::span<std::int32_t> values, const std::stop_token& stop);

}  // namespace ruvenka

#pragma once
// Natural logarithms of many floats at once, equal bit for bit to what std::log(float) returns on
// the same machine, so that a faster pass never changes a figure drawn from them.
//
// The C library's logf (the table-and-polynomial logf of Arm's optimized-routines, MIT licence)
// takes its fused multiply-add build on a CPU with AVX2 and FMA. There the same steps run here
// eight floats at a time, in the same order and with the same roundings; elsewhere, and for any
// float outside the normal positive range, each value goes through std::log itself.

#include <span>

namespace ruvenka {

// Replaces each value v by -log(v), as -std::log(v) would.
void negateLogarithms(std::span<float> values);

}  // namespace ruvenka

#pragma once
// 80-bit extended arithmetic in which a division by zero, an overflow or an invalid operation is
// a failure the caller sees, never an infinity or NaN. A failure propagates through every later
// operation, so a chain of arithmetic is checked once at its end.

#include <cmath>
#include <cstdint>

namespace ruvenka {

class CheckedExtended {
  public:
    // A value that is not finite is a failure from the start.
    CheckedExtended(long double value) : value_(value), failed_(!std::isfinite(value)) {}

    static CheckedExtended failure() { return CheckedExtended(0.0L, true); }

    bool failed() const { return failed_; }
    // Only meaningful when !failed().
    long double value() const { return value_; }

    friend CheckedExtended operator+(CheckedExtended a, CheckedExtended b) {
        return combine(a, b, a.value_ + b.value_);
    }
    friend CheckedExtended operator-(CheckedExtended a, CheckedExtended b) {
        return combine(a, b, a.value_ - b.value_);
    }
    friend CheckedExtended operator*(CheckedExtended a, CheckedExtended b) {
        return combine(a, b, a.value_ * b.value_);
    }
    friend CheckedExtended operator/(CheckedExtended a, CheckedExtended b) {
        if (a.failed_ || b.failed_ || b.value_ == 0.0L) {
            return failure();
        }
        return CheckedExtended(a.value_ / b.value_);
    }
    CheckedExtended operator-() const { return failed_ ? failure() : CheckedExtended(-value_); }

  private:
    CheckedExtended(long double value, bool failed) : value_(value), failed_(failed) {}

    static CheckedExtended combine(CheckedExtended a, CheckedExtended b, long double result) {
        return a.failed_ || b.failed_ ? failure() : CheckedExtended(result);
    }

    long double value_;
    bool failed_;
};

// base to the power exponent by repeated squaring; a negative exponent gives 1 divided by the
// positive power, so 0 to a negative power is a division by zero. 0 to the power 0 is 1. The
// exponent is 64 bits wide so that a sum of two field values needs no splitting.
CheckedExtended power(CheckedExtended base, std::int64_t exponent);

}  // namespace ruvenka

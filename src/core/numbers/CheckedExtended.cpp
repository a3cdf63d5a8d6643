#include "numbers/CheckedExtended.h"

namespace ruvenka {

CheckedExtended power(CheckedExtended base, std::int64_t exponent) {
    if (base.failed()) {
        return base;
    }
    // |exponent| negated in unsigned arithmetic, where the smallest int64 has a magnitude too.
    const auto bits = static_cast<std::uint64_t>(exponent);
    std::uint64_t remaining = exponent < 0 ? 0 - bits : bits;
    CheckedExtended result = 1.0L;
    while (remaining != 0) {
        if ((remaining & 1) != 0) {
            result = result * base;
        }
        remaining >>= 1;
        // Squaring only while bits remain avoids an overflow the result never needs.
        if (remaining != 0) {
            base = base * base;
        }
    }
    return exponent < 0 ? CheckedExtended(1.0L) / result : result;
}

}  // namespace ruvenka

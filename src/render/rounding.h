#pragma once

#include <cmath>
#include <limits>

namespace tyx {

// value rounded to the nearest whole number, halves to even (as report values have always been
// rounded), held within the range of int so that absurd report values cannot overflow.
inline int RoundToInt(double value) {
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value);
    return rounded <= kLow    ? std::numeric_limits<int>::min()
           : rounded >= kHigh ? std::numeric_limits<int>::max()
                              : static_cast<int>(rounded);
}

} // namespace tyx

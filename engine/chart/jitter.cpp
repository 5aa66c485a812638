/*
 * Maps an index and seed to a repeatable offset in [−1, 1) for spreading dots.
 */
#include "chart/jitter.hpp"

#include <cmath>

namespace quarn::chart {

double hashJitter(double i, double seed) {
    const double x = std::sin(127.1 * i + 311.7 * seed) * 43758.5453;
    return 2 * (x - std::floor(x)) - 1;
}

}  // namespace quarn::chart

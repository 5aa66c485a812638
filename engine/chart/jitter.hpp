// Deterministic horizontal spread of dots: the same data always gives the
// same picture, so exports and the view agree.
#pragma once

namespace quarn::chart {

// 2 × frac(sin(127.1 i + 311.7 seed) × 43758.5453) − 1, in [−1, 1).
double hashJitter(double i, double seed);

}  // namespace quarn::chart

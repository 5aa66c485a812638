// Axis ticks: where they fall and how they read.
#pragma once

#include <string>
#include <vector>

namespace quarn::chart {

// Base-10 logarithm as ln x / ln 10, so that every build floors it the same
// way (log of 1000 is 2.9999999999999996 here, and its floor is 2).
double log10Of(double x);

struct Ticks {
    std::vector<double> values;
    double step = 0;  // NaN when the range gave no step (lower bound above upper)
    double min = 0, max = 0;
};

Ticks niceTicks(double lo, double hi, int count = 6);

// U+2212 for a negative fixed-point label; "5e−4" for small values.
std::string tickLabel(double v, double step);

}  // namespace quarn::chart

/*
 * Clamps single values and, through them, whole Lab colours in place.
 */
#include "ColorMetric.h"

#include <cmath>

double clamp_value(double value, double low, double high) {
    // Comparisons with NaN are false, so without its own test it would pass both limits unchanged.
    if (value < low || std::isnan(value))
        return low;
    if (value > high)
        return high;
    return value;
}

void clamp_lab(Coord3& lab) {
    lab.x = clamp_value(lab.x, 0.0, 100.0);
    lab.y = clamp_value(lab.y, -128.0, 127.0);
    lab.z = clamp_value(lab.z, -128.0, 127.0);
}

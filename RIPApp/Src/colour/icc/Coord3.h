/*
 * Carries the three components that the colour metrics calculate with, so that their formulas can
 * be written on whole coordinates instead of channel by channel. Nothing is checked: a division by
 * a zero component follows floating-point rules and yields an infinity or NaN.
 */
#pragma once
// Three doubles holding an XYZ value or a Lab value (x = L, y = a, z = b). A
// plain value type; arithmetic is componentwise.

struct Coord3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Coord3() = default;
    // Explicit, so that a bare number cannot silently become a coordinate; 2.0 * a therefore picks
    // the scalar overload.
    constexpr explicit Coord3(double all) : x(all), y(all), z(all) {}
    constexpr Coord3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // Exact, with no tolerance; a value with a NaN component is unequal even to itself.
    friend constexpr bool operator==(const Coord3& a, const Coord3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(const Coord3& a, const Coord3& b) { return !(a == b); }

    friend constexpr Coord3 operator+(const Coord3& a, const Coord3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Coord3 operator-(const Coord3& a, const Coord3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Coord3 operator*(const Coord3& a, const Coord3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    friend constexpr Coord3 operator/(const Coord3& a, const Coord3& b) {
        return {a.x / b.x, a.y / b.y, a.z / b.z};
    }
    friend constexpr Coord3 operator*(const Coord3& a, double s) {
        return {a.x * s, a.y * s, a.z * s};
    }
    friend constexpr Coord3 operator*(double s, const Coord3& a) { return a * s; }
};

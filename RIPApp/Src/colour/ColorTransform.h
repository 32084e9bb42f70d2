#pragma once
// A colour transform of one colour of four 16-bit values: the base of the
// separations stages' transforms, through which the spot-colour lookup turns
// the Lab of each tint into the stage's device values. A transform belongs to
// the stage that made it and is used by that stage's thread only.

#include <cstdint>
#include <span>

class ColorTransform {
public:
    virtual ~ColorTransform() = default;

    // Converts source into destination, which may be the same four values.
    // False on failure. A transform with no profile set answers true and
    // leaves destination as it was.
    virtual bool transform(std::span<const uint16_t, 4> source,
                           std::span<uint16_t, 4> destination) = 0;
};

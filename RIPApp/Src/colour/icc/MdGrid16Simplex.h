#pragma once
// Grids of three or four inputs with the same grid count g on every input,
// evaluated in 16 bits by simplex (tetrahedral) interpolation: at most
// inputs + 1 nodes per evaluation, no per-level rounding, a shift in place of
// the division when the step is a power of two. Their double evaluation is the
// n-linear one of MdGrid16.
//
// Grid point k of an axis sits at input k·step, step = 65536 div (g − 1). Where
// that does not tile the input range, an input near 65535 falls past the last
// grid point; it is held at the last point.
//
// The simplex evaluation uses only local storage, so one of these grids may be
// evaluated by several threads at once (its double evaluation may not). The
// step, shift and strides are fixed at construction; should the owner rebuild
// the grid with create to another shape, the simplex evaluation answers false.

#include "MdGrid16.h"

#include <array>

template <int Inputs, int Outputs>
class MdGrid16Simplex : public MdGrid16 {
public:
    explicit MdGrid16Simplex(int count);

    bool interpolate(const uint16_t* in, uint16_t* out) override;

protected:
    std::array<int, Inputs> strides_ = {};
    int step_ = 0;
    bool step_is_power_of_two_ = false;
    int shift_ = 0;

private:
    int last_index_ = 0;       // g − 1
    size_t expected_size_ = 0; // g^Inputs · Outputs
};

class MdGrid16_3to3 final : public MdGrid16Simplex<3, 3> {
public:
    using MdGrid16Simplex::MdGrid16Simplex;
};

class MdGrid16_3to4 final : public MdGrid16Simplex<3, 4> {
public:
    using MdGrid16Simplex::MdGrid16Simplex;
};

class MdGrid16_4to3 final : public MdGrid16Simplex<4, 3> {
public:
    using MdGrid16Simplex::MdGrid16Simplex;
};

class MdGrid16_4to4 final : public MdGrid16Simplex<4, 4> {
public:
    using MdGrid16Simplex::MdGrid16Simplex;
};

extern template class MdGrid16Simplex<3, 3>;
extern template class MdGrid16Simplex<3, 4>;
extern template class MdGrid16Simplex<4, 3>;
extern template class MdGrid16Simplex<4, 4>;

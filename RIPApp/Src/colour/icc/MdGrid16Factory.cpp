/*
 * Chooses which grid class to build from the input and output counts, and copies grids without
 * changing their class. The three public functions all allocate through make, so a failed
 * allocation of the object comes back as null instead of an exception.
 */
#include "MdGrid16Factory.h"

#include "MdGrid16Simplex.h"

#include <new>
#include <typeinfo>

namespace {

template <typename Grid, typename... Args>
std::unique_ptr<MdGrid16> make(Args&&... args) {
    return std::unique_ptr<MdGrid16>(new (std::nothrow) Grid(std::forward<Args>(args)...));
}

// A match returns true even when the allocation failed and copy is null. clone_md_grid16 then
// returns that null and does not go on to a plain grid.
template <typename Grid>
bool clone_as(const MdGrid16& grid, std::unique_ptr<MdGrid16>& copy) {
    if (typeid(grid) != typeid(Grid))
        return false;
    copy = make<Grid>(static_cast<const Grid&>(grid));
    return true;
}

} // namespace

std::unique_ptr<MdGrid16> new_md_grid16(int inputs, int outputs, int count) {
    if (inputs == 4 && outputs == 4)
        return make<MdGrid16_4to4>(count);
    if (inputs == 4 && outputs == 3)
        return make<MdGrid16_4to3>(count);
    if (inputs == 3 && outputs == 3)
        return make<MdGrid16_3to3>(count);
    if (inputs == 3 && outputs == 4)
        return make<MdGrid16_3to4>(count);
    return make<MdGrid16>(inputs, outputs, count);
}

std::unique_ptr<MdGrid16> new_md_grid16_per_input(int inputs, int outputs, const int* counts) {
    if (inputs <= 0 || !counts)
        return new_md_grid16(inputs, outputs, 0);
    // With three inputs and three outputs, counts 17, 17, 17 lead to MdGrid16_3to3, but 17, 33, 17
    // need the plain grid, since a simplex grid keeps one step for every axis.
    for (int k = 1; k < inputs; ++k)
        if (counts[k] != counts[0])
            return make<MdGrid16>(inputs, outputs, counts);
    return new_md_grid16(inputs, outputs, counts[0]);
}

std::unique_ptr<MdGrid16> clone_md_grid16(const MdGrid16* grid) {
    if (!grid)
        return nullptr;
    std::unique_ptr<MdGrid16> copy;
    if (clone_as<MdGrid16_4to4>(*grid, copy) || clone_as<MdGrid16_4to3>(*grid, copy) ||
        clone_as<MdGrid16_3to3>(*grid, copy) || clone_as<MdGrid16_3to4>(*grid, copy))
        return copy;
    return make<MdGrid16>(*grid);
}

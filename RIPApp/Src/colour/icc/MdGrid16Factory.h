#pragma once
// The factories of grids: the simplex classes for the three- and four-channel
// tables, a plain MdGrid16 for every other shape, and copies by exact type.
// They answer null only when the object itself cannot be allocated; a grid
// whose creation failed is handed back, and callers test is_valid.

#include "MdGrid16.h"

#include <memory>

std::unique_ptr<MdGrid16> new_md_grid16(int inputs, int outputs, int count);
// The simplex classes when every count equals the first, else a plain grid.
std::unique_ptr<MdGrid16> new_md_grid16_per_input(int inputs, int outputs, const int* counts);
// Copies the exact dynamic type; any type but the simplex four as a plain grid.
std::unique_ptr<MdGrid16> clone_md_grid16(const MdGrid16* grid);

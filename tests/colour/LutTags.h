#pragma once
// LUT tags written field by field from the layout tables, and the tables and
// grids the LUT tests fill them with.

#include "GoldenBytes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace colour_test {

using Table = std::vector<uint16_t>;

constexpr std::array<int32_t, 9> identity_matrix = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536};

// 'mft2' (or 'mft1': every value then is a byte, written as one).
struct MftTag {
    bool eight_bit = false;
    int inputs = 3;
    int outputs = 3;
    int grid_points = 2;
    std::array<int32_t, 9> matrix = identity_matrix;
    std::vector<Table> input_tables;
    Table clut; // grid_points^inputs nodes of `outputs` values, first input slowest
    std::vector<Table> output_tables;

    Bytes bytes() const;
};

// An 'mft2' tag with rising input tables of n entries (gamma 0.6 + 0.3 per
// channel), a wavy grid of g points and output tables of m entries (gamma
// 1.4 − 0.2 per channel).
MftTag curved_mft(int inputs, int outputs, int g, int n = 256, int m = 256);

// The identity of n entries, floor(i·65535/(n − 1) + 0.5).
Table identity_table(int n);
// A smooth rising table of n entries, gamma-like, from 0 to 65535.
Table rising_table(int n, double gamma);
// grid_points^inputs nodes filled by f(output, node coordinates in 0..1).
Table grid_nodes(int inputs, int outputs, int grid_points,
                 const std::function<double(int output, const std::vector<double>& x)>& f);
// A smooth, non-affine node function on 0..65535.
double wavy(int output, const std::vector<double>& x);

// 'mAB ' or 'mBA ': the elements laid out after the 32-byte head in the order
// B, matrix, M, CLUT, A, each at a multiple of 4; an absent element has
// offset 0.
struct AbTag {
    const char* type = "mAB ";
    int inputs = 3;
    int outputs = 3;
    std::vector<Bytes> b_curves, m_curves, a_curves; // encoded curve elements
    std::optional<std::array<int32_t, 12>> matrix;
    struct Clut {
        std::array<uint8_t, 16> grid_counts = {};
        uint8_t precision = 2;
        Table values; // bytes when the precision is 1
    };
    std::optional<Clut> clut;

    Bytes bytes() const;
};

// A 'curv' element with its table, padded to 4 bytes.
Bytes curv_element(const Table& table);
// A 'para' element of the type with its s15Fixed16 parameters, padded.
Bytes para_element(uint16_t type, const std::vector<int32_t>& parameters);
std::vector<Bytes> identity_curves(int count);

} // namespace colour_test

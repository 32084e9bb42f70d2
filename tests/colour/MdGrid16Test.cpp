/*
 * Tests the interpolation grid in three evaluations: 16-bit n-linear, double n-linear, and the
 * simplex one of the specialised classes that the factories choose for some shapes. Accuracy is
 * measured by sampling a known affine map into a grid and comparing what comes back at probe
 * inputs with the map itself, within a tolerance worked out for each scheme. The other tests fill
 * tables directly to pin down node order, corners, copying, refused shapes, ties between weights
 * and inputs beyond the last grid point. Random data comes from fixed seeds, so a failure repeats.
 */
#include "colour/icc/MdGrid16.h"

#include "colour/icc/MdGrid16Factory.h"
#include "colour/icc/MdGrid16Simplex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <typeinfo>
#include <vector>

namespace {

// out_o = offset_o + sum_i slope_oi · x_i on the 16-bit scale; the slopes of
// each output sum to at most 1 in magnitude so that the map stays in range.
struct AffineMap {
    // Each row holds as many slopes as there are inputs, and offsets holds one entry per row.
    std::vector<std::vector<double>> slopes; // [output][input]
    std::vector<double> offsets;

    // The coordinates in x run from 0 to 65535, not from 0 to 1.
    double at(int o, const std::vector<double>& x) const {
        double v = offsets[size_t(o)];
        for (size_t i = 0; i < x.size(); ++i)
            v += slopes[size_t(o)][i] * x[i];
        return v;
    }
};

// Draws random slopes for each output, scales them so that their magnitudes sum to 1, and lifts
// the offset so that the lowest value is 0 and the highest 65535. Shares of 0.5 and -0.3 become
// slopes of 0.625 and -0.375 with an offset of 24575.625: the minimum, at (0, 65535), is 0 and the
// maximum, at (65535, 0), is 65535.
AffineMap affine(int inputs, int outputs, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> share(-1.0, 1.0);
    AffineMap map;
    for (int o = 0; o < outputs; ++o) {
        std::vector<double> row(static_cast<size_t>(inputs), 0.0);
        double total = 0;
        // The loop stores each share in the row while summing the magnitudes, because the scaling
        // below needs the complete total.
        for (double& s : row)
            total += std::fabs(s = share(random));
        double low = 0;
        for (double& s : row) {
            s /= total;
            if (s < 0)
                low -= s * 65535;
        }
        map.slopes.push_back(row);
        map.offsets.push_back(low);
    }
    return map;
}

// Fills the grid with the map sampled at the grid points k·65535/(g − 1).
void sample(MdGrid16& grid, const AffineMap& map) {
    // The fatal assertion below needs a function returning void, so the grid is filled in place.
    // Each input needs at least 2 points, as the count less one is a divisor.
    const int n = grid.inputs();
    std::vector<int> index(static_cast<size_t>(n), 0);
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<uint16_t> values(static_cast<size_t>(grid.outputs()));
    for (int node = 0; node < grid.node_count(); ++node) {
        for (int k = 0; k < n; ++k)
            x[size_t(k)] = index[size_t(k)] * 65535.0 / (grid.grid_count(k) - 1);
        for (int o = 0; o < grid.outputs(); ++o)
            values[size_t(o)] = uint16_t(std::lround(map.at(o, x)));
        ASSERT_TRUE(grid.set_node(index.data(), values.data()));
        // Steps the index like an odometer, the last input fastest: a digit that reaches its grid
        // count returns to 0 and carries into the one before. With 3 points per input, (0, 2) is
        // followed by (1, 0). The loop ends at the first digit that does not wrap.
        for (int k = n - 1; k >= 0 && ++index[size_t(k)] == grid.grid_count(k); --k)
            index[size_t(k)] = 0;
    }
}

// Inputs worth trying: the corners, values near the ends, and random ones.
std::vector<std::vector<uint16_t>> probe_inputs(int inputs, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::vector<uint16_t>> probes;
    const uint16_t edges[] = {0, 1, 2, 4095, 4096, 32767, 32768, 65533, 65534, 65535};
    // An edge value goes to all inputs at once, so these probes lie on the grid's main diagonal,
    // where the weights of a uniform grid tie. The values 4095 and 4096 lie on either side of a
    // simplex grid point when there are 17 points, as 65536 / 16 is 4096.
    for (uint16_t e : edges)
        probes.push_back(std::vector<uint16_t>(size_t(inputs), e));
    for (int p = 0; p < count; ++p) {
        std::vector<uint16_t> in(static_cast<size_t>(inputs));
        for (auto& v : in)
            v = uint16_t(random() % 65536);
        probes.push_back(in);
    }
    return probes;
}

// Here count is the number of grid points along each input.
struct Shape {
    int inputs, outputs, count;
};

// The largest distance between the grid's 16-bit evaluation and the map.
double worst_error(MdGrid16& grid, const AffineMap& map, bool in_double) {
    // The probes use a fixed seed, so grids with the same number of inputs are measured at the
    // same places. Failures are reported with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    double worst = 0;
    std::vector<uint16_t> out(static_cast<size_t>(grid.outputs()));
    std::vector<double> real_out(static_cast<size_t>(grid.outputs()));
    for (const auto& in : probe_inputs(grid.inputs(), 3000, 7)) {
        const std::vector<double> x(in.begin(), in.end());
        std::vector<double> real_in(in.begin(), in.end());
        if (in_double)
            EXPECT_TRUE(grid.interpolate_double(real_in.data(), real_out.data()));
        else
            EXPECT_TRUE(grid.interpolate(in.data(), out.data()));
        for (int o = 0; o < grid.outputs(); ++o) {
            // The double result is compared unrounded, so its tolerance can leave out any rounding
            // of the output.
            const double got = in_double ? real_out[size_t(o)] : out[size_t(o)];
            worst = std::max(worst, std::fabs(got - map.at(o, x)));
        }
    }
    return worst;
}

} // namespace

// How far each scheme may stray from an affine map sampled into its table, in
// 16-bit units. Rounding the nodes costs up to 1/2 everywhere. The double
// evaluation adds nothing. The 16-bit n-linear evaluation rounds at each of
// its `inputs` levels, up to 1/2 each. The simplex evaluation truncates once
// (below 1) and places grid point k at k·step rather than k·65535/(g − 1): with
// output slopes summing to at most 1 that shifts it by up to
// |(g − 1)·step − 65535| units (0 for 16 points, 1 for 17, 5 for 11).
TEST(MdGrid16, AffineMapsComeBackWithinTheirRounding) {
    const Shape shapes[] = {
        {1, 1, 2},  {1, 3, 17}, {2, 2, 9},  {3, 3, 2},  {3, 3, 3}, {3, 3, 7},  {3, 3, 16},
        {3, 3, 17}, {3, 3, 33}, {3, 4, 17}, {3, 4, 52}, {4, 3, 9}, {4, 3, 17}, {4, 4, 2},
        {4, 4, 5},  {4, 4, 11}, {4, 4, 17}, {5, 2, 5},  {6, 3, 3},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(testing::Message()
                     << s.inputs << " to " << s.outputs << ", " << s.count << " points");
        // The seed depends on the shape, so a shape keeps its map when others are added to or
        // removed from the list.
        const AffineMap map = affine(s.inputs, s.outputs, unsigned(s.count * 31 + s.inputs));
        auto fast = new_md_grid16(s.inputs, s.outputs, s.count);
        MdGrid16 plain(s.inputs, s.outputs, s.count);
        ASSERT_TRUE(fast->is_valid());
        sample(*fast, map);
        sample(plain, map);

        // typeid on the dereferenced pointer gives the dynamic type, which tells whether the
        // factory chose a specialised class and so which tolerance applies.
        const bool simplex = typeid(*fast) != typeid(MdGrid16);
        const int step = 65536 / (s.count - 1);
        // With 11 points the step is 6553 and the last point lies at 65530, a shift of 5; with 52
        // points the step is 1285 and the shift is 0.
        const double shift = std::abs((s.count - 1) * step - 65535);
        const double nlinear_tolerance = 0.5 + 0.5 * s.inputs;
        EXPECT_LE(worst_error(plain, map, true), 0.5 + 1e-9) << "double";
        EXPECT_LE(worst_error(plain, map, false), nlinear_tolerance) << "16-bit n-linear";
        // The simplex limit is half a unit for the nodes, one for the truncation and the shift:
        // 6.5 for 11 points. For the n-linear evaluation 3 inputs allow 2 units.
        EXPECT_LE(worst_error(*fast, map, false), simplex ? 1.5 + shift : nlinear_tolerance)
            << (simplex ? "simplex" : "16-bit n-linear from the factory");
    }
}

TEST(MdGrid16, CornersAreTheFirstAndLastNodes) {
    for (const Shape& s : {Shape{3, 3, 17}, Shape{4, 4, 9}, Shape{2, 5, 4}, Shape{3, 4, 7}}) {
        SCOPED_TRACE(testing::Message()
                     << s.inputs << " to " << s.outputs << ", " << s.count << " points");
        auto grid = new_md_grid16(s.inputs, s.outputs, s.count);
        std::mt19937 random(5);
        for (size_t v = 0; v < grid->table_size(); ++v)
            grid->table()[v] = uint16_t(random());
        const uint16_t* first = grid->table();
        // The last node starts one set of outputs before the end of the table.
        const uint16_t* last = grid->table() + grid->table_size() - size_t(s.outputs);

        std::vector<uint16_t> zeros(size_t(s.inputs), 0), tops(size_t(s.inputs), 65535),
            out(size_t(s.outputs));
        std::vector<double> real_zeros(size_t(s.inputs), 0.0), real_tops(size_t(s.inputs), 65535.0);
        std::vector<double> real_out(size_t(s.outputs));
        // Copying into the base type keeps the table but evaluates it n-linearly, whatever class
        // the factory chose.
        MdGrid16 plain(*grid);
        for (MdGrid16* g : {grid.get(), &plain}) {
            ASSERT_TRUE(g->interpolate(zeros.data(), out.data()));
            EXPECT_TRUE(std::equal(out.begin(), out.end(), first));
        }
        // Only the n-linear evaluation is held to the last node at 65535. The simplex one may
        // place that node at 65536, as it does for 17 points, so its result at 65535 can still lie
        // just short of it.
        ASSERT_TRUE(plain.MdGrid16::interpolate(tops.data(), out.data()));
        EXPECT_TRUE(std::equal(out.begin(), out.end(), last)) << "n-linear at 65535";
        ASSERT_TRUE(plain.interpolate_double(real_zeros.data(), real_out.data()));
        EXPECT_TRUE(std::equal(real_out.begin(), real_out.end(), first));
        ASSERT_TRUE(plain.interpolate_double(real_tops.data(), real_out.data()));
        EXPECT_TRUE(std::equal(real_out.begin(), real_out.end(), last));
    }
}

TEST(MdGrid16, OneInputInterpolatesBetweenNeighbours) {
    MdGrid16 grid(1, 1, 5);
    // The nodes cover a steep rise, a full-range fall, a flat stretch and another rise, so signed
    // differences are exercised as well.
    const uint16_t nodes[] = {1000, 65535, 0, 0, 40000};
    for (int k = 0; k < 5; ++k)
        grid.set_node(&k, &nodes[k]);
    // The counter is wider than 16 bits because a uint16_t would wrap from 65535 to 0 and the loop
    // would not end.
    for (uint32_t x = 0; x <= 65535; ++x) {
        const double t = x * 4.0 / 65535;
        // At x = 65535, t is 4; holding i at 3 makes the fraction 1 and gives the last node
        // without reading nodes[5].
        const int i = std::min(int(t), 3);
        const double exact = nodes[i] + (t - i) * (nodes[i + 1] - nodes[i]);
        const uint16_t in = uint16_t(x);
        uint16_t out;
        ASSERT_TRUE(grid.interpolate(&in, &out));
        // With a single input there is one interpolation level, so half a unit is all that
        // rounding may cost.
        ASSERT_LE(std::fabs(out - exact), 0.5) << "x " << x;
    }
}

TEST(MdGrid16, NodesAreRowMajorWithTheFirstInputSlowest) {
    const int counts[] = {3, 4, 5};
    MdGrid16 grid(3, 2, counts);
    ASSERT_TRUE(grid.is_valid());
    EXPECT_EQ(grid.node_count(), 60);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 5; ++c) {
                const int index[] = {a, b, c};
                // The first output spells the node's index in decimal digits, so a swapped axis
                // shows in the value; the second is constant.
                const uint16_t values[] = {uint16_t(100 * a + 10 * b + c), 7};
                ASSERT_TRUE(grid.set_node(index, values));
                EXPECT_EQ(grid.node_index(index), (a * 4 + b) * 5 + c);
            }
    // Node (1, 2, 3) has index 33, and with two outputs per node its values start at entry 66.
    EXPECT_EQ(grid.table()[2 * ((1 * 4 + 2) * 5 + 3)], 123);
    EXPECT_EQ(grid.table()[2 * ((2 * 4 + 3) * 5 + 4)], 234);
    const int index[] = {2, 0, 1};
    uint16_t values[2];
    ASSERT_TRUE(grid.get_node(index, values));
    EXPECT_EQ(values[0], 201);

    // Halfway along the middle input only.
    const uint16_t in[] = {32767, 10922, 0};
    // 32767 lies at 0.99998 of the way to node 1 of 3 points, and 10922 at 0.49998 of the first
    // cell of 4 points. The exact value is about 104.998, which rounds to 105, while the constant
    // output must stay 7.
    uint16_t out[2];
    ASSERT_TRUE(grid.interpolate(in, out));
    EXPECT_EQ(out[0], 100 + 5) << "between nodes (1, 0, 0) and (1, 1, 0)";
    EXPECT_EQ(out[1], 7);
}

TEST(MdGrid16, BadShapesGiveEmptyGrids) {
    const Shape shapes[] = {{3, 3, 1},  {3, 3, 257}, {17, 1, 2}, {0, 3, 17},
                            {3, 0, 17}, {3, 17, 17}, {-1, 3, 17}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(testing::Message()
                     << s.inputs << " to " << s.outputs << ", " << s.count << " points");
        // The factory returns an object even for a refused shape, so callers test is_valid()
        // rather than the pointer.
        auto grid = new_md_grid16(s.inputs, s.outputs, s.count);
        ASSERT_TRUE(grid);
        EXPECT_FALSE(grid->is_valid());
        EXPECT_EQ(grid->inputs(), 0);
        // The arrays have room for the largest shape in the list, and the fours mark the outputs
        // to show that a refused call writes nothing.
        uint16_t in[17] = {}, out[17] = {4, 4, 4};
        double real_in[17] = {}, real_out[17] = {4};
        int index[17] = {};
        EXPECT_FALSE(grid->interpolate(in, out));
        EXPECT_FALSE(grid->interpolate_double(real_in, real_out));
        EXPECT_FALSE(grid->set_node(index, out));
        EXPECT_FALSE(grid->get_node(index, out));
        EXPECT_EQ(out[0], 4);
        EXPECT_EQ(real_out[0], 4.0);
        EXPECT_FALSE(clone_md_grid16(grid.get())->is_valid());
    }
    // So large a table cannot be addressed, let alone allocated.
    EXPECT_FALSE(MdGrid16(16, 16, 256).is_valid());

    MdGrid16 grid(3, 3, 5);
    ASSERT_TRUE(grid.is_valid());
    // One bad count, here the middle one, is enough to refuse the whole shape.
    const int counts[] = {5, 1, 5};
    EXPECT_FALSE(grid.create(3, 3, counts));
    EXPECT_FALSE(grid.is_valid()) << "a failed create leaves the grid empty";
    // The emptied grid can be created again, which also gives release() something to free.
    EXPECT_TRUE(grid.create_uniform(2, 2, 2));
    grid.release();
    EXPECT_FALSE(grid.is_valid());
}

TEST(MdGrid16, FactoriesChooseAndCopyByType) {
    struct Case {
        int inputs, outputs;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& type;
    };
    const Case cases[] = {
        {4, 4, typeid(MdGrid16_4to4)}, {4, 3, typeid(MdGrid16_4to3)}, {3, 3, typeid(MdGrid16_3to3)},
        {3, 4, typeid(MdGrid16_3to4)}, {3, 1, typeid(MdGrid16)},      {1, 3, typeid(MdGrid16)},
        {5, 4, typeid(MdGrid16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputs << " to " << c.outputs);
        auto grid = new_md_grid16(c.inputs, c.outputs, 9);
        EXPECT_EQ(typeid(*grid), c.type);
        grid->table()[grid->table_size() - 1] = 4242;
        auto copy = clone_md_grid16(grid.get());
        EXPECT_EQ(typeid(*copy), c.type);
        // Changing the original after cloning would show up in the copy if the two shared a table.
        grid->table()[grid->table_size() - 1] = 1;
        EXPECT_EQ(copy->table()[copy->table_size() - 1], 4242) << "a deep copy";
        std::vector<uint16_t> in(size_t(c.inputs), 40000), a(size_t(c.outputs)),
            b(size_t(c.outputs));
        // Puts the original's entry back, so both grids hold equal tables when their evaluations
        // are compared.
        grid->table()[grid->table_size() - 1] = 4242;
        grid->interpolate(in.data(), a.data());
        copy->interpolate(in.data(), b.data());
        EXPECT_EQ(a, b);
    }
    // Equal counts for each input lead to the specialised class; a differing count falls back to
    // the general one, which keeps a count per input.
    const int same[] = {17, 17, 17}, mixed[] = {17, 17, 9};
    EXPECT_EQ(typeid(*new_md_grid16_per_input(3, 3, same)), typeid(MdGrid16_3to3));
    EXPECT_EQ(typeid(*new_md_grid16_per_input(3, 3, mixed)), typeid(MdGrid16));
    EXPECT_EQ(new_md_grid16_per_input(3, 3, mixed)->grid_count(2), 9);
    EXPECT_FALSE(new_md_grid16_per_input(0, 3, same)->is_valid());
    // Null gives null, unlike an invalid grid, whose clone is an empty object.
    EXPECT_EQ(clone_md_grid16(nullptr), nullptr);
}

TEST(MdGrid16, SimplexTiesDoNotDependOnTheOrder) {
    // Swapping inputs 0 and 2 of the table and of the pixel must give the same
    // output when their weights tie: the tie is broken towards the lower
    // input in both grids, which are different axes of the data.
    const int g = 9;
    // With 9 points the simplex step is 65536 / 8 = 8192, the modulus used for the tied inputs
    // below.
    MdGrid16_3to3 grid(g), swapped(g);
    std::mt19937 random(11);
    for (int a = 0; a < g; ++a)
        for (int b = 0; b < g; ++b)
            for (int c = 0; c < g; ++c) {
                const int index[] = {a, b, c}, mirror[] = {c, b, a};
                const uint16_t values[] = {uint16_t(random()), uint16_t(random()),
                                           uint16_t(random())};
                grid.set_node(index, values);
                swapped.set_node(mirror, values);
            }
    for (int trial = 0; trial < 2000; ++trial) {
        const uint16_t tied = uint16_t(random() % 65536);
        const uint16_t other = uint16_t(random() % 65536);
        // Gives q2 the same remainder within a cell as tied, in a cell chosen at random, so that
        // their weights tie without the inputs being equal. For tied = 20000 the remainder is
        // 3616, and cell 3 makes q2 28192.
        const uint16_t q2 =
            uint16_t(std::min<int>(65535, (tied % 8192) + 8192 * int(random() % 7)));
        const uint16_t in[] = {tied, other, q2}, mirror_in[] = {q2, other, tied};
        uint16_t a[3], b[3];
        ASSERT_TRUE(grid.interpolate(in, a));
        ASSERT_TRUE(swapped.interpolate(mirror_in, b));
        ASSERT_EQ(std::vector<uint16_t>(a, a + 3), std::vector<uint16_t>(b, b + 3))
            << tied << " " << other << " " << q2;
    }
}

TEST(MdGrid16, SimplexIsNotNLinearInsideACell) {
    // On a saddle the tetrahedral and the n-linear evaluations part by far
    // more than rounding.
    MdGrid16_3to3 grid(2);
    // Only this node is raised; the expected values count on the other seven being 0.
    const int corner[] = {1, 1, 0};
    const uint16_t high[] = {65535, 65535, 65535};
    grid.set_node(corner, high);
    const uint16_t in[] = {32768, 16384, 0};
    uint16_t simplex[3];
    double nlinear[3];
    const double real_in[] = {32768, 16384, 0};
    ASSERT_TRUE(grid.interpolate(in, simplex));
    ASSERT_TRUE(grid.interpolate_double(real_in, nlinear));
    // The inputs lie at 0.5, 0.25 and 0 of the cell. The n-linear weight of the raised node is 0.5
    // * 0.25 * 1, about 8192 units.
    EXPECT_NEAR(nlinear[0], 65535 * 0.5 * 0.25, 1);
    // The simplex walks from (0, 0, 0) through (1, 0, 0) and (1, 1, 0) in order of falling
    // fraction, so the raised node weighs 0.25 - 0, about 16384 units.
    EXPECT_NEAR(simplex[0], 65535 * 0.25, 1);
}

TEST(MdGrid16, InputsPastTheLastGridPointAreHeldThere) {
    // Where 65536 div (g − 1) does not tile the input range, inputs near 65535
    // fall past the last grid point; they give that point, and nothing outside
    // the table is read (the address sanitizer watches).
    std::vector<int> counts;
    // Grids whose last point falls on 65536 are left out, as no 16-bit input can pass it: of these
    // counts 2, 3, 5, 9, 17 and 33.
    for (int g = 2; g <= 64; ++g)
        if ((g - 1) * (65536 / (g - 1)) <= 65535) // grid point g − 1 lies at or below 65535
            counts.push_back(g);
    for (int g : {86, 100, 129})
        counts.push_back(g);
    for (int g : counts) {
        SCOPED_TRACE(testing::Message() << g << " points");
        MdGrid16_3to3 grid(g);
        ASSERT_TRUE(grid.is_valid());
        std::mt19937 random{unsigned(g)};
        for (size_t v = 0; v < grid.table_size(); ++v)
            grid.table()[v] = uint16_t(random());
        const uint16_t* last = grid.table() + grid.table_size() - 3;
        const int step = 65536 / (g - 1);
        // Runs from the last grid point to the end of the input range; for 7 points that is 65532
        // to 65535.
        for (uint32_t x = uint32_t(step * (g - 1)); x <= 65535; ++x) {
            const uint16_t in[] = {uint16_t(x), uint16_t(x), uint16_t(x)};
            uint16_t out[3];
            ASSERT_TRUE(grid.interpolate(in, out));
            ASSERT_TRUE(std::equal(out, out + 3, last)) << "x " << x;
        }
        // The count is capped because the table grows with its fourth power: 17 points take
        // 334,084 entries, 129 would take over a billion.
        MdGrid16_4to4 four(std::min(g, 17));
        const uint16_t in[] = {65535, 65535, 65535, 65535};
        uint16_t out[4];
        EXPECT_TRUE(four.interpolate(in, out));
    }
}

TEST(MdGrid16, SimplexRefusesAGridRebuiltToAnotherShape) {
    MdGrid16_3to3 grid(17);
    // The rebuilt table has 375 entries, where 17 points had 14,739, so strides kept from the old
    // shape would reach far outside it.
    ASSERT_TRUE(grid.create_uniform(3, 3, 5));
    const uint16_t in[] = {65535, 65535, 65535};
    uint16_t out[3] = {1, 2, 3};
    EXPECT_FALSE(grid.interpolate(in, out)) << "its strides were made for 17 points";
    // A refused call must leave the output as it was.
    EXPECT_EQ(out[0], 1);
    double real_in[] = {65535, 65535, 65535}, real_out[3];
    EXPECT_TRUE(grid.interpolate_double(real_in, real_out))
        << "the n-linear double evaluation follows the grid";
}

TEST(MdGrid16, DoubleInputsOutOfRangeStayInsideTheTable) {
    MdGrid16 grid(2, 1, 3);
    const int a[] = {2, 2};
    const uint16_t top = 60000;
    grid.set_node(a, &top);
    // NaN fails every ordered comparison, and converting it or 1e12 to an int is undefined in C++,
    // so such inputs need handling before a cell index is formed.
    for (double x : {-1e9, -1.0, 65536.0, 1e12, std::nan("")}) {
        const double in[] = {x, x};
        double out;
        EXPECT_TRUE(grid.interpolate_double(in, &out)) << x;
    }
}

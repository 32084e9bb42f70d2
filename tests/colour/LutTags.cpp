/*
 * Builds ICC LUT tags as raw bytes for tests, and the tables and grid values that fill them.
 * Tables and grids are made first as plain 16-bit values, then the tag structs serialise them
 * through ByteBuilder; AbTag lays out its body before its head, because the head holds the offsets
 * of the elements. Counts and tables are not checked against each other, so the caller keeps them
 * in step.
 */
#include "LutTags.h"

#include <cmath>
#include <string>

namespace colour_test {

namespace {

void pad(Bytes& bytes) {
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
}

} // namespace

// n must be at least 2, since n - 1 is the divisor; three entries give 0, 32768 and 65535.
Table identity_table(int n) {
    Table t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        t[size_t(i)] = uint16_t(std::floor(i * 65535.0 / (n - 1) + 0.5));
    return t;
}

Table rising_table(int n, double gamma) {
    Table t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        t[size_t(i)] = uint16_t(std::lround(std::pow(double(i) / (n - 1), gamma) * 65535));
    return t;
}

Table grid_nodes(int inputs, int outputs, int grid_points,
                 const std::function<double(int, const std::vector<double>&)>& f) {
    size_t nodes = 1;
    for (int k = 0; k < inputs; ++k)
        nodes *= size_t(grid_points);
    Table t;
    std::vector<double> x(static_cast<size_t>(inputs));
    for (size_t node = 0; node < nodes; ++node) {
        size_t rest = node;
        // The node number is read as digits in base grid_points, the last input taking the lowest,
        // which makes the first input slowest: with 2 inputs of 3 points, node 5 gives x = (0.5,
        // 1).
        for (int k = inputs - 1; k >= 0; --k) {
            x[size_t(k)] = double(rest % size_t(grid_points)) / (grid_points - 1);
            rest /= size_t(grid_points);
        }
        for (int o = 0; o < outputs; ++o) {
            const double v = std::floor(f(o, x) + 0.5);
            t.push_back(uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v));
        }
    }
    return t;
}

double wavy(int output, const std::vector<double>& x) {
    double s = 0.3 * output;
    for (size_t k = 0; k < x.size(); ++k)
        s += (0.9 + 0.35 * double((k + size_t(output)) % 3)) * x[k] * (k % 2 ? -1 : 1);
    // The sine keeps the values within about 3277 to 62258, so the clamp in grid_nodes does not
    // flatten them.
    return 65535 * (0.5 + 0.45 * std::sin(s));
}

MftTag curved_mft(int inputs, int outputs, int g, int n, int m) {
    MftTag tag;
    tag.inputs = inputs;
    tag.outputs = outputs;
    tag.grid_points = g;
    for (int i = 0; i < inputs; ++i)
        tag.input_tables.push_back(rising_table(n, 0.6 + 0.3 * i));
    tag.clut = grid_nodes(inputs, outputs, g, wavy);
    for (int o = 0; o < outputs; ++o)
        tag.output_tables.push_back(rising_table(m, 1.4 - 0.2 * o));
    return tag;
}

Bytes MftTag::bytes() const {
    ByteBuilder b;
    b.sig(eight_bit ? "mft1" : "mft2")
        .u32(0)
        .u8(uint8_t(inputs))
        .u8(uint8_t(outputs))
        .u8(uint8_t(grid_points))
        .u8(0);
    for (int32_t m : matrix)
        b.u32(uint32_t(m));
    const auto values = [&](const Table& t) {
        for (uint16_t v : t)
            eight_bit ? b.u8(uint8_t(v)) : b.u16(v);
    };
    // Only 'mft2' stores entry counts, and they come from the first table of each set, so all
    // tables of a set must be equally long.
    if (!eight_bit)
        b.u16(uint16_t(input_tables.empty() ? 0 : input_tables[0].size()))
            .u16(uint16_t(output_tables.empty() ? 0 : output_tables[0].size()));
    for (const Table& t : input_tables)
        values(t);
    values(clut);
    for (const Table& t : output_tables)
        values(t);
    return b;
}

Bytes AbTag::bytes() const {
    Bytes body;
    uint32_t offsets[5] = {}; // B, matrix, M, CLUT, A
    // The offset is taken before the element is appended, and the padding afterwards aligns the
    // next one. Three empty 'curv' elements take 36 bytes, so what follows them starts at 68.
    const auto place = [&](uint32_t& offset, const Bytes& element) {
        offset = uint32_t(32 + body.size());
        body.insert(body.end(), element.begin(), element.end());
        pad(body);
    };
    // Curves are joined without gaps, so each must come already padded, as curv_element returns
    // them.
    const auto curves = [](const std::vector<Bytes>& set) {
        Bytes all;
        for (const Bytes& c : set)
            all.insert(all.end(), c.begin(), c.end());
        return all;
    };
    if (!b_curves.empty())
        place(offsets[0], curves(b_curves));
    if (matrix) {
        ByteBuilder m;
        for (int32_t v : *matrix)
            m.u32(uint32_t(v));
        place(offsets[1], m);
    }
    if (!m_curves.empty())
        place(offsets[2], curves(m_curves));
    if (clut) {
        ByteBuilder c;
        for (uint8_t g : clut->grid_counts)
            c.u8(g);
        c.u8(clut->precision).u8(0).u8(0).u8(0);
        for (uint16_t v : clut->values)
            clut->precision == 1 ? c.u8(uint8_t(v)) : c.u16(v);
        place(offsets[3], c);
    }
    if (!a_curves.empty())
        place(offsets[4], curves(a_curves));
    ByteBuilder head;
    head.text(std::string(type, 4)).u32(0).u8(uint8_t(inputs)).u8(uint8_t(outputs)).u16(0);
    for (uint32_t o : offsets)
        head.u32(o);
    return head.raw(body);
}

Bytes curv_element(const Table& table) {
    ByteBuilder b;
    b.sig("curv").u32(0).u32(uint32_t(table.size()));
    for (uint16_t v : table)
        b.u16(v);
    Bytes bytes = b;
    pad(bytes);
    return bytes;
}

Bytes para_element(uint16_t type, const std::vector<int32_t>& parameters) {
    ByteBuilder b;
    b.sig("para").u32(0).u16(type).u16(0);
    for (int32_t p : parameters)
        b.u32(uint32_t(p));
    // The 12-byte head and 4 bytes per parameter end on a multiple of 4 without padding.
    return b;
}

std::vector<Bytes> identity_curves(int count) {
    // In ICC profiles a 'curv' element with no entries is the identity.
    return std::vector<Bytes>(size_t(count), curv_element({}));
}

} // namespace colour_test

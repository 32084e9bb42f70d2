#include "hvf/PackBits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t longest_literal = 128;
constexpr int32_t longest_run_tail = 127; // bytes after the first of a run

bool starts_run(const uint8_t* s, int32_t i) {
    return s[i] == s[i + 1] && s[i + 1] == s[i + 2];
}

// The first index from i before limit whose byte is not c, or limit. Blank
// paper is long runs, so they are compared eight bytes at a time.
int32_t run_end(const uint8_t* s, int32_t i, int32_t limit, uint8_t c) {
    const uint64_t all_c = 0x0101010101010101ull * c;
    while (limit - i >= 8) {
        uint64_t word;
        std::memcpy(&word, s + i, sizeof word);
        if (word != all_c)
            break;
        i += 8;
    }
    while (i < limit && s[i] == c)
        ++i;
    return i;
}

void write_literal(const uint8_t* from, int32_t count, uint8_t*& dst) {
    *dst++ = static_cast<uint8_t>(count - 1);
    std::memcpy(dst, from, size_t(count));
    dst += count;
}

// The byte of a plane's row coded as runs of that byte only, src then past
// them; -1, src as it was, for any other row (a literal, two values, data
// that ends first). Blank paper is such rows in every plane.
int run_only_value(const uint8_t*& src, const uint8_t* src_end, int32_t width) {
    const uint8_t* at = src;
    int value = -1;
    for (int32_t covered = 0; covered < width; at += 2) {
        if (src_end - at < 2 || static_cast<int8_t>(*at) >= 0 || (value >= 0 && at[1] != value))
            return -1;
        value = at[1];
        covered += 1 - static_cast<int8_t>(*at);
    }
    src = at;
    return value;
}

// Decodes the coded rows of Planes planes into work, a plane after the
// other, then interleaves them into row's pixels in one pass: a byte stored
// at every Planes-th place, plane by plane, costs more than the decoding. A
// row whose planes are each one value throughout is its pixel repeated.
template <size_t Planes>
bool decode_planes(const uint8_t*& src, const uint8_t* src_end, uint8_t* row, uint8_t* work,
                   int32_t width) {
    const size_t count = size_t(std::max(width, 0));
    uint8_t pixel[Planes];
    const uint8_t* at = src;
    size_t uniform = 0;
    for (int value; uniform < Planes && (value = run_only_value(at, src_end, width)) >= 0;)
        pixel[uniform++] = uint8_t(value);
    if (uniform == Planes) {
        if (std::all_of(pixel, pixel + Planes, [&](uint8_t v) { return v == pixel[0]; }))
            std::memset(row, pixel[0], count * Planes); // paper white, mostly
        else
            for (size_t p = 0; p < count; ++p)
                std::memcpy(row + p * Planes, pixel, Planes);
        src = at;
        return true;
    }
    bool complete = true;
    for (size_t c = 0; c < Planes; ++c) {
        uint8_t* out = work + c * count;
        complete = packbits_decode(src, src_end, out, width) && complete;
    }
    for (size_t p = 0; p < count; ++p)
        for (size_t c = 0; c < Planes; ++c)
            row[p * Planes + c] = work[c * count + p];
    return complete;
}

} // namespace

void packbits_encode(const uint8_t*& src, uint8_t*& dst, int32_t length) {
    const uint8_t* s = src;
    int32_t i = 0;
    while (i < length - 2) {
        if (starts_run(s, i)) {
            const int32_t first = i;
            const uint8_t c = s[i++];
            i = run_end(s, i, std::min(length, i + longest_run_tail), c);
            const int32_t further = i - first - 1;
            *dst++ = static_cast<uint8_t>(-further);
            *dst++ = c;
            continue;
        }
        const int32_t first = i;
        do
            ++i;
        while (i < length - 2 && i - first < longest_literal && !starts_run(s, i));
        write_literal(s + first, i - first, dst);
    }
    if (i < length)
        write_literal(s + i, length - i, dst);
    src += length;
}

void packbits_encode_cmyk(const uint8_t* row, uint8_t*& dst, uint8_t* work, int32_t width) {
    for (size_t c = 0; c < 4; ++c) {
        for (int32_t p = 0; p < width; ++p)
            work[p] = row[size_t(p) * 4 + c];
        const uint8_t* plane = work;
        packbits_encode(plane, dst, width);
    }
}

bool packbits_decode(const uint8_t*& src, const uint8_t* src_end, uint8_t*& dst, int32_t width) {
    // Text is packets of a few bytes each: where the row has room, a short
    // packet is written as a whole chunk at once, the bytes past it written
    // over by the packets after it, rather than by a call of its own length.
    constexpr size_t chunk = 16;
    uint8_t* const row_end = dst + std::max(width, 0);
    while (dst < row_end) {
        if (src >= src_end) {
            std::fill(dst, row_end, uint8_t(0));
            dst = row_end;
            return false;
        }
        const auto n = static_cast<int8_t>(*src++);
        const size_t room = size_t(row_end - dst);
        if (n < 0) {
            if (src >= src_end)
                continue; // the loop ends the row
            const size_t count = std::min<size_t>(size_t(1 - n), room);
            const uint8_t value = *src++;
            if (count <= chunk && room >= chunk)
                std::memset(dst, value, chunk);
            else
                std::fill_n(dst, count, value);
            dst += count;
        } else {
            const size_t wanted = size_t(n) + 1;
            const size_t available = size_t(src_end - src);
            const size_t count = std::min({wanted, room, available});
            if (count <= chunk && room >= chunk && available >= chunk)
                std::memcpy(dst, src, chunk);
            else
                std::memcpy(dst, src, count);
            dst += count;
            // A literal cut by the row's end still skips all its bytes.
            src += std::min(wanted, available);
        }
    }
    return true;
}

bool packbits_decode_cmyk(const uint8_t*& src, const uint8_t* src_end, uint8_t* row, uint8_t* work,
                          int32_t width) {
    return decode_planes<4>(src, src_end, row, work, width);
}

bool packbits_decode_rgb(const uint8_t*& src, const uint8_t* src_end, uint8_t* row, uint8_t* work,
                         int32_t width) {
    return decode_planes<3>(src, src_end, row, work, width);
}

bool packbits_decode_rows(const uint8_t* src, const uint8_t* src_end, uint8_t* rows, int32_t lines,
                          int32_t width, int32_t bytes_per_pixel, uint8_t* work) {
    const size_t row_bytes = size_t(std::max(width, 0)) * size_t(bytes_per_pixel);
    bool complete = true;
    for (int32_t i = 0; i < lines; ++i, rows += row_bytes) {
        if (bytes_per_pixel == 4) {
            complete &= packbits_decode_cmyk(src, src_end, rows, work, width);
        } else if (bytes_per_pixel == 3) {
            complete &= packbits_decode_rgb(src, src_end, rows, work, width);
        } else {
            uint8_t* dst = rows;
            complete &= packbits_decode(src, src_end, dst, width);
        }
    }
    return complete;
}

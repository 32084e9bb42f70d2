// PackBits rows over arbitrary bytes: the first two bytes give the row width,
// the rest is coded data decoded row after row as grey, CMYK and RGB rows
// into buffers of exactly the row's size, so that any write past a row or
// read past the data is caught.
#include "hvf/PackBits.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int32_t width = 1 + ((data[0] | data[1] << 8) & 0x0FFF);
    // A copy of exactly the coded bytes.
    const std::vector<uint8_t> coded(data + 2, data + size);
    const uint8_t* const end = coded.data() + coded.size();
    std::vector<uint8_t> work(size_t(width) * 4, 0);

    const uint8_t* src = coded.data();
    std::vector<uint8_t> row(static_cast<size_t>(width));
    while (src < end) {
        uint8_t* dst = row.data();
        const uint8_t* before = src;
        packbits_decode(src, end, dst, width);
        if (dst != row.data() + width || src > end || src == before)
            __builtin_trap();
    }
    for (const int32_t planes : {4, 3}) {
        src = coded.data();
        std::vector<uint8_t> pixels(size_t(width) * size_t(planes));
        while (src < end) {
            if (planes == 4)
                packbits_decode_cmyk(src, end, pixels.data(), work.data(), width);
            else
                packbits_decode_rgb(src, end, pixels.data(), work.data(), width);
            if (src > end)
                __builtin_trap();
        }
    }
    return 0;
}

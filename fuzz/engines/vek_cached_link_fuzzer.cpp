// A file of the engine's link cache: taken as a link only when it is a
// device link holding the key asked for, and then it converts pixels of its
// own channels without reading or writing outside them.
#include "VekLink.h"

#include "colour/engine/VEKEngineApi.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const auto link = VekLink::from_profile(bytes, "k");
    if (!link)
        return 0;
    if (link->input_channels < 1 || link->input_channels > 4)
        __builtin_trap();
    constexpr int pixels = 64;
    std::vector<uint8_t> in(pixels * link->input_channels), out(pixels * link->output_channels);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = uint8_t(i * 29);
    link->convert(in.data(), vek::format_8_bit, out.data(), vek::format_8_bit, pixels, {});
    std::vector<uint16_t> in16(in.begin(), in.end()), out16(out.size());
    link->convert(in16.data(), vek::format_16_bit, out16.data(), vek::format_16_bit, pixels, {});
    return 0;
}

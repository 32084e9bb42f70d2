// A header that reads must write back to bytes that read again and write back
// the same: reading and writing normalises once and for all.
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccHeader.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    iccHeader header(std::time_t(0));
    iccEioBuffer in({data, size});
    if (!header.read(&in))
        return 0;
    uint8_t once[128] = {}, twice[128] = {};
    iccEioBuffer out(once, 128);
    header.write(&out);
    iccHeader again(std::time_t(0));
    iccEioBuffer back(std::span<const uint8_t>(once, 128));
    if (!again.read(&back))
        __builtin_trap();
    iccEioBuffer out2(twice, 128);
    again.write(&out2);
    if (std::memcmp(once, twice, 128) != 0)
        __builtin_trap();
    return 0;
}

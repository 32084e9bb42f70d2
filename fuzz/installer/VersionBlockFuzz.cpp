// The version block of a program file over arbitrary bytes: the reader asks
// for nothing outside the file, whatever its headers say.
#include "ProgramVersion.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mendrel::read_version_block(size, [&](uint64_t offset, std::span<uint8_t> out) {
        if (offset > size || out.size() > size - offset)
            __builtin_trap();
        std::memcpy(out.data(), data + offset, out.size());
        return true;
    });
    return 0;
}

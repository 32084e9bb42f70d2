// A description that reads encodes into exactly its encoded size, and that
// encoding reads back to the same bytes.
#include "colour/icc/iccDescription.h"
#include "colour/icc/iccEioBuffer.h"

#include <vector>

namespace {

std::vector<uint8_t> encode(const iccDescription& d) {
    std::vector<uint8_t> bytes(d.encoded_size());
    iccEioBuffer out(bytes.data(), uint32_t(bytes.size()));
    d.write(&out);
    if (out.position() != bytes.size())
        __builtin_trap();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    iccDescription d;
    iccEioBuffer in({data, size});
    if (!d.read(&in))
        return 0;
    const std::vector<uint8_t> once = encode(d);
    iccDescription again;
    iccEioBuffer back(once);
    again.read(&back);
    if (encode(again) != once)
        __builtin_trap();
    return 0;
}

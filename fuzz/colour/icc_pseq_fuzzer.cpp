// Profile sequences: whatever reads encodes into exactly its encoded size.
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccSequenceDesc.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    iccSequenceDesc s;
    iccEioBuffer in({data, size});
    // The result is ignored: what a failed read leaves behind must also encode to its stated size
    // and read back.
    s.read(&in);
    std::vector<uint8_t> bytes(s.encoded_size());
    iccEioBuffer out(bytes.data(), uint32_t(bytes.size()));
    s.write(&out);
    if (out.position() != bytes.size())
        __builtin_trap();
    iccSequenceDesc again;
    iccEioBuffer back(bytes);
    // Only the number of entries is compared, not their contents.
    if (!again.read(&back) || again.count() != s.count())
        __builtin_trap();
    return 0;
}

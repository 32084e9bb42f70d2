// Curve tags of either type: a curve never ends without a table, evaluates
// everywhere, writes into its size, copies, and inverts without harm. The
// first byte chooses the smoothing option.
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccTrc.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    iccEioBuffer in({data + 1, size - 1});
    const auto curve = new_icc_trc(&in, data[0] & 1);
    if (!curve)
        return 0;
    if (curve->get_table(nullptr) < 2)
        __builtin_trap();
    for (uint32_t x = 0; x <= 65535; x += 257)
        curve->lirp().evaluate(uint16_t(x));
    curve->lirp().evaluate_double(-1.0);
    std::vector<uint8_t> bytes(curve->size());
    iccEioBuffer out(bytes.data(), uint32_t(bytes.size()));
    if (!curve->write(&out) || out.position() != bytes.size())
        __builtin_trap();
    if (!clone_icc_trc(curve.get()))
        __builtin_trap();
    if (const auto inverse = curve->invert())
        inverse->lirp().evaluate(12345);
    return 0;
}

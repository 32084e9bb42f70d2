// Page files over arbitrary bytes, read as a printer plug-in reads a page
// (HvPage): opening never throws, every getter answers or raises the
// container's error, and decoded strips stay inside the rows their strip
// sizes give.
#include "core/contract/IHvPage.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "printers/HvPage.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// The input is written to a scratch file and opened as a page; read_page then asks for size,
// resolution and compression data before it walks the strips of each separation. The width read
// first scales the decode buffers, and a strip that would decode to more than 64 MiB is only read
// in its stored form.
constexpr uint64_t largest_buffer = 64 << 20;

template <class F>
void guarded(F f) {
    // Any exception of another type passes through and ends the run.
    try {
        f();
    } catch (const osl_exception&) {
    } catch (const std::out_of_range&) {
    }
}

void read_page(IHvPage& page) {
    int32_t width = 0, height = 0;
    // This and the other calls outside guarded must not throw, as nothing in the target would
    // catch it.
    page.GetSize(&width, &height);
    double x = 0, y = 0;
    page.GetResolution(&x, &y);
    std::vector<uint8_t> block(size_t(page.GetCompressionDataSize()));
    guarded([&] { page.GetCompressionData(int32_t(block.size()), block.data()); });
    const int32_t mode = page.GetColorMode();
    // A mode of 6 gives separations 0 to 5, while 4 or less gives separation 0 alone; the loop
    // stops at 16 however large the mode is.
    const int32_t separations = mode > 4 ? mode : 1;
    for (int32_t s = 0; s < separations && s < 16; ++s) {
        guarded([&] {
            page.PrepareSeparation(s, 0, 0);
            int32_t rows = 0, largest = 0;
            const int32_t strips = page.GetStripInfo(&rows, &largest);
            for (int32_t k = 0; k < strips; ++k) {
                int32_t lines = 0, bytes = 0;
                page.GetStripSize(s, k, &lines, &bytes);
                std::vector<uint8_t> stored(static_cast<size_t>(std::max(bytes, 0)));
                // Guarded on its own, so that a failed stored read still leaves the decoded read
                // of the same strip to run.
                guarded([&] { page.ReadStrip(s, k, stored.data()); });
                // Four bytes a pixel: 100 lines of width 1000 need 400000 bytes. The product of
                // two int32_t maxima and 4 still fits in 64 bits, and a negative width is ruled
                // out before the result is used.
                const uint64_t decoded = uint64_t(std::max(lines, 0)) * uint64_t(width) * 4;
                if (width > 0 && decoded <= largest_buffer) {
                    std::vector<uint8_t> rows_out(static_cast<size_t>(decoded));
                    guarded([&] { page.ReadDecodedStrip(k, rows_out.data()); });
                }
            }
        });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::ScratchFolder scratch("hv-page-fuzz");
    const std::string file_name = scratch.file("00000001 001.hvf");
    fuzz_support::write_scratch(file_name, data, size);
    InterfacePtr<IHvPage> page(new HvObject<HvPage>(), false);
    if (page->Open(platform::from_utf8(file_name).c_str()))
        read_page(*page.get());
    return 0;
}

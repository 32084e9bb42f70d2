// Any tweak file loads or is refused without reading past its end, and the
// tables built from what loaded stay within 0..255.
#include "colour/ColorTweak.h"

#include "platform/Unicode.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_support::ScratchFolder folder("color-tweak-fuzz");
    const std::string path = folder.file("tweak");
    fuzz_support::write_scratch(path, data, size);

    ColorTweak tweak;
    tweak.reset();
    // A path with a folder is read where it is, not in the tweak folder.
    if (!tweak.load(platform::from_utf8(path)))
        return 0;
    tweak.build_tables();
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 256; ++i)
            if (tweak.table_entry(ColorTweak::Channel(c), i) > 255)
                __builtin_trap();
    return 0;
}

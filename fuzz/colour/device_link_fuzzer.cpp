// Any profile file reads into a device link and into a baseline linearisation
// without reading past its data. A linearisation that reads as valid writes
// out and reads back as valid, with the same calibration state and media text.
#include "colour/icc/CBaselineLinearize.h"
#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/vcIccLutType.h"

#include "support/ScratchFolder.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_support::ScratchFolder folder("device-link-fuzz");
    const std::string path = folder.file("in.icc");
    fuzz_support::write_scratch(path, data, size);

    iccDeviceLink link;
    iccPortableIO profile;
    if (profile.open_read(path) && link.read(profile)) {
        std::vector<uint16_t> pixel(size_t(link.input_channels()), 0x8000);
        std::vector<uint16_t> out(16);
        link.transform()->transform_16(pixel.data(), out.data());
    }
    profile.close();

    CBaselineLinearize linearisation;
    if (!linearisation.ReadProfile(path))
        return 0;
    const std::string copy = folder.file("out.icc");
    if (!linearisation.WriteProfile(copy))
        __builtin_trap();
    CBaselineLinearize back;
    if (!back.ReadProfile(copy) || back.media_text() != linearisation.media_text() ||
        back.calibration_state() != linearisation.calibration_state())
        __builtin_trap();
    return 0;
}

// Whole profiles: opened from a file, every tag taken and decoded by the typed
// readers, the profile written to a second file and opened again. A profile
// that opens writes back with the same tags and data.
#include "colour/icc/iccDescription.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccMultiLocalizedUnicode.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/iccSequenceDesc.h"
#include "colour/icc/vcIccLutType.h"
#include "support/ScratchFolder.h"

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> tag_bytes(iccProfileIO& io, uint32_t signature) {
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    if (!io.get_tag_data(signature, data, size))
        return {};
    return std::vector<uint8_t>(data.get(), data.get() + size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A folder of this process's own for the profile and its copy.
    static const fuzz_support::ScratchFolder folder("icc-profile-fuzz");
    const std::string in_path = folder.file("in.icc"), out_path = folder.file("out.icc");
    fuzz_support::write_scratch(in_path, data, size);
    iccPortableIO io;
    if (!io.open_read(in_path))
        return 0;
    std::vector<TagInfo> tags;
    io.list_tags(tags);
    for (const TagInfo& tag : tags) {
        tag_bytes(io, tag.signature);
        std::unique_ptr<iccDescription> description;
        io.read_description(tag.signature, description);
        std::unique_ptr<iccMultiLocalizedUnicode> text;
        io.read_multi_localized(tag.signature, text);
        std::unique_ptr<iccSequenceDesc> sequence;
        io.read_sequence_desc(tag.signature, sequence);
        std::string plain;
        io.read_text(tag.signature, plain);
        std::vector<uint16_t> words;
        io.read_uint16_array(tag.signature, words);
        std::unique_ptr<iccLUT16> lut16;
        if (io.read_lut16(tag.signature, lut16, false) && !lut16)
            __builtin_trap();
        std::unique_ptr<vcIccLutType> atob, btoa;
        if (io.read_lut_atob(tag.signature, atob, true) && !atob->is_ready())
            __builtin_trap();
        if (io.read_lut_btoa(tag.signature, btoa, false) && !btoa->is_ready())
            __builtin_trap();
    }
    if (!io.write_file(out_path))
        return 0;
    iccPortableIO again;
    if (!again.open_read(out_path))
        __builtin_trap();
    std::vector<TagInfo> written;
    again.list_tags(written);
    if (written.size() != tags.size())
        __builtin_trap();
    for (const TagInfo& tag : tags)
        if (tag_bytes(again, tag.signature) != tag_bytes(io, tag.signature))
            __builtin_trap();
    return 0;
}

// Whole profiles: opened from a file, every tag taken and decoded by the typed
// readers, the profile written to a second file and opened again. A profile
// that opens writes back with the same tags and data.
#include "colour/icc/iccDescription.h"
#include "colour/icc/iccLUT16.h"
#include "colour/icc/iccMultiLocalizedUnicode.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/iccSequenceDesc.h"
#include "colour/icc/vcIccLutType.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A folder of this process's own, made once, for the profile and its copy.
const std::string& scratch_folder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/icc-profile-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

bool save(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

std::vector<uint8_t> tag_bytes(iccProfileIO& io, uint32_t signature) {
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    if (!io.get_tag_data(signature, data, size))
        return {};
    return std::vector<uint8_t>(data.get(), data.get() + size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in_path = scratch_folder() + "/in.icc", out_path = scratch_folder() + "/out.icc";
    if (!save(in_path, data, size))
        return 0;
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

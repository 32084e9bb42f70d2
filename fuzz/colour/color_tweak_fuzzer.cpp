// Any tweak file loads or is refused without reading past its end, and the
// tables built from what loaded stay within 0..255.
#include "colour/ColorTweak.h"

#include "platform/Unicode.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch file for the run, rewritten for every input and removed at exit.
class ScratchFile {
public:
    ScratchFile() {
        char name[] = "/tmp/color_tweak_fuzz_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        path_ = name;
    }
    ~ScratchFile() { ::unlink(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& scratch_file() {
    static const ScratchFile file;
    return file.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = scratch_file();
    if (::truncate(path.c_str(), 0) != 0)
        std::abort();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();

    ColorTweak tweak;
    tweak.reset();
    if (!tweak.load(platform::from_utf8(path)))
        return 0;
    tweak.build_tables();
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 256; ++i)
            if (tweak.table_entry(ColorTweak::Channel(c), i) > 255)
                __builtin_trap();
    return 0;
}

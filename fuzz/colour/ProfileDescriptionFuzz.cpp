// The description of a profile over arbitrary bytes, read from memory and
// from a file: both agree, and neither reads outside the data.
#include "colour/ProfileDescription.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto in_memory = read_profile_description({data, size});
    const int fd = memfd_create("profile", 0);
    if (fd < 0)
        return 0;
    if (size == 0 || ::write(fd, data, size) == ssize_t(size)) {
        const auto from_file = read_profile_description_file(L"/proc/self/fd/" + std::to_wstring(fd));
        if (from_file != in_memory)
            __builtin_trap();
    }
    ::close(fd);
    return 0;
}

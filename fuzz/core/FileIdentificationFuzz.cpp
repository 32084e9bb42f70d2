// File identification over arbitrary first bytes, with the unsupported-format
// type and its job archive check registered: a file is refused by name,
// passed by, or fails to open; nothing reads outside the header.
#include "core/FileIdentification.h"
#include "core/UnsupportedRipType.h"
#include "foundation/osl_exception.h"
#include "jobs/JobArchiveProbe.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static UnsupportedRipType type(opens_as_job_archive);
    const int fd = memfd_create("dropped", 0);
    if (fd < 0)
        return 0;
    if (size == 0 || ::write(fd, data, size) == ssize_t(size)) {
        try {
            if (identify_file(L"/proc/self/fd/" + std::to_wstring(fd)))
                __builtin_trap(); // the unsupported-format type never accepts
        } catch (const osl_bad_file_error&) {
        } catch (const osl_sys_error&) {
        }
    }
    ::close(fd);
    return 0;
}

// A log file of arbitrary bytes: opening must index what can be read and
// complete the tail, and every line must then read back whole, cut and split,
// without a crash, an overflow or a huge allocation.
#include "foundation/LogFile.h"
#include "foundation/osl_exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char name[] = "/tmp/varonyx-log-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return 0;
    const bool written = ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    if (written) {
        try {
            LogFile log(std::wstring(name, name + sizeof name - 1), LogFile::system_log_kind);
            for (int32_t i = 0; i < log.line_count(); ++i) {
                std::vector<wchar_t> whole(size_t(log.line_length(i)) + 1);
                log.get_line(i, whole.data(), int32_t(whole.size()));
                wchar_t cut[3];
                log.get_line(i, cut, 3);
                std::wstring time, message;
                log.get_entry(i, time, message);
            }
            log.add_line(L"after");
        } catch (const osl_exception&) {
        }
    }
    ::unlink(name);
    return 0;
}

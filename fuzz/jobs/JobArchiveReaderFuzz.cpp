// The job archive reader over arbitrary bytes: the container opens or is
// refused with its own error, and every value of every directory reads or is
// refused, in every wanted type, without a crash, an overflow, an endless
// chain or an allocation beyond what the file holds; the file identification
// asks whether the bytes open as a job archive.
#include "foundation/osl_exception.h"
#include "jobs/CJobArchiveSyntax.h"
#include "jobs/JobArchiveProbe.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The bytes as a file of their own, opened by path as the reader opens archives.
struct MemoryFile {
    MemoryFile(const uint8_t* data, size_t size) : fd(memfd_create("archive", 0)) {
        if (fd >= 0 && (size == 0 || ::write(fd, data, size) == ssize_t(size)))
            path = L"/proc/self/fd/" + std::to_wstring(fd);
    }
    ~MemoryFile() {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
    std::wstring path;
};

constexpr uint16_t wanted_types[] = {archive_byte, archive_char, archive_u16, archive_u32, archive_u64, archive_double};

void read_every_value(CJobArchiveSyntax& archive, size_t file_size) {
    for (CJobArchiveSyntax::CDirectory* directory = archive.first_directory(); directory != nullptr;
         directory = directory->next()) {
        for (uint32_t tag = 0xA000; tag <= 0xA00C; ++tag) {
            const uint32_t count = directory->get_count(uint16_t(tag));
            // Room for what the file can hold; a larger count must be refused.
            const uint32_t room = uint32_t(std::min<uint64_t>(count, file_size + 8));
            std::vector<uint64_t> values(room + 1);
            for (const uint16_t wanted : wanted_types) {
                try {
                    directory->get_value(uint16_t(tag), values.data(), room, wanted);
                } catch (const CJobArchiveSyntaxException&) {
                }
            }
            try {
                directory->get_string(uint16_t(tag));
            } catch (const CJobArchiveSyntaxException&) {
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MemoryFile file(data, size);
    if (file.path.empty())
        return 0;
    CJobArchiveSyntax archive;
    try {
        archive.open(file.path, true);
        read_every_value(archive, size);
    } catch (const CJobArchiveSyntaxException&) {
    }
    archive.close();
    // The file identification's question over the same bytes.
    opens_as_job_archive(file.path);
    return 0;
}

// Archive readers over arbitrary bytes: a memory block and the same bytes as
// a file, read as runs of every value kind and as a list of records, must end
// in an archive error without a crash, an overflow or a huge allocation.
#include "foundation/Archive.h"
#include "foundation/ArchiveValues.h"
#include "foundation/ListManager.h"
#include "foundation/MemArchive.h"
#include "foundation/osl_exception.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// A record of the kinds the server's records are made of.
struct FuzzItem {
    explicit FuzzItem(IHvArchive& archive) {
        archive >> flag >> number >> name >> big >> ratio >> size;
        if (number < 0)
            throw osl_runtime_error(L"damaged record");
    }
    bool flag = false;
    int32_t number = 0;
    std::wstring name;
    int64_t big = 0;
    double ratio = 0;
    ArchivePair size;
};

using Reading = std::function<void(IHvArchive&)>;

void strings_only(IHvArchive& archive) {
    std::wstring text;
    for (;;)
        archive >> text;
}

void every_kind(IHvArchive& archive) {
    for (;;)
        FuzzItem item(archive);
}

void as_list(IHvArchive& archive) {
    ListManager<FuzzItem> list;
    ListReadReport report;
    // A file is read on past its count, as the stored lists are.
    auto* file = dynamic_cast<Archive*>(&archive);
    std::function<bool()> more;
    if (file != nullptr)
        more = [file] { return !file->at_end(); };
    try {
        list.read(archive, report, more);
    } catch (...) {
        list.clear();
        throw;
    }
    list.clear();
}

const Reading readings[] = {strings_only, every_kind, as_list};

void read_until_refused(IHvArchive& archive, const Reading& reading) {
    try {
        reading(archive);
    } catch (const osl_exception&) {
    }
}

// The bytes as a file of their own, opened by name as the server opens its lists.
struct MemoryFile {
    explicit MemoryFile(const uint8_t* data, size_t size) : fd(memfd_create("archive", 0)) {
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX)
        return 0;
    const MemoryFile file(data, size);
    for (const Reading& reading : readings) {
        try {
            MemArchive::Block block(new uint8_t[size ? size : 1]);
            if (size)
                std::memcpy(block.get(), data, size);
            MemArchive memory(std::move(block), uint32_t(size));
            read_until_refused(memory, reading);
        } catch (const osl_runtime_error&) {
            // a block shorter than the byte-order word
        }
        if (!file.path.empty()) {
            Archive archive(file.path, true);
            read_until_refused(archive, reading);
        }
    }
    return 0;
}

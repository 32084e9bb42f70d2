/*
 * Forwards the memory interface to the varava functions and to POSIX calls. One stateless object
 * is shared by all callers; blocks from commit come straight from mmap and go back through
 * decommit.
 */
#include "rip/PSMemorySystem.h"

#include "varava.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

class RealPSMemorySystem final : public PSMemorySystem {
public:
    // The leading :: selects the library function; without it the call would find this method
    // itself and recurse.
    uint64_t varava_open() override { return ::varava_open(); }
    void varava_close() override { ::varava_close(); }
    void varava_ClearAll() override { ::varava_ClearAll(); }
    uint64_t varava_alloc(uint64_t size, int32_t kind) override {
        return ::varava_alloc(size, kind);
    }
    void varava_free(uint64_t handle) override { ::varava_free(handle); }
    void varava_MemHint(uint64_t handle, int32_t hint) override { ::varava_MemHint(handle, hint); }
    void* varava_GetBuffer(uint64_t handle) override { return ::varava_GetBuffer(handle); }
    void varava_ReleaseBuffer(uint64_t handle) override { ::varava_ReleaseBuffer(handle); }

    uint64_t physical_memory() override {
        const long pages = sysconf(_SC_PHYS_PAGES);
        // sysconf gives -1 when it cannot tell, which becomes 0 here instead of a huge unsigned
        // number.
        return pages > 0 ? static_cast<uint64_t>(pages) * page_size() : 0;
    }

    uint64_t page_size() override {
        const long size = sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<uint64_t>(size) : 4096;
    }

    void* commit(uint64_t size) override {
        void* block =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap reports failure as MAP_FAILED, which is not null.
        return block == MAP_FAILED ? nullptr : block;
    }

    void decommit(void* block, uint64_t size) override { munmap(block, size); }
};

} // namespace

std::shared_ptr<PSMemorySystem> real_ps_memory_system() {
    // Made at the first call, and only once even when threads race for it.
    static const auto system = std::make_shared<RealPSMemorySystem>();
    return system;
}

#pragma once
// The services the interpreter's memory is built on: the page-buffer memory
// manager (the eight varava entry points) and the kernel's memory facts and
// pages. The real system is real_ps_memory_system(); tests give their own to
// choose the memory sizes they need. Calls come from the thread that uses the
// StdPSMemory, one at a time.

#include <cstddef>
#include <cstdint>
#include <memory>

class PSMemorySystem {
public:
    virtual ~PSMemorySystem() = default;

    // The memory manager.
    virtual uint64_t varava_open() = 0;
    virtual void varava_close() = 0;
    virtual void varava_ClearAll() = 0;
    virtual uint64_t varava_alloc(uint64_t size, int32_t kind) = 0;
    virtual void varava_free(uint64_t handle) = 0;
    virtual void varava_MemHint(uint64_t handle, int32_t hint) = 0;
    virtual void* varava_GetBuffer(uint64_t handle) = 0;
    virtual void varava_ReleaseBuffer(uint64_t handle) = 0;

    // The kernel.
    virtual uint64_t physical_memory() = 0;
    virtual uint64_t page_size() = 0;
    // Read-write pages of size bytes (a multiple of page_size()), or null.
    virtual void* commit(uint64_t size) = 0;
    virtual void decommit(void* block, uint64_t size) = 0;
};

// The memory manager of engines/varava and the kernel's own services.
std::shared_ptr<PSMemorySystem> real_ps_memory_system();

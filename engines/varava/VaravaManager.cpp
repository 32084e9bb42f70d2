/*
 * Hands out anonymous memory mappings under numeric handles, kept in one map behind one lock.
 * Allocation works only between open and close; closing leaves existing blocks mapped until free,
 * clear_all or the destructor. Taking and releasing a buffer only moves a count, which free does
 * not consult, so callers must be done with an address first.
 */
#include "VaravaManager.h"

#include <sys/mman.h>

#include <fstream>
#include <string>

namespace varava {

uint64_t kernel_available_memory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    std::string unit;
    while (meminfo >> key >> kib) {
        // Eats the rest of the line, so the next read starts at a key. A value of 2048 kB gives
        // 2097152 bytes.
        std::getline(meminfo, unit);
        if (key == "MemAvailable:")
            return kib * 1024;
    }
    return 0;
}

Manager& Manager::instance() {
    static Manager manager;
    return manager;
}

Manager::~Manager() {
    for (const auto& entry : blocks_)
        unmap(entry.second);
}

void Manager::unmap(const Block& block) {
    munmap(block.address, block.size);
}

uint64_t Manager::open() {
    MemoryReader reader;
    {
        std::lock_guard guard(lock_);
        open_ = true;
        // Copied under the lock but called outside it, so a reader may call the manager without
        // deadlock.
        reader = reader_;
    }
    return reader ? reader() : kernel_available_memory();
}

void Manager::close() {
    std::lock_guard guard(lock_);
    open_ = false;
}

void Manager::clear_all() {
    std::lock_guard guard(lock_);
    for (const auto& entry : blocks_)
        unmap(entry.second);
    blocks_.clear();
}

uint64_t Manager::alloc(uint64_t size, int32_t kind) {
    if (size == 0 || kind != 1)
        return 0;
    std::lock_guard guard(lock_);
    if (!open_)
        return 0;
    // Pages are reserved lazily: a frame is touched as the interpreter renders it.
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (address == MAP_FAILED)
        return 0;
    // Numbers count up and are not handed out again after a free, so a stale handle finds no
    // block.
    const uint64_t handle = next_handle_++;
    blocks_[handle] = Block{address, size, 0};
    return handle;
}

void Manager::free(uint64_t handle) {
    std::lock_guard guard(lock_);
    const auto found = blocks_.find(handle);
    if (found == blocks_.end())
        return;
    unmap(found->second);
    blocks_.erase(found);
}

void Manager::hint(uint64_t handle, int32_t percent) {
    std::lock_guard guard(lock_);
    const auto found = blocks_.find(handle);
    // A hint of 99 does nothing; 100 asks the kernel to bring the whole block in early.
    if (found != blocks_.end() && percent >= 100)
        madvise(found->second.address, found->second.size, MADV_WILLNEED);
}

void* Manager::get_buffer(uint64_t handle) {
    std::lock_guard guard(lock_);
    const auto found = blocks_.find(handle);
    if (found == blocks_.end())
        return nullptr;
    ++found->second.taken;
    return found->second.address;
}

void Manager::release_buffer(uint64_t handle) {
    std::lock_guard guard(lock_);
    // Surplus releases stop at zero.
    const auto found = blocks_.find(handle);
    if (found != blocks_.end() && found->second.taken > 0)
        --found->second.taken;
}

void Manager::set_memory_reader(MemoryReader reader) {
    std::lock_guard guard(lock_);
    reader_ = std::move(reader);
}

size_t Manager::block_count() {
    std::lock_guard guard(lock_);
    return blocks_.size();
}

bool Manager::is_taken(uint64_t handle) {
    std::lock_guard guard(lock_);
    const auto found = blocks_.find(handle);
    return found != blocks_.end() && found->second.taken > 0;
}

} // namespace varava

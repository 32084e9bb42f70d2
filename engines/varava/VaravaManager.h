#pragma once
// The workings behind the varava entry points: one manager per process,
// guarded by its own mutex. The available-memory reader is injectable so
// that tests can state what the kernel offers.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace varava {

// MemAvailable of /proc/meminfo in bytes; 0 when it cannot be read.
uint64_t kernel_available_memory();

class Manager {
public:
    using MemoryReader = std::function<uint64_t()>;

    static Manager& instance();

    uint64_t open();
    void close();
    void clear_all();
    uint64_t alloc(uint64_t size, int32_t kind);
    void free(uint64_t handle);
    void hint(uint64_t handle, int32_t percent);
    void* get_buffer(uint64_t handle);
    void release_buffer(uint64_t handle);

    // For tests: the reader of available memory (kernel_available_memory
    // when empty), the number of blocks standing and whether a block's
    // buffer is taken.
    void set_memory_reader(MemoryReader reader);
    size_t block_count();
    bool is_taken(uint64_t handle);

private:
    struct Block {
        void* address = nullptr;
        uint64_t size = 0;
        int32_t taken = 0;
    };

    Manager() = default;
    ~Manager();
    static void unmap(const Block& block);

    std::mutex lock_;
    bool open_ = false;
    uint64_t next_handle_ = 1;
    std::map<uint64_t, Block> blocks_;
    MemoryReader reader_;
};

} // namespace varava

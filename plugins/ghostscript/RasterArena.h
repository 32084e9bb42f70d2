#pragma once
// The worker's page memory: blocks carved from the raster file that the
// plug-in maps too, so a rendered page crosses to it without a copy.
//
// Ghostscript frees and allocates its page bitmap whenever the page device
// changes. A freed block is kept as a spare and handed out again for a
// request of its size or down to half of it: its memory is already in
// place in both processes, where fresh memory would be faulted in page by
// page on both sides. The file only grows while blocks are live; when none
// is and no spare fits a request, its memory is given back and blocks start
// again from its beginning, so pages of other sizes do not pile up. The
// file never shrinks (the plug-in seals it so).
// One thread (the interpreter's).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace gs_worker {

class RasterArena {
public:
    explicit RasterArena(int file) : file_(file) {}
    RasterArena(const RasterArena&) = delete;
    RasterArena& operator=(const RasterArena&) = delete;

    // Null when the file cannot grow or be mapped.
    void* allocate(size_t size);
    void free(void* address);
    // Where in the file the byte at address lies; nothing outside every block.
    std::optional<uint64_t> offset_of(const void* address) const;

private:
    struct Block {
        void* address;
        size_t size;
        uint64_t offset;
    };
    static constexpr size_t most_spares = 2;

    void release(const Block& block);

    int file_;
    std::vector<Block> live_;
    std::vector<Block> spare_; // oldest first
    uint64_t next_offset_ = 0;
    uint64_t file_size_ = 0;
};

} // namespace gs_worker

#include "RasterArena.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace gs_worker {

void* RasterArena::allocate(size_t size) {
    // A spare of the same size, else the smallest that holds the request and
    // is not more than twice it: a job that sets a page size of its own on
    // every page takes turns between it and the host's, and both then draw
    // into one block whose memory is in place.
    auto fit = spare_.end();
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
        if (it->size >= size && it->size / 2 <= size &&
            (fit == spare_.end() || it->size < fit->size))
            fit = it;
    }
    if (fit != spare_.end()) {
        live_.push_back(*fit);
        spare_.erase(fit);
        return live_.back().address;
    }
    if (live_.empty()) {
        for (const Block& block : spare_)
            ::munmap(block.address, block.size);
        spare_.clear();
        next_offset_ = 0;
        // The file is sealed against shrinking: its memory goes, its size stays.
        if (file_size_ > 0 && ::fallocate(file_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0,
                                          off_t(file_size_)) != 0)
            return nullptr;
    }
    const uint64_t offset = next_offset_;
    const uint64_t end = offset + size;
    if (end > file_size_) {
        if (::ftruncate(file_, off_t(end)) != 0)
            return nullptr;
        file_size_ = end;
    }
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file_, off_t(offset));
    if (address == MAP_FAILED)
        return nullptr;
    live_.push_back({address, size, offset});
    const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
    next_offset_ = (end + page - 1) / page * page;
    return address;
}

void RasterArena::free(void* address) {
    const auto it = std::find_if(live_.begin(), live_.end(),
                                 [address](const Block& b) { return b.address == address; });
    if (it == live_.end())
        return;
    spare_.push_back(*it);
    live_.erase(it);
    if (spare_.size() > most_spares) {
        release(spare_.front());
        spare_.erase(spare_.begin());
    }
}

void RasterArena::release(const Block& block) {
    ::munmap(block.address, block.size);
    // The file keeps its size, so later blocks keep their offsets; only the
    // memory goes.
    ::fallocate(file_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(block.offset),
                off_t(block.size));
}

std::optional<uint64_t> RasterArena::offset_of(const void* address) const {
    const auto* at = static_cast<const unsigned char*>(address);
    for (const Block& block : live_) {
        const auto* start = static_cast<const unsigned char*>(block.address);
        if (at >= start && at < start + block.size)
            return block.offset + uint64_t(at - start);
    }
    return std::nullopt;
}

} // namespace gs_worker

#include "rip/StdPSMemory.h"

#include "core/CoreLog.h"
#include "foundation/HvObject.h"

#include <fmt/xchar.h>

#include <cstdlib>
#include <limits>

namespace {

constexpr uint64_t memory_manager_minimum = 1u << 20;
constexpr uint64_t reserved_for_system = 384ull << 20;
// The memory manager's block kind and the share of it the interpreter touches.
constexpr int32_t contiguous_block = 1;
constexpr int32_t whole_block_hint = 100;

uint64_t round_up(uint64_t value, uint64_t step) {
    return (value + step - 1) / step * step;
}

} // namespace

StdPSMemory::StdPSMemory(std::shared_ptr<PSMemorySystem> system) : system_(std::move(system)) {}

StdPSMemory::~StdPSMemory() {
    release_buffer();
}

void* StdPSMemory::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSMemory::interface_name))
        return static_cast<IHvPSMemory*>(this);
    return nullptr;
}

void* StdPSMemory::Allocate(int32_t size) {
    return size < 0 ? nullptr : std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
}

void StdPSMemory::Free(void* block) {
    std::free(block);
}

uint64_t StdPSMemory::limit_for_physical_memory(uint64_t physical_bytes) {
    // Three quarters of what is left once the system has its share; in 64
    // bits and never below 0, so that small and large machines both get a
    // sensible limit.
    const uint64_t three = 3 * physical_bytes;
    return three > reserved_for_system ? (three - reserved_for_system) / 4 : 0;
}

void StdPSMemory::size_from_system() {
    const uint64_t offered = system_->varava_open();
    memory_limit_ = offered > memory_manager_minimum
                        ? offered / 2
                        : limit_for_physical_memory(system_->physical_memory());
    band_area_size_ = band_area_size_in_use;
}

void StdPSMemory::release_buffer() {
    if (buffer_ == nullptr)
        return;
    if (from_memory_manager_) {
        system_->varava_ReleaseBuffer(memory_manager_handle_);
        system_->varava_free(memory_manager_handle_);
        system_->varava_ClearAll();
        system_->varava_close();
    } else {
        system_->decommit(buffer_, allocation_size_);
    }
    buffer_ = nullptr;
    frame_area_ = nullptr;
    from_memory_manager_ = false;
    memory_manager_handle_ = 0;
}

bool StdPSMemory::AllocateRasterBuffer(int32_t line_bytes, int32_t band_lines,
                                       uint32_t frame_bytes) {
    release_buffer();

    requested_frame_size_ = frame_bytes;
    frame_mode_ = frame_bytes < memory_limit_;
    uint64_t band_area = 0;
    if (frame_mode_) {
        const uint64_t line = line_bytes > 0 ? round_up(static_cast<uint64_t>(line_bytes), 16) : 0;
        band_area = static_cast<uint64_t>(band_lines > 0 ? band_lines : 0) * line;
        // The band area size is answered as an int: a larger one is served as bands.
        if (band_area > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            frame_mode_ = false;
    }
    if (frame_mode_) {
        allocation_size_ = frame_bytes + band_area;
        band_area_size_ = static_cast<uint32_t>(band_area);
        last_frame_band_area_ = static_cast<int64_t>(band_area);
    } else {
        allocation_size_ = band_area_size_;
        requested_frame_size_ = band_area_size_;
    }

    // Blocks of earlier requests go first.
    system_->varava_open();
    system_->varava_ClearAll();
    system_->varava_close();
    const uint64_t offered = system_->varava_open();
    if (offered > allocation_size_) {
        const uint64_t handle = system_->varava_alloc(allocation_size_, contiguous_block);
        if (handle != 0) {
            system_->varava_MemHint(handle, whole_block_hint);
            buffer_ = static_cast<uint8_t*>(system_->varava_GetBuffer(handle));
            if (buffer_ != nullptr) {
                memory_manager_handle_ = handle;
                from_memory_manager_ = true;
            } else {
                system_->varava_free(handle);
            }
        }
    } else {
        system_->varava_close();
    }

    if (buffer_ == nullptr) {
        allocation_size_ = round_up(allocation_size_, system_->page_size());
        buffer_ = static_cast<uint8_t*>(system_->commit(allocation_size_));
    }

    if (buffer_ == nullptr) {
        // A frame answer without memory behind it would have the interpreter
        // render into nothing: the request fails, and the processor sees it.
        log_error_line(fmt::format(L"The interpreter's raster buffer of {} bytes could not be had.",
                                   allocation_size_));
        frame_mode_ = false;
        allocation_size_ = 0;
        raster_buffer_failed_ = true;
        return false;
    }
    raster_buffer_failed_ = false;
    frame_area_ = frame_mode_ ? buffer_ + band_area : nullptr;
    return frame_mode_;
}

int32_t StdPSMemory::GetBandAreaSize(int32_t, int32_t, int32_t, int32_t) {
    return raster_buffer_failed_ ? 0 : static_cast<int32_t>(band_area_size_);
}

int32_t StdPSMemory::Reserved1(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 0;
}

void* StdPSMemory::GetRasterBuffer(int32_t) {
    return buffer_;
}

void StdPSMemory::Reserved2() {}

#pragma once
// The interpreter's memory: plain blocks, and the raster buffer that the
// interpreter renders into, one contiguous block that begins with the band
// area and, when the whole page fits, goes on with the whole-page frame area.
//
// The interpreter calls it on the processor's stage thread (and during its
// own start-up on the user-interface thread), one call at a time. The frame
// area and its busy flag are also read by the RIP pipeline and the scheduler:
// the busy flag is atomic; the frame area pointer changes only inside
// AllocateRasterBuffer, which runs while no pipeline holds the buffer.
// Created as HvObject<StdPSMemory>.

#include "core/contract/IHvPSMemory.h"
#include "rip/PSMemorySystem.h"

#include <atomic>
#include <cstdint>
#include <memory>

class StdPSMemory : public IHvPSMemory {
public:
    static constexpr uint32_t initial_band_area_size = 8u << 20;
    static constexpr uint32_t band_area_size_in_use = 16u << 20;

    explicit StdPSMemory(std::shared_ptr<PSMemorySystem> system);
    virtual ~StdPSMemory();

    StdPSMemory(const StdPSMemory&) = delete;
    StdPSMemory& operator=(const StdPSMemory&) = delete;

    void* find_interface(const char* const& name);

    void* Allocate(int32_t size) override;
    void Free(void* block) override;
    bool AllocateRasterBuffer(int32_t line_bytes, int32_t band_lines,
                              uint32_t frame_bytes) override;
    int32_t GetBandAreaSize(int32_t, int32_t, int32_t, int32_t) override;
    int32_t Reserved1(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override;
    void* GetRasterBuffer(int32_t) override;
    void Reserved2() override;

    // The sizing at environment creation: the memory limit from the memory
    // manager's free memory, else from the physical memory; the band area
    // becomes 16 MiB.
    void size_from_system();
    // The limit for a physical memory of that many bytes when the memory
    // manager has none to offer.
    static uint64_t limit_for_physical_memory(uint64_t physical_bytes);

    uint64_t get_memory_limit() const { return memory_limit_; }
    uint32_t get_band_area_size() const { return band_area_size_; }
    uint64_t get_requested_frame_size() const { return requested_frame_size_; }
    uint64_t get_allocation_size() const { return allocation_size_; }
    // Whether the last raster-buffer request is served as a whole-page frame.
    bool is_frame_mode() const { return frame_mode_; }
    bool is_from_memory_manager() const { return from_memory_manager_; }
    // The start of the whole-page frame area; null when not in frame mode or
    // when no buffer could be had.
    uint8_t* get_frame_area() const { return frame_area_; }
    // The start of the whole buffer (the band area); null when none could be had.
    uint8_t* get_buffer() const { return buffer_; }
    // The last raster-buffer request got no memory: the job cannot be
    // rendered, and the band area is answered as 0 until a request succeeds.
    bool has_raster_buffer_failed() const { return raster_buffer_failed_; }

    // Raised by the pipeline that takes the frame area and cleared when it is
    // done with it; the scheduler starts no RIP pipeline while it is set.
    bool is_frame_area_busy() const { return frame_area_busy_.load(); }
    void set_frame_area_busy(bool busy) { frame_area_busy_.store(busy); }

private:
    void release_buffer();

    std::shared_ptr<PSMemorySystem> system_;
    uint64_t memory_limit_ = 0;
    uint32_t band_area_size_ = initial_band_area_size;
    uint64_t requested_frame_size_ = 0;
    bool frame_mode_ = false;
    bool from_memory_manager_ = false;
    uint64_t memory_manager_handle_ = 0;
    int64_t last_frame_band_area_ = 0;
    uint8_t* frame_area_ = nullptr;
    uint8_t* buffer_ = nullptr;
    uint64_t allocation_size_ = 0;
    bool raster_buffer_failed_ = false;
    std::atomic<bool> frame_area_busy_{false};
};

#pragma once
// The device-link slot: one process-wide flag that lets only one job at a
// time into state 6, in which its device link is computed, and that a link
// creation holds while it runs.
//
// The flag holds who took it: 0 while it is free, else the id of the job in
// state 6, or link_creation_holder for a link creation of a raster stage that
// found it free. Whoever takes it names itself, and a release frees it only
// for the holder it names, so nobody frees a slot that another job took in
// the meantime. Both steps are single compare-and-exchanges: releasing a held
// job on the user-interface thread, the Scheduler's tickle, the device-link
// stage and the raster stages may race for it.
//
// Who takes it: Job::release and the Scheduler's tickle pass (a job entering
// state 6, by its id), VEKLinker::create_link (only when it is free).
// Who frees it: the device-link stage when its engine call returns or when it
// ends without one; Job::set_state when the job leaves state 6 (a job
// cancelled or deleted before its stage ran); VEKLinker::create_link for what
// it took itself.

#include <atomic>
#include <cstdint>

// 0 while free; else the holder.
extern std::atomic<int32_t> rip_busy_flag;

// The holder a link creation names when it takes the free slot.
inline constexpr int32_t link_creation_holder = -1;

// Takes the slot for holder (a job id, or link_creation_holder) when it is
// free; false when anybody holds it, or for holder 0, which names nobody.
inline bool take_device_link_slot(int32_t holder) {
    int32_t expected = 0;
    return holder != 0 &&
           rip_busy_flag.compare_exchange_strong(expected, holder, std::memory_order_acq_rel);
}

// Frees the slot when holder holds it; false, and nothing changes, otherwise.
inline bool release_device_link_slot(int32_t holder) {
    int32_t expected = holder;
    return holder != 0 &&
           rip_busy_flag.compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
}

// Whether anybody holds the slot.
inline bool device_link_slot_taken() {
    return rip_busy_flag.load(std::memory_order_acquire) != 0;
}

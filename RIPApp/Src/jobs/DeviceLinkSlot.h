#pragma once
// The device-link slot: one process-wide flag that lets only one job at a
// time into job_state::computing_link, in which its device link is computed. Releasing a held
// job takes it on the user-interface thread; the engine takes it on the
// Scheduler's thread and clears it when the computation ends. Two threads may
// race for it, so it is only ever taken with compare-and-exchange.

#include <atomic>

// True while one job holds the slot.
extern std::atomic<bool> rip_busy_flag;

// Takes the slot when it is free; false when another job holds it.
inline bool take_device_link_slot() {
    bool expected = false;
    return rip_busy_flag.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
}

// Frees the slot; called by whoever computed the device link.
inline void free_device_link_slot() { rip_busy_flag.store(false, std::memory_order_release); }

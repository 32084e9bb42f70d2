#pragma once
// VEKLinker: the front through which every user reaches the colour engine.
// Each user (the device-link stage, the raster stages that convert through a
// link) owns one VEKLinker and one engine instance of its own, and sets the
// instance as the linker's implementation right after making it; the linker
// does not own it.
//
// Locks and flags, all process-wide:
//   vek_link_lock       every link creation, one at a time
//   vek_transform_lock  every pixel conversion, 8 and 16 bits, one at a time
// No operation takes both, so one job's pixels may be converted while
// another job's link is made.
//   vek_progress_stage  the stage that receives the progress of the link
//                       creation under way; set and cleared only inside one,
//                       under vek_link_lock
//   vek_cancel_flag     the stop flag of the device-link pipeline whose link
//                       is being made, set under vek_link_lock by the
//                       creation it belongs to; the engine's callback answers
//                       "stop" to that creation's progress once for a set
//                       flag, then forgets the flag. A conversion running
//                       meanwhile (another job's) is never stopped by it.
// A link creation also takes the device-link slot (DeviceLinkSlot.h) while
// it runs, when the slot is free; it frees only what it took.

#include "colour/VEKLinkerImp.h"
#include "colour/engine/VEKEngineApi.h"
#include "foundation/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class StdPoG;

extern CriticalSection vek_link_lock;
extern CriticalSection vek_transform_lock;
extern std::atomic<StdPoG*> vek_progress_stage;
extern std::atomic<const std::atomic<bool>*> vek_cancel_flag;

// The callback handed to the engine with every call: for link-creation
// progress (tag 111), 0 (stop) once for a set cancel flag, and the progress
// goes to vek_progress_stage as (done, total); 1 (go on) in every other
// case. Any thread.
int vek_progress_callback(int total, int done, int tag);

class VEKLinker {
public:
    // Thrown by value.
    enum Error { no_implementation = 1 };

    VEKLinker() = default;
    virtual ~VEKLinker() = default;
    VEKLinker(const VEKLinker&) = delete;
    VEKLinker& operator=(const VEKLinker&) = delete;

    // A link for the profiles under vek_link_lock. Intents 1, 2 and 3 reach
    // the engine as they are, every other as 0. A stop flag, once the lock is
    // held, becomes vek_cancel_flag, so that the engine stops when it is set.
    // Answers the engine's result: 0 when the link was made. Error 1, before
    // any lock, without an implementation.
    int32_t create_link(std::vector<std::wstring> profiles, int32_t intent, StdPoG* progress_stage,
                        const std::atomic<bool>* stop_flag = nullptr);
    // Pixels through the current link under vek_transform_lock; source and
    // destination may be the same buffer. Error 1 without an implementation.
    bool transform_colors_8(const uint8_t* source, uint8_t* destination, int32_t count,
                            int32_t input_channels, int32_t output_channels);
    bool transform_colors_16(const uint16_t* source, uint16_t* destination, int32_t count,
                             int32_t input_channels, int32_t output_channels);

    // The bound engine instance; not owned.
    VEKLinkerImp* implementation = nullptr;

private:
    VEKLinkerImp& bound() const;
};

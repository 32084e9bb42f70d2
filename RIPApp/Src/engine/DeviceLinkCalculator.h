#pragma once
// DeviceLinkCalculator: the one stage of a device-link pipeline. On its
// thread it loads the colour engine and has it compute the link of the job's
// profile chain, which the engine keeps in its link cache for the RIP's own
// link creation of the same chain. The engine's progress becomes the
// stage's progress, and a stop of the pipeline (on_stop, which the pipeline
// calls before it stops its stages) stops the engine.
//
// The device-link slot. The job came into computing_link holding the slot
// (colour/DeviceLinkSlot.h); the stage takes it over with
// hold_device_link_slot and frees it as soon as the engine's link creation
// returns, whatever it answered, so the next job may enter computing_link
// while this job goes on. When the stage never reaches the engine (it
// cannot be loaded, the link creation throws, the stage is never started)
// it frees the slot all the same, at the end of its body or at the latest
// in its destructor.
//
// Created as HvObject<DeviceLinkCalculator> by the pipeline, set up on the
// pipeline's thread before it starts; the body runs on the stage's thread.

#include "foundation/StdPoG.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VEKLinker;
class VEKLinkerImp;

class DeviceLinkCalculator : public StdPoG {
public:
    DeviceLinkCalculator();

    // Raises osl_logic_error "DeviceLinkCalculator initialized with no
    // profiles" for an empty chain.
    void set_profiles(std::vector<std::wstring> profiles, int32_t intent);
    // The job whose device-link slot the stage now holds and frees.
    void hold_device_link_slot(int32_t job_id);

    // Fails with catalogue text 185 when the engine cannot be loaded or the
    // link creation throws; a link the engine does not make is no failure
    // here (the RIP meets it when it asks for the link itself).
    void process() override;
    // Any thread: the engine is told to stop at its next progress report.
    void on_stop() override { stopping_.store(true); }

protected:
    // Unloads the engine and frees a slot still held.
    ~DeviceLinkCalculator() override;

private:
    void free_slot();

    std::vector<std::wstring> profiles_;
    int32_t intent_ = 0;
    std::unique_ptr<VEKLinker> linker_;
    std::unique_ptr<VEKLinkerImp> engine_;
    std::atomic<bool> stopping_{false};
    // The job id the slot is held for; 0 when the stage holds none.
    std::atomic<int32_t> slot_holder_{0};
};

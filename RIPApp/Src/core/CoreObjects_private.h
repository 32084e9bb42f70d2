#pragma once
// The core's process-wide objects as start-up and shut-down hold them.
// Nothing outside the core includes this header.

#include "core/CoreObjects.h"
#include "foundation/CountedLink.h"

#include <atomic>

class IHvPostScriptRIP;
class SystemLog;

struct CoreState {
    // Owned here; made known to the core's services with set_system_log.
    std::atomic<SystemLog*> system_log{nullptr};
    std::atomic<ICoreJobLog*> job_log{nullptr};
    std::atomic<ICoreList*> job_list{nullptr};
    std::atomic<ICoreInputList*> input_list{nullptr};
    // How every thread but the owner's reaches input_list (use_input_list).
    CountedLink<ICoreInputList> input_list_link;
    std::atomic<ICorePrinterList*> printer_list{nullptr};
    std::atomic<ICoreScheduler*> scheduler{nullptr}; // the creator's reference
    Thread::StartResult scheduler_thread;
    std::atomic<IHvPostScriptRIP*> interpreter{nullptr}; // one reference
    std::atomic<RIPType*> postscript_type{nullptr};
    std::atomic<RIPType*> hvf_type{nullptr};
    std::atomic<int32_t> pipeline_queue_capacity{50};
    std::atomic<bool> ripping_switch{true};
    // Set by the start-up: neither the printer list nor the input list had a
    // file yet, so nothing of the program folder was set up before.
    bool found_no_lists = false;
};

CoreState& core_state();

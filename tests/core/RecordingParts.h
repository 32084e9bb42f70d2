#pragma once
// Core parts for start-up tests that record every call in order and can be
// told to fail: lists with a chosen largest id, a Scheduler whose thread can
// be kept from stopping, input-method types with features.

#include "core/CoreParts.h"
#include "foundation/HvObject.h"
#include "foundation/IMessageDest.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class RecordingParts {
public:
    RecordingParts();
    // Puts these parts in as the process's; the destructor puts the
    // stand-ins back.
    ~RecordingParts();

    // The calls in order, as "part.operation".
    std::vector<std::string> calls;

    // Settings of the next start-up.
    int32_t job_list_largest_id = 0;
    int32_t input_list_largest_id = 0;
    int32_t printer_list_largest_id = 0;
    bool ps_environment_created = true;
    bool ps_environment_attached = true;
    bool scheduler_stops = true;
    bool has_postscript_type = false;
    // Input-method type names and their answers to feature 4.
    std::vector<std::pair<std::wstring, int32_t>> input_method_types;

    // Listeners the lists and logs hold now.
    int listeners = 0;

    // Run by the input list: job_stopped on the caller's thread (the call
    // itself is not recorded, since it may come from another thread), clear
    // and the destructor on the thread that shuts down.
    std::function<void(int32_t job_id)> on_job_stopped;
    std::function<void()> on_input_list_clear;
    std::function<void()> on_input_list_delete;

    CoreParts parts();
};

} // namespace test_support

/*
 * Checks a plug-in's start request, copies it into a ChildSpec and lets the platform start the
 * program. The helper calls pass counts on to the platform's shared budget.
 */
#include "core/HvProcessServices.h"

#include "platform/ChildProcess.h"
#include "platform/HelperBudget.h"

#include <cerrno>

int32_t HvProcessServices::StartProgram(const HvProgramStart* start, int32_t* error) {
    int32_t ignored = 0;
    // Later code can set the reason without checking whether the caller wanted it.
    int32_t& reason = error != nullptr ? *error : ignored;
    if (start == nullptr || start->argument_count <= 0 || start->arguments == nullptr ||
        start->descriptor_count < 0 ||
        (start->descriptor_count > 0 && start->descriptors == nullptr)) {
        reason = EINVAL;
        return -1;
    }
    platform::ChildSpec spec;
    for (int32_t i = 0; i < start->argument_count; ++i) {
        if (start->arguments[i] == nullptr) {
            reason = EINVAL;
            return -1;
        }
        spec.arguments.emplace_back(start->arguments[i]);
    }
    if (start->working_folder != nullptr)
        spec.working_folder = start->working_folder;
    // Descriptors come in pairs, so a count of 2 reads four numbers, indexes 0 to 3.
    for (int32_t i = 0; i < start->descriptor_count; ++i)
        spec.descriptors.emplace_back(start->descriptors[2 * i], start->descriptors[2 * i + 1]);
    spec.ends_with_server = start->ends_with_server;
    const pid_t pid = platform::start_child(spec);
    // errno is read straight after the start, before another call can change it.
    reason = pid < 0 ? errno : 0;
    return pid;
}

int32_t HvProcessServices::TakeHelpers(int32_t wanted) {
    // The sign is tested before the cast, which would turn -1 into a huge count.
    return wanted > 0 ? int32_t(platform::take_helpers(unsigned(wanted))) : 0;
}

void HvProcessServices::ReturnHelpers(int32_t count) {
    if (count > 0)
        platform::return_helpers(unsigned(count));
}

/*
 * Gives access to the one CoreState, built on first use, whose atomic members start-up and
 * shut-down fill and empty. Most accessors hand out the stored pointer or value, but the input
 * list is reached only by a call through its link.
 */
#include "core/CoreObjects.h"

#include "core/CoreObjects_private.h"

CoreState& core_state() {
    static CoreState state;
    return state;
}

ICoreJobLog* get_job_log() {
    return core_state().job_log;
}
ICoreList* get_job_list() {
    return core_state().job_list;
}
bool use_input_list(const std::function<void(ICoreInputList&)>& use) {
    return core_state().input_list_link.use(use);
}
RIPType* get_postscript_type() {
    return core_state().postscript_type;
}
RIPType* get_hvf_type() {
    return core_state().hvf_type;
}
IHvPostScriptRIP* get_postscript_rip() {
    return core_state().interpreter;
}

ICorePrinterList* get_printer_list(bool report) {
    // The pointer is read once, so the value tested for null is also the one returned.
    ICorePrinterList* list = core_state().printer_list;
    if (list == nullptr && report)
        log_missing_list(L"Printer List");
    return list;
}

int32_t get_pipeline_queue_capacity() {
    return core_state().pipeline_queue_capacity;
}
bool get_ripping_switch() {
    return core_state().ripping_switch;
}
void set_ripping_switch(bool on) {
    core_state().ripping_switch = on;
}

/*
 * Wraps each stage message with its job id and passes it to the scheduler.
 */
#include "engine/PipelineReport.h"

#include "foundation/HvObject.h"

void PipelineReportDest::put(Message* message) {
    if (message == nullptr)
        return;
    // The report owns the message from here, so deleting it below frees both.
    auto* report = new PipelineReportMessage(job_id_, message);
    if (scheduler_)
        scheduler_->put(report);
    else
        delete report;
}

void* PipelineReportDest::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IMessageDest::interface_name))
        return static_cast<IMessageDest*>(this);
    return nullptr;
}

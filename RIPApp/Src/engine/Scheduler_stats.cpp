// The progress of the running pipelines, for the user interface's job status
// and for the statistics file.
#include "engine/Scheduler.h"

#include "core/PrinterListAccess.h"
#include "engine/IRIPPipeLine.h"
#include "foundation/SchedulerMessages.h"

#include <array>

namespace {

// What a printer plug-in's status text may hold.
constexpr int32_t printer_status_capacity = 256;

} // namespace

void Scheduler::handle_get_scheduler_job_stats_message(GetSchedulerJobStatsMessage& request) {
    auto* answer = new SchedulerJobStatsMessage();
    collect_job_stats(*answer);
    request.reply(answer);
}

void Scheduler::collect_job_stats(SchedulerJobStatsMessage& message) {
    for (PipelineMap* map : {&processing_pipelines_, &spool_pipelines_}) {
        for (auto& [id, pipeline] : *map) {
            SchedulerJobStatsEntry entry;
            if (auto rip = pipeline.query<IRIPPipeLine>())
                rip->get_status(entry);
            message.entries().push_back(std::move(entry));
        }
    }
    // Idle printers are asked for their status as well, so that their
    // plug-ins keep it current; the answers are not reported.
    IPrinterListAccess* printers = get_printer_list_access(true);
    if (printers == nullptr)
        return;
    for (const int32_t id : printers->get_printer_ids()) {
        if (printers->get_printer_job_id(id) != 0)
            continue;
        if (InterfacePtr<IHvPrinter> printer = printers->get_printer_instance(id)) {
            std::array<wchar_t, printer_status_capacity> text{};
            (void)printer->GetStatus(text.data(), printer_status_capacity);
        }
    }
}

/*
 * Turns the name of a missing font into a job warning posted to the scheduler, and gives the base
 * class its startup file name.
 */
#include "rip/RipPSCommand.h"

#include "core/SchedulerLink.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"

namespace {

constexpr uint32_t missing_font_text = 869;
constexpr const char* startup_file = "stdcmd.ps";
// A warning that no plug-in or stage sent.
constexpr int32_t host_origin = -1;

} // namespace

RipPSCommand::RipPSCommand() : StdPSCommand(startup_file) {}

std::string RipPSCommand::MissingFont(const std::string& font_name) {
    // The id is read at the call; before the first set_job_id the warning carries 0.
    auto* warning = new AddJobWarningMessage(format_text1(missing_font_text, widen(font_name)),
                                             job_id_.load(), host_origin);
    warning->set_pass_through(true);
    post_to_scheduler(warning);
    return {};
}

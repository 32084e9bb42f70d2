/*
 * Passes what core_parts() gives to six installers in turn; keep the order, since a later one may
 * build on what an earlier one put in place.
 */
#include "ServerParts.h"

#include "core/CoreParts.h"
#include "engine/Scheduler.h"
#include "hvf/BuiltinInputTypes.h"
#include "jobinput/FileToPSType.h"
#include "jobinput/JobInputParts.h"
#include "printers/PrinterParts.h"
#include "rip/PSEnvironmentParts.h"

void install_server_parts() {
    install_converter_parts(core_parts());
    install_engine_parts(core_parts());
    install_job_input_parts(core_parts());
    install_builtin_input_types(core_parts());
    install_printer_parts(core_parts());
    install_ps_environment_parts(core_parts());
}

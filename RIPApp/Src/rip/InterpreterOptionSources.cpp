/*
 * Rebuilds each list from nothing on every call, taking the control scales from the free function
 * of the same name and the RGB names from the command object.
 */
#include "rip/InterpreterOptionSources.h"

#include "core/CoreLog.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"
#include "rip/StdPSCommand.h"
#include "rip/marks/ControlScaleLists.h"

void InterpreterOptionSources::list_control_scales(int32_t colour_type,
                                                   std::vector<std::wstring>& names) {
    names.clear();
    try {
        ::list_control_scales(names, colour_type);
    } catch (const osl_exception& e) {
        // The list may be partly filled when the exception arrives, so it is emptied again.
        names.clear();
        log_error_line(e.what());
    }
}

void InterpreterOptionSources::list_rgb_spaces(std::vector<std::wstring>& names) {
    names.clear();
    std::vector<std::string> defined;
    command_.get_rgb_space_names(defined);
    for (const std::string& name : defined)
        names.push_back(widen(name));
}

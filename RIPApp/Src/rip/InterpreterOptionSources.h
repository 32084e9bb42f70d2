#pragma once
// The option model's choices once the interpreter's environment stands: the
// colour library's lists, with the control scales of the control-scale
// folders and the RGB colour spaces the interpreter defined through its
// command object. The environment makes them known while it is the one in
// g_ps_environment.

#include "jobs/CatalogueOptionSources.h"

class StdPSCommand;

class InterpreterOptionSources final : public CatalogueOptionSources {
public:
    explicit InterpreterOptionSources(const StdPSCommand& command) : command_(command) {}

    // A folder that cannot be read lists no scales; its error is logged.
    void list_control_scales(int32_t colour_type, std::vector<std::wstring>& names) override;
    void list_rgb_spaces(std::vector<std::wstring>& names) override;

private:
    const StdPSCommand& command_;
};

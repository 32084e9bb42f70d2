/*
 * Fills four hooks of CoreParts, so the core can make, attach and end the environment without
 * including its classes.
 */
#include "rip/PSEnvironmentParts.h"

#include "core/CoreParts.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "rip/ATObject.h"
#include "rip/PSEnvironment.h"

void install_ps_environment_parts(CoreParts& parts) {
    parts.create_ps_environment = [] { return create_ps_environment(); };
    parts.attach_ps_environment = [](InterfacePtr<IHvPostScriptRIP> interpreter) {
        // Without an environment, attaching answers false.
        return g_ps_environment != nullptr && g_ps_environment->attach(std::move(interpreter));
    };
    parts.destroy_ps_environment = [] { destroy_ps_environment(); };
    parts.end_ps_downloads = [] { ATObject::end_all(); };
}

/*
 * Decides whether the installer may open its window, going from the registry to the program file,
 * its lock, its version and lastly its press model. Each check relies on the one before, and the
 * first that fails ends the run with a default result, whose open_window is false. The result
 * carries the install folder and model only when all the checks pass.
 */
#include "StartupChecks.h"

#include "InstallerStrings.h"
#include "RegKey.h"

#include <optional>

namespace mendrel {
namespace {

// The press models by the PPD their printer plug-in ships, in the order they
// are looked for. Both PPDs lie in every server build's "Plugins" folder
// here, so the model the program's version block names picks between them.
struct ModelPPD {
    int build;
    const char* model;
    const char* ppd;
};
constexpr ModelPPD model_ppds[] = {
    {redorudar_12_build, "RedoRudar12", "/Plugins/RedoRudar12.ppd"},
    {dud_11x0_build, "DUD11x0", "/Plugins/DUD11x0.ppd"},
};

std::optional<std::string> installed_program(const InstallerServices& services) {
    RegKey key(services.registry);
    std::string path;
    // The order counts: the value can be read only from an opened key, and path is filled only
    // once that read succeeds.
    if (!key.open(platform::HKEY_LOCAL_MACHINE, server_key) || !key.read_string(path_value, path) ||
        !services.files.is_file(path))
        return std::nullopt;
    return path;
}

int find_press_model(const InstallerServices& services, const std::string& folder,
                     const std::string& built_for) {
    for (const ModelPPD& candidate : model_ppds) {
        // An empty built_for rules out no candidate, so the first PPD found in table order wins;
        // with both present that is RedoRudar12.
        if (!built_for.empty() && built_for != candidate.model)
            continue;
        if (services.files.exists(folder + candidate.ppd))
            return candidate.build;
    }
    return no_model;
}

} // namespace

std::string folder_of(const std::string& path) {
    const size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? path : path.substr(0, last);
}

StartupResult run_startup_checks(const InstallerServices& services) {
    const auto refuse = [&](int id) {
        services.messages.show(installer_string(id), installer_string(ids_app_title));
        return StartupResult{};
    };

    const std::optional<std::string> program = installed_program(services);
    if (!program)
        return refuse(ids_not_installed);
    if (!services.lock.can_open_exclusively(*program))
        return refuse(ids_close_server);
    const std::optional<ProgramVersion> version = services.versions.read(*program);
    if (!version || version->parts[0] != 3 || version->parts[1] != 1)
        return refuse(ids_not_installed);

    // For 3.1.1 the box is shown and the checks go on, so the same fix can be installed again; for
    // 3.1.2 the box is shown and the run ends.
    const bool fix_present = version->parts[2] >= 1;
    if (fix_present) {
        services.messages.show(installer_string(ids_already_present),
                               installer_string(ids_app_title));
        if (version->parts[2] > 1)
            return {};
    }

    StartupResult result;
    result.install_folder = folder_of(*program);
    result.press_model = find_press_model(services, result.install_folder, version->press_model);
    // With the fix present a box has already been shown, so the run ends without a second one.
    if (result.press_model == no_model)
        return fix_present ? StartupResult{} : refuse(ids_not_installed);
    result.open_window = true;
    return result;
}

} // namespace mendrel

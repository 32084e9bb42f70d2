/*
 * Finds the built test plug-ins in the directory the build passes in as a macro and copies them to
 * where a test wants them, the interpreter helper being the general install with a fixed folder
 * and name.
 */
#include "support/plugins/TestPlugins.h"

#include "foundation/TextCatalogue.h"

#include <cstdlib>

namespace test_support {

std::filesystem::path test_plugin_folder() {
    return VARONYX_TEST_PLUGIN_DIR;
}

std::filesystem::path install_test_plugin(const std::filesystem::path& folder,
                                          const std::string& plugin, const std::string& file_name) {
    // Makes missing parent folders too and accepts a folder that already exists; copy_file would
    // fail without the folder.
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / (file_name.empty() ? plugin + ".hvp" : file_name);
    // Overwriting lets a test install into the same folder twice; a missing source file throws.
    std::filesystem::copy_file(test_plugin_folder() / (plugin + ".hvp"), target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

std::filesystem::path install_scripted_interpreter(const std::filesystem::path& program_folder) {
    return install_test_plugin(program_folder / "Plugins", "scripted_interpreter",
                               "ScriptedInterpreter.hvp");
}

} // namespace test_support

#pragma once
// The interpreter plug-in and its worker installed into a test's program
// folder with the start-up file, loaded through the real loader; unloaded
// when the object goes. Shut the interpreter down before it goes.

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/contract/HvPluginContract.h"
#include "support/ProgramFolder.h"
#include "support/plugins/TestPlugins.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace interpreter_test {

class InstalledInterpreter {
public:
    InstalledInterpreter() {
        namespace fs = std::filesystem;
        EXPECT_TRUE(test_support::open_english_catalogue());
        fs::create_directories(program / "Plugins");
        fs::create_directories(program / "psfs");
        for (const char* file : {"PostScript.hvp", "PostScriptWorker"})
            fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / file, program / "Plugins" / file);
        fs::copy_file(fs::path(VARONYX_PROGRAM_DIR) / "stdcmd.ps", program / "stdcmd.ps");
        std::vector<std::wstring> errors;
        EXPECT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(),
                                                           L"ENGLISH", errors));
        std::vector<HvRegistration> found;
        PluginRegistry::instance().find_type(HvPostScriptRIPTypeName, found);
        EXPECT_EQ(found.size(), 1u);
        if (!found.empty())
            rip = create_plugin_object<IHvPostScriptRIP>(found.front());
    }
    ~InstalledInterpreter() {
        if (rip)
            rip->Shutdown();
        rip = nullptr;
        PluginRegistry::instance().unload_all();
    }
    InstalledInterpreter(const InstalledInterpreter&) = delete;
    InstalledInterpreter& operator=(const InstalledInterpreter&) = delete;

    test_support::ScopedProgramFolder program;
    InterfacePtr<IHvPostScriptRIP> rip;
};

} // namespace interpreter_test

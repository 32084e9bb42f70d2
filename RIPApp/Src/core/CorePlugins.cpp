// Start-up's and shut-down's use of the plug-in loader and of the
// interpreter plug-in object.
#include "core/CorePlugins_private.h"

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

namespace {

constexpr const char* interpreter_type_name = "PostScriptRIPType";

} // namespace

bool load_plugin_folder(const std::wstring& language, std::vector<std::wstring>& errors) {
    return PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(), language,
                                                  errors);
}

IHvPostScriptRIP* create_interpreter_object() {
    // The first match is taken, so the order in which find_type fills this vector decides which
    // interpreter is used. The reserve of 10 only spares reallocations and sets no limit.
    std::vector<HvRegistration> found;
    found.reserve(10);
    PluginRegistry::instance().find_type(interpreter_type_name, found);
    if (found.empty())
        throw osl_runtime_error(get_text(196));
    // An object without the interpreter's interface is no interpreter object.
    InterfacePtr<IHvPostScriptRIP> interpreter =
        create_plugin_object<IHvPostScriptRIP>(found.front());
    if (!interpreter)
        throw osl_runtime_error(get_text(197));
    // The local InterfacePtr gives up its reference on return, so the AddRef gives the caller one
    // of its own, to be ended by release_interpreter or shut_down_interpreter.
    IHvPostScriptRIP* kept = interpreter.get();
    kept->AddRef();
    return kept;
}

void run_interpreter_query(IHvPostScriptRIP* interpreter, const char* text, int32_t length) {
    interpreter->Execute(text, length);
    interpreter->EndJob();
}

void shut_down_interpreter(IHvPostScriptRIP* interpreter) {
    // With false the pointer takes over the caller's reference without adding one. It is released
    // when held goes out of scope, after Shutdown and also if Shutdown throws, so the caller must
    // not use the object afterwards.
    InterfacePtr<IHvPostScriptRIP> held(interpreter, false);
    interpreter->Shutdown();
}

void release_interpreter(IHvPostScriptRIP* interpreter) {
    if (interpreter != nullptr)
        interpreter->Release();
}

void unload_plugin_libraries() {
    PluginRegistry::instance().unload_all();
}

// The PostScript interpreter plug-in: one "PostScriptRIPType" registration
// whose object is the interpreter over Ghostscript. Its worker program lies
// beside the plug-in in the "Plugins" folder.

#include "GhostscriptRIP.h"

#include "PluginKit.h"

#include <dlfcn.h>
#include <filesystem>

namespace {

constexpr int32_t interpreter_type = 1;
std::string program_folder;
// The host's services, for the system log; null when it offers none.
IHvSysServices* services = nullptr;

std::string worker_program() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&HvCreateObject), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return (std::filesystem::path(info.dli_fname).parent_path() / "PostScriptWorker").string();
}

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t* error_text, int32_t capacity) {
    IHvRegister* reg = plugin_kit::host_register(host, error_text, capacity);
    if (reg == nullptr)
        return false;
    program_folder = plugin_kit::to_utf8(plugin_kit::program_folder(host));
    services = plugin_kit::ask_host<IHvSysServices>(host, "IHvSysServices");
    // The worker is started through the host.
    plugin_kit::attach_host_services(host);
    reg->Register(interpreter_type, HvPostScriptRIPTypeName);
    reg->Release();
    return true;
}

IHvUnknown* HvCreateObject(HvRegistration* registration) {
    if (registration == nullptr || registration->value != interpreter_type)
        return nullptr;
    return static_cast<IHvPostScriptRIP*>(new gs_rip::GhostscriptRIP(
        program_folder, worker_program(), gs_rip::default_worker_memory_ceiling(), services));
}

void HvUnload() {
    plugin_kit::detach_host_services();
    if (services != nullptr)
        services->Release();
    services = nullptr;
}

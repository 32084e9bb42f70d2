// The virtual press plug-in: one printer type per press model the server is
// built for ("DUD11x0" and "RedoRudar12", each with its PPD of the same name
// in the Plugins folder), whose printers write the pages they print into an
// output folder as TIFF files.

#include "PluginKit.h"
#include "PressType.h"

namespace {

std::wstring program_folder;

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t* error_text, int32_t capacity) {
    IHvRegister* reg = plugin_kit::host_register(host, error_text, capacity);
    if (reg == nullptr)
        return false;
    program_folder = plugin_kit::program_folder(host);
    plugin_kit::attach_host_services(host);
    for (const virtual_press::PressModel& model : virtual_press::press_models())
        reg->Register(model.registration, HvPrinterTypeName);
    reg->Release();
    return true;
}

IHvUnknown* HvCreateObject(HvRegistration* registration) {
    const virtual_press::PressModel* model =
        registration != nullptr ? virtual_press::find_press_model(registration->value) : nullptr;
    if (model == nullptr)
        return nullptr;
    return static_cast<IHvPrinterType*>(new virtual_press::PressType(*model, program_folder));
}

void HvUnload() {
    plugin_kit::detach_host_services();
}

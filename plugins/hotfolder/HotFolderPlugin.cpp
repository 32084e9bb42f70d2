// The hot-folder plug-in: one input-method type, "Hot Folder", whose input
// methods watch a folder each. A new hot folder watches the program folder's
// "Hot Folder" until its settings name another.

#include "HotFolderInput.h"
#include "HotFolderSettings.h"

#include "PluginKit.h"

#include <atomic>

namespace {

// Set by HvLoad and passed to each input created afterwards; null when the host offers no such
// service, which Input accepts. The pointer holds its own reference until HvUnload.
IHvSysServices* services = nullptr;
// Empty until HvLoad learns the program folder, and still empty when the host names none.
std::wstring default_folder;

using plugin_kit::ask_host;
using plugin_kit::same_name;

class HotFolderType final : public plugin_kit::Counted<IHvInputMethodType> {
public:
    const wchar_t* GetName() override { return L"Hot Folder"; }
    int32_t GetFeature(int32_t id) override {
        return id == feature_settings_dialog || id == feature_more_options ||
                       id == feature_watches_folder
                   ? 1
                   : 0;
    }
    void GetDefaultSettings(IHvArchive& archive) override {
        // A new hot folder is named after the folder its dialog chooses.
        hot_folder::Settings settings;
        settings.folder = default_folder;
        // Replaces the struct's own default name, so the stored block carries an empty one.
        settings.name.clear();
        hot_folder::write_settings(archive, settings);
    }
    IHvInputMethod* CreateInputMethod(IHvJobSubmission* submission, IHvPrinter*, IHvPPDInfo*,
                                      IHvArchive& archive) override {
        hot_folder::Settings settings;
        // Filled in before the read, because a block that cannot be read leaves the defaults in
        // place: such an input then watches the default folder.
        settings.folder = default_folder;
        hot_folder::read_settings(archive, settings);
        return new hot_folder::Input(submission, services, settings);
    }

private:
    ~HotFolderType() = default;
};

constexpr int32_t hot_folder_type = 1;

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t* error_text, int32_t capacity) {
    IHvRegister* reg = ask_host<IHvRegister>(host, "IHvRegister");
    if (reg == nullptr) {
        if (error_text != nullptr && capacity > 0)
            error_text[0] = L'\0';
        return false;
    }
    // The default folder and the services are set before Register, so that a type object made from
    // then on finds both ready.
    const std::wstring program = plugin_kit::program_folder(host);
    if (!program.empty())
        default_folder = program + L"/Hot Folder";
    services = ask_host<IHvSysServices>(host, "IHvSysServices");
    reg->Register(hot_folder_type, HvInputMethodTypeName);
    reg->Release();
    return true;
}

IHvUnknown* HvCreateObject(HvRegistration* registration) {
    // The value is the one HvLoad gave to Register; any other yields no object.
    if (registration == nullptr || registration->value != hot_folder_type)
        return nullptr;
    return new HotFolderType();
}

void HvUnload() {
    if (services != nullptr)
        services->Release();
    // Cleared so that a second call releases nothing.
    services = nullptr;
}

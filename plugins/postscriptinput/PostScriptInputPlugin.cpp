// The PostScript input plug-in: the file-to-PostScript type "PostScript",
// which takes PostScript and EPS files (also the DOS EPS form with its binary
// header) as they are. It makes no converter, so its jobs are read from their
// spool files and go to the interpreter unchanged. It keeps no settings.

#include "PluginKit.h"
#include "foundation/IHvArchive.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

using plugin_kit::Counted;

constexpr int32_t postscript_type = 1;
// Identify's answers: not ours, possibly ours, surely ours.
constexpr int32_t no_match = 0, possible_match = 2, sure_match = 3;
// What the type allows: rotation, scaling, a page range, the choice of
// separations.
constexpr std::array<int32_t, 4> supported = {1, 2, 3, 8};
constexpr std::array<const wchar_t*, 4> extensions = {L"ps", L"eps", L"epsf", L"prn"};
constexpr std::array<int32_t, 2> file_types = {0x54455854 /* 'TEXT' */, 0x45505346 /* 'EPSF' */};
// The first bytes of a DOS EPS file.
constexpr std::array<uint8_t, 4> dos_eps_magic = {0xC5, 0xD0, 0xD3, 0xC6};

class PostScriptType final : public Counted<IHvFileToPSType> {
public:
    const wchar_t* GetName() override { return L"PostScript"; }
    void Reserved1() override {}
    bool Supports(int32_t what) override {
        for (const int32_t s : supported)
            if (s == what)
                return true;
        return false;
    }
    int32_t Identify(const uint8_t* header, int32_t length, const wchar_t*, IHvArchive&) override {
        if (header == nullptr || length < 2)
            return no_match;
        const std::string_view text(reinterpret_cast<const char*>(header), size_t(length));
        if (text.substr(0, 2) == "%!")
            return sure_match;
        if (length >= 4 && std::memcmp(header, dos_eps_magic.data(), dos_eps_magic.size()) == 0)
            return sure_match;
        // A print driver's job may begin with a Ctrl-D or a printer job
        // language header before its PostScript.
        return text.substr(0, 1024).find("%!PS") != std::string_view::npos ? possible_match : no_match;
    }
    IHvUnknown* CreateConverter(IHvArchive&) override { return nullptr; }
    int32_t GetExtensionCount() override { return int32_t(extensions.size()); }
    const wchar_t* GetExtension(int32_t i) override {
        return i >= 0 && i < int32_t(extensions.size()) ? extensions[size_t(i)] : nullptr;
    }
    int32_t GetFileTypeCount() override { return int32_t(file_types.size()); }
    int32_t GetFileType(int32_t i) override { return i >= 0 && i < int32_t(file_types.size()) ? file_types[size_t(i)] : 0; }
};

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t* error_text, int32_t capacity) {
    IHvRegister* reg = plugin_kit::host_register(host, error_text, capacity);
    if (reg == nullptr)
        return false;
    reg->Register(postscript_type, HvFileToPSTypeName);
    reg->Release();
    return true;
}

IHvUnknown* HvCreateObject(HvRegistration* registration) {
    if (registration == nullptr || registration->value != postscript_type)
        return nullptr;
    return static_cast<IHvFileToPSType*>(new PostScriptType());
}

void HvUnload() {}

// The PDF converter plug-in: one file-to-PostScript type, "PDF", whose
// converters turn a PDF job into PostScript with Ghostscript, so that PDF
// files dropped into a hot folder are RIP'ed like PostScript ones. It keeps
// no settings of its own: the archive holds a version number only.

#include "GhostscriptConversion.h"

#include "PluginKit.h"
#include "foundation/IHvArchive.h"

#include <filesystem>

namespace {

using plugin_kit::Counted;

constexpr int32_t pdf_type = 1;
constexpr int32_t settings_version = 1;
constexpr int32_t pdf_file_type = 0x50444620; // 'PDF '
// Converter values the host asks for: the kind of data (4 PostScript) and
// the page facts it cannot know before the conversion.
constexpr int32_t data_kind = 1, resolution_unknown = 3;

class PdfConverter final : public plugin_kit::Converter {
public:
    void Convert(IHvSendData* data, IHvJobInfo* job, IHvUnknown*) override {
        wchar_t spool[4096] = {};
        job->GetSpoolFilePath(spool, 4096);
        const std::string path = plugin_kit::to_utf8(spool);
        std::error_code error;
        data_size_ = int64_t(std::filesystem::file_size(path, error));
        if (error) {
            data->Abort(L"The PDF file cannot be read.");
            return;
        }
        pdf_converter::ConversionLimits limits;
        limits.stop_wanted = [data] { return plugin_kit::stream_closed(*data); };
        const auto result = pdf_converter::convert_pdf(
            "gs", path, [&](std::string_view piece) { return plugin_kit::send_text(*data, piece); }, limits);
        if (result.converted) {
            data->EndData();
            return;
        }
        // Halted or deleted: the job is given up, not failed.
        if (result.stopped) {
            data->Cancel();
            return;
        }
        std::wstring reason = L"The PDF file could not be converted to PostScript";
        if (!result.error.empty())
            reason += L": " + plugin_kit::from_utf8(result.error.substr(0, 200));
        data->Abort(reason.c_str());
    }
    void SaveSettings(IHvArchive& archive) override { archive.Write(&settings_version, sizeof settings_version); }
    int32_t GetIntValue(int32_t id) override {
        if (id == data_kind)
            return 4;
        return id == resolution_unknown ? 1 : 0;
    }
};

class PdfConverterType final : public Counted<IHvFileToPSType> {
public:
    const wchar_t* GetName() override { return L"PDF"; }
    void Reserved1() override {}
    // The PDF's pages are PostScript pages to the interpreter, which places
    // and picks them as for a PostScript job: rotation, scaling, a page
    // range, the options of documents of several pages, pages centred.
    bool Supports(int32_t what) override { return what == 1 || what == 2 || what == 3 || what == 7 || what == 9; }
    int32_t Identify(const uint8_t* header, int32_t length, const wchar_t*, IHvArchive& settings) override {
        // The header may follow a few bytes of rubbish, as readers allow.
        const std::string_view text(reinterpret_cast<const char*>(header), header == nullptr ? 0 : size_t(std::max(length, 0)));
        const size_t at = text.substr(0, 1024).find("%PDF-");
        if (at == std::string_view::npos)
            return 0;
        settings.Write(&settings_version, sizeof settings_version);
        return at == 0 ? 3 : 2;
    }
    IHvUnknown* CreateConverter(IHvArchive&) override { return static_cast<IHvFileToPS*>(new PdfConverter()); }
    int32_t GetExtensionCount() override { return 1; }
    const wchar_t* GetExtension(int32_t) override { return L"pdf"; }
    int32_t GetFileTypeCount() override { return 1; }
    int32_t GetFileType(int32_t) override { return pdf_file_type; }
};

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t* error_text, int32_t capacity) {
    IHvRegister* reg = plugin_kit::host_register(host, error_text, capacity);
    if (reg == nullptr)
        return false;
    reg->Register(pdf_type, HvFileToPSTypeName);
    reg->Release();
    return true;
}

IHvUnknown* HvCreateObject(HvRegistration* registration) {
    if (registration == nullptr || registration->value != pdf_type)
        return nullptr;
    return static_cast<IHvFileToPSType*>(new PdfConverterType());
}

void HvUnload() {}

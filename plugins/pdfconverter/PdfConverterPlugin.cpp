// The PDF converter plug-in: one file-to-PostScript type, "PDF", whose
// converters turn a PDF job into PostScript, so that PDF files dropped into
// a hot folder are RIP'ed like PostScript ones: a sound, unprotected file as
// a job the interpreter's own PDF reader draws, any other converted by
// Ghostscript, which repairs what it can and says what it found. Its
// settings block holds a version number and the file's size (version 2; a
// block of version 1 has no size).

#include "GhostscriptConversion.h"
#include "PdfFileCheck.h"
#include "PdfJobProgram.h"

#include "PluginKit.h"
#include "SettingsArchive.h"
#include "core/contract/IHvSysServices.h"
#include "foundation/IHvArchive.h"

#include <algorithm>
#include <filesystem>

namespace {

using plugin_kit::Counted;

// The host's services, for the job's warnings; null when it offers none.
IHvSysServices* services = nullptr;

constexpr int32_t pdf_type = 1;
constexpr int32_t settings_version = 2;
constexpr int32_t pdf_file_type = 0x50444620; // 'PDF '
// Converter values the host asks for: the kind of data (4 PostScript) and
// the page facts it cannot know before the conversion.
constexpr int32_t data_kind = 1, resolution_unknown = 3;
// Two of the things the type allows (Supports): a password, and the options
// of documents of several pages (duplexing, collating, the print order).
constexpr int32_t pdf_password = 5, multi_page_options = 7;
// The settings' password field holds at most this many characters.
constexpr int32_t password_capacity = 256;

std::string job_password(IHvJobInfo& job) {
    wchar_t typed[password_capacity] = {};
    job.GetPDFPassword(typed, password_capacity);
    typed[password_capacity - 1] = L'\0';
    return plugin_kit::to_utf8(typed);
}

class PdfConverter final : public plugin_kit::Converter {
public:
    explicit PdfConverter(int64_t data_size) : Converter(data_size) {}

    void Convert(IHvSendData* data, IHvJobInfo* job, IHvUnknown*) override {
        wchar_t spool[4096] = {};
        job->GetSpoolFilePath(spool, 4096);
        const std::string path = plugin_kit::to_utf8(spool);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            data->Abort(L"The PDF file cannot be read.");
            return;
        }
        pdf_converter::ConversionLimits limits;
        limits.stop_wanted = [data] { return plugin_kit::stream_closed(*data); };
        const std::string password = job_password(*job);
        const auto sink = [&](std::string_view piece) {
            return plugin_kit::send_text(*data, piece);
        };
        const auto result = password.empty() && pdf_converter::reads_as_it_is(path)
                                ? pdf_converter::send_pdf_job(path, sink, limits)
                                : pdf_converter::convert_pdf("gs", path, password, sink, limits);
        if (result.converted) {
            if (result.damaged && services != nullptr)
                services->AddJobWarning(
                    L"The PDF file was damaged and has been repaired; check the proof",
                    job->GetJobId());
            data->EndData();
            return;
        }
        // Halted or deleted: the job is given up, not failed.
        if (result.stopped) {
            data->Cancel();
            return;
        }
        if (result.password_refused) {
            data->Abort(password.empty()
                            ? L"The PDF file is protected: its password is needed (PDF page of the "
                              L"job's settings)."
                            : L"The PDF file is protected and its password is wrong.");
            return;
        }
        std::wstring reason = L"The PDF file could not be converted to PostScript";
        if (!result.error.empty())
            reason += L": " + plugin_kit::from_utf8(result.error);
        data->Abort(reason.c_str());
    }
    void SaveSettings(IHvArchive& archive) override {
        plugin_kit::write_int(archive, settings_version);
        plugin_kit::write_int64(archive, GetDataSize());
    }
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
    // range, a password for a protected file, the options of documents of
    // several pages, pages centred.
    bool Supports(int32_t what) override {
        return what == 1 || what == 2 || what == 3 || what == pdf_password ||
               what == multi_page_options || what == 9;
    }
    int32_t Identify(const uint8_t* header, int32_t length, const wchar_t* path,
                     IHvArchive& settings) override {
        // The header may follow a few bytes of rubbish, as readers allow.
        const std::string_view text(reinterpret_cast<const char*>(header),
                                    header == nullptr ? 0 : size_t(std::max(length, 0)));
        const size_t at = text.substr(0, 1024).find("%PDF-");
        if (at == std::string_view::npos)
            return 0;
        plugin_kit::write_int(settings, settings_version);
        plugin_kit::write_int64(settings, plugin_kit::file_size(path));
        return at == 0 ? 3 : 2;
    }
    IHvUnknown* CreateConverter(IHvArchive& settings) override {
        int64_t size = 0;
        try {
            if (plugin_kit::read_int(settings) == settings_version)
                size = plugin_kit::read_int64(settings);
        } catch (...) {
            // The server's archive throws at the end of a shorter block.
        }
        return static_cast<IHvFileToPS*>(new PdfConverter(std::max<int64_t>(size, 0)));
    }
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
    services = plugin_kit::ask_host<IHvSysServices>(host, "IHvSysServices");
    // Ghostscript is started through the host.
    plugin_kit::attach_host_services(host);
    reg->Register(pdf_type, HvFileToPSTypeName);
    reg->Release();
    return true;
}

IHvUnknown* HvCreateObject(HvRegistration* registration) {
    if (registration == nullptr || registration->value != pdf_type)
        return nullptr;
    return static_cast<IHvFileToPSType*>(new PdfConverterType());
}

void HvUnload() {
    plugin_kit::detach_host_services();
    if (services != nullptr)
        services->Release();
    services = nullptr;
}

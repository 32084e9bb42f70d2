// The PostScript input plug-in: the file-to-PostScript type "PostScript",
// which takes PostScript and EPS files (also the DOS EPS form with its binary
// header). A PostScript job has no converter: it is read from its spool file
// and goes to the interpreter unchanged. An EPS job's converter places the
// picture on a page of its own (EpsJob.h). The settings block holds the kind,
// and for an EPS file its bounding box and the file's size (blocks stored
// before them have none).

#include "EpsJob.h"
#include "PluginKit.h"
#include "SettingsArchive.h"
#include "foundation/IHvArchive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace {

using plugin_kit::Counted;
using postscript_input::PostScriptKind;

constexpr int32_t postscript_type = 1;
// Identify's answers: not ours, possibly ours, surely ours.
constexpr int32_t no_match = 0, possible_match = 2, sure_match = 3;
// What the type allows: rotation, scaling, a page range, the options of
// documents of several pages, the choice of separations, and its pages are
// placed centred on the media.
constexpr std::array<int32_t, 6> supported = {1, 2, 3, 7, 8, 9};
constexpr std::array<const wchar_t*, 4> extensions = {L"ps", L"eps", L"epsf", L"prn"};
constexpr std::array<int32_t, 2> file_types = {0x54455854 /* 'TEXT' */, 0x45505346 /* 'EPSF' */};
// The first bytes of a DOS EPS file.
constexpr std::array<uint8_t, 4> dos_eps_magic = {0xC5, 0xD0, 0xD3, 0xC6};
// The converter values the host asks for: the kind of data (4, PostScript)
// and whether the page size is known.
constexpr int32_t data_kind = 1, page_size_known = 2;
constexpr double points_per_inch = 72;
// The bounding box is kept in hundredths of a point.
constexpr double kept_units = 100;
constexpr size_t read_bytes = 1 << 20;

void write_box(IHvArchive& archive, const std::optional<postscript_input::BoundingBox>& box) {
    plugin_kit::write_int(archive, box ? 1 : 0);
    if (!box)
        return;
    for (const double v : {box->left, box->bottom, box->right, box->top})
        plugin_kit::write_int(archive, int32_t(std::lround(std::clamp(v, -2e7, 2e7) * kept_units)));
}

// A job stored before the box was kept has none.
std::optional<postscript_input::BoundingBox> read_box(IHvArchive& archive) {
    try {
        if (plugin_kit::read_int(archive) == 0)
            return std::nullopt;
        postscript_input::BoundingBox box;
        for (double* v : {&box.left, &box.bottom, &box.right, &box.top})
            *v = plugin_kit::read_int(archive) / kept_units;
        if (box.width() > 0 && box.height() > 0)
            return box;
    } catch (...) {
    }
    return std::nullopt;
}

class EpsConverter final : public plugin_kit::Converter {
public:
    // box: the picture's bounding box as identification found it, which
    // gives the job its page size; data_size: the file's.
    EpsConverter(PostScriptKind kind, std::optional<postscript_input::BoundingBox> box,
                 int64_t data_size)
        : Converter(data_size), kind_(kind), box_(box) {}

    void Convert(IHvSendData* data, IHvJobInfo* job, IHvUnknown*) override {
        wchar_t spool[4096] = {};
        job->GetSpoolFilePath(spool, 4096);
        spool[4095] = L'\0';
        const std::filesystem::path path(plugin_kit::to_utf8(spool));
        std::error_code error;
        const uint64_t size = std::filesystem::file_size(path, error);
        std::ifstream in(path, std::ios::binary);
        if (error || !in) {
            data->Abort(L"The EPS file cannot be read.");
            return;
        }
        std::string buffer(read_bytes, '\0');
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const std::string_view header(buffer.data(), size_t(in.gcount()));
        const auto section = postscript_input::eps_postscript(header, size, kind_);
        if (!section) {
            data->Abort(L"The EPS file is damaged: its PostScript section lies outside the file.");
            return;
        }
        in.clear();
        in.seekg(std::streamoff(section->offset));
        in.read(buffer.data(), std::streamsize(std::min<uint64_t>(section->length, buffer.size())));
        in.clear();
        in.seekg(std::streamoff(section->offset));
        // The picture is placed from the box its own section gives.
        const auto box = postscript_input::eps_bounding_box(
            std::string_view(buffer.data(), size_t(in.gcount())));
        if (!plugin_kit::send_text(
                *data, postscript_input::placed_eps_head(path.filename().string(), box))) {
            data->Cancel();
            return;
        }
        for (uint64_t left = section->length; left > 0;) {
            in.read(buffer.data(), std::streamsize(std::min<uint64_t>(left, buffer.size())));
            const auto got = size_t(in.gcount());
            if (got == 0) {
                data->Abort(L"The EPS file could not be read to its end.");
                return;
            }
            if (!plugin_kit::send_text(*data, std::string_view(buffer.data(), got))) {
                data->Cancel();
                return;
            }
            left -= got;
        }
        if (!plugin_kit::send_text(*data, postscript_input::placed_eps_tail())) {
            data->Cancel();
            return;
        }
        data->EndData();
    }
    void SaveSettings(IHvArchive& archive) override {
        plugin_kit::write_int(archive, int32_t(kind_));
        write_box(archive, box_);
        plugin_kit::write_int64(archive, GetDataSize());
    }
    int32_t GetIntValue(int32_t id) override {
        if (id == data_kind)
            return 4;
        return id == page_size_known && box_ ? 1 : 0;
    }
    void GetCustomPageSize(double* width, double* height) override {
        *width = box_ ? box_->width() / points_per_inch : 0;
        *height = box_ ? box_->height() / points_per_inch : 0;
    }

private:
    PostScriptKind kind_;
    std::optional<postscript_input::BoundingBox> box_;
};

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
    int32_t Identify(const uint8_t* header, int32_t length, const wchar_t* path,
                     IHvArchive& settings) override {
        if (header == nullptr || length < 2)
            return no_match;
        const std::string_view text(reinterpret_cast<const char*>(header), size_t(length));
        const PostScriptKind kind = postscript_input::postscript_kind(text);
        plugin_kit::write_int(settings, int32_t(kind));
        if (kind != PostScriptKind::plain) {
            write_box(settings, postscript_input::eps_bounding_box(text));
            plugin_kit::write_int64(settings, plugin_kit::file_size(path));
        }
        if (text.substr(0, 2) == "%!")
            return sure_match;
        if (length >= 4 && std::memcmp(header, dos_eps_magic.data(), dos_eps_magic.size()) == 0)
            return sure_match;
        // A print driver's job may begin with a Ctrl-D or a printer job
        // language header before its PostScript.
        return text.substr(0, 1024).find("%!PS") != std::string_view::npos ? possible_match
                                                                           : no_match;
    }
    IHvUnknown* CreateConverter(IHvArchive& settings) override {
        // A job stored before the kind was kept reads as PostScript.
        int32_t kind = int32_t(PostScriptKind::plain);
        try {
            kind = plugin_kit::read_int(settings);
        } catch (...) {
        }
        if (kind != int32_t(PostScriptKind::eps) && kind != int32_t(PostScriptKind::dos_eps))
            return nullptr;
        const std::optional<postscript_input::BoundingBox> box = read_box(settings);
        int64_t size = 0;
        try {
            size = plugin_kit::read_int64(settings);
        } catch (...) {
            // A job stored before the size was kept has none.
        }
        return static_cast<IHvFileToPS*>(
            new EpsConverter(PostScriptKind(kind), box, std::max<int64_t>(size, 0)));
    }
    int32_t GetExtensionCount() override { return int32_t(extensions.size()); }
    const wchar_t* GetExtension(int32_t i) override {
        return i >= 0 && i < int32_t(extensions.size()) ? extensions[size_t(i)] : nullptr;
    }
    int32_t GetFileTypeCount() override { return int32_t(file_types.size()); }
    int32_t GetFileType(int32_t i) override {
        return i >= 0 && i < int32_t(file_types.size()) ? file_types[size_t(i)] : 0;
    }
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

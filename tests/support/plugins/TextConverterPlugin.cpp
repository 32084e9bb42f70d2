// A converter plug-in that turns a small text format into PostScript. A file
// of its own begins with a line
//     %TXT [kind=<n>] [pages=<n>] [slot=<name>] [size=<name>] [media=<name>] [printer=<name>]
// whose values the converter reports for the new job; every further line
// becomes a line of text on the page, written as a block of its own. A line
// "CANCEL" cancels the job there, a line "ABORT <text>" aborts it with the
// text. Each page also carries the number 1.5 as printf writes it, which
// shows the locale the conversion ran in.

#include "TestPluginKit.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace test_plugin;

// The values here stand for each option the first line doesn't name; an empty text is later
// reported as null.
struct Settings {
    int32_t kind = 4;
    int32_t pages = 1;
    std::wstring slot, size, media, printer;
};

// Writes the length and then each character as a 32-bit value, so "hi" becomes 2, 104, 105 in 12
// bytes. read_text relies on this exact layout.
void write_text(IHvArchive& archive, const std::wstring& text) {
    const int32_t length = static_cast<int32_t>(text.size());
    archive.Write(&length, sizeof length);
    for (wchar_t c : text) {
        const int32_t unit = static_cast<int32_t>(c);
        archive.Write(&unit, sizeof unit);
    }
}

std::wstring read_text(IHvArchive& archive) {
    // Starts at 0 so that a Read which delivers nothing yields an empty text.
    int32_t length = 0;
    archive.Read(&length, sizeof length);
    std::wstring text;
    // Takes at most 256 characters whatever the length says, and none when it is negative.
    for (int32_t i = 0; i < length && i < 256; ++i) {
        int32_t unit = 0;
        archive.Read(&unit, sizeof unit);
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

// The archive gets no tags or field names, only values in this order. read_settings must read the
// same fields in the same order, so a new field has to be added to both.
void write_settings(IHvArchive& archive, const Settings& s) {
    archive.Write(&s.kind, sizeof s.kind);
    archive.Write(&s.pages, sizeof s.pages);
    for (const std::wstring* text : {&s.slot, &s.size, &s.media, &s.printer})
        write_text(archive, *text);
}

Settings read_settings(IHvArchive& archive) {
    Settings s;
    archive.Read(&s.kind, sizeof s.kind);
    archive.Read(&s.pages, sizeof s.pages);
    for (std::wstring* text : {&s.slot, &s.size, &s.media, &s.printer})
        *text = read_text(archive);
    return s;
}

// The options of the first line.
Settings parse_header(const std::string& line) {
    Settings s;
    // Position 4 is the blank after "%TXT", and at the top of each round at stands on the blank
    // before a word. For "%TXT kind=2 pages=3" the first round has at 4 and end 11 and takes
    // "kind=2"; the second has at 11 and end 19, the line's size, and takes "pages=3".
    size_t at = 4;
    while (at < line.size()) {
        // After the last word find gives npos; min turns it into the line's size, which ends the
        // loop.
        const size_t end = std::min(line.find(' ', at + 1), line.size());
        const std::string word = line.substr(at + 1, end - at - 1);
        const size_t equals = word.find('=');
        // A word without an equals sign is skipped, and so is a key that matches none of those
        // below.
        if (equals != std::string::npos) {
            const std::string key = word.substr(0, equals);
            const std::wstring value(word.begin() + static_cast<long>(equals) + 1, word.end());
            if (key == "kind")
                s.kind = std::stoi(word.substr(equals + 1));
            else if (key == "pages")
                s.pages = std::stoi(word.substr(equals + 1));
            else if (key == "slot")
                s.slot = value;
            else if (key == "size")
                s.size = value;
            else if (key == "media")
                s.media = value;
            else if (key == "printer")
                s.printer = value;
        }
        at = end;
    }
    return s;
}

// True means the host took the block. On a refused send the buffer is still ours and is freed
// here, so callers have nothing to clean up after false.
bool send(IHvSendData* data, const std::string& text) {
    void* block = nullptr;
    if (data->AllocateBuffer(&block, static_cast<int32_t>(text.size())) != 0)
        return false;
    std::memcpy(block, text.data(), text.size());
    if (data->SendBuffer(block, static_cast<int32_t>(text.size())) != 0) {
        data->FreeBuffer(block);
        return false;
    }
    return true;
}

class TextConverter : public Object<IHvFileToPS> {
public:
    explicit TextConverter(Settings settings) : settings_(std::move(settings)) {}

    // Reads the spool file line by line and sends the PostScript as separate blocks. Each path
    // through it ends the stream once, with EndData, Cancel or Abort.
    void Convert(IHvSendData* data, IHvJobInfo* job, IHvUnknown*) override {
        wchar_t wide_path[512] = {};
        job->GetSpoolFilePath(wide_path, 512);
        const std::string path(wide_path, wide_path + std::wcslen(wide_path));
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            data->Abort(L"text converter: cannot open the spool file");
            return;
        }
        char number[16];
        // Gives "1.5", or "1,5" under a locale with a decimal comma. It's sent behind a percent
        // sign, so PostScript reads it as a comment and the page doesn't change.
        std::snprintf(number, sizeof number, "%.1f", 1.5);
        // Turns false at the first refused block; the loop then stops and showpage is left out,
        // but EndData is still called.
        bool open = send(data, std::string("%!PS-Adobe-3.0\n% ") + number + "\n");
        char line[256];
        bool first = true;
        while (open && std::fgets(line, sizeof line, file) != nullptr) {
            // The first line holds the options, which Identify has already turned into the
            // settings this converter was made with.
            if (first) {
                first = false;
                continue;
            }
            std::string text(line);
            // Strips both kinds of line ending, so that "CANCEL" also matches in a file with
            // carriage returns.
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            if (text == "CANCEL") {
                std::fclose(file);
                data->Cancel();
                return;
            }
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. The 6 below is the length of "ABORT " with its blank, so "ABORT no
            // paper" gives the reason "no paper".
            if (text.rfind("ABORT ", 0) == 0) {
                std::fclose(file);
                const std::wstring reason(text.begin() + 6, text.end());
                data->Abort(reason.c_str());
                return;
            }
            open = send(data, "(" + text + ") show\n");
        }
        std::fclose(file);
        if (open)
            send(data, "showpage\n");
        data->EndData();
    }
    void Reserved1() override {}
    void Reserved2() override {}
    // Uses the layout read_settings expects, so a converter can be made again from the saved
    // archive.
    void SaveSettings(IHvArchive& archive) override { write_settings(archive, settings_); }
    // Only ids 1 and 4 depend on the file's first line; the rest are fixed, and unknown ids answer
    // 0.
    int32_t GetIntValue(int32_t id) override {
        switch (id) {
        case 1:
            return settings_.kind;
        case 2:
            return 1;
        case 3:
            return 0;
        case 4:
            return settings_.pages;
        default:
            return 0;
        }
    }
    const wchar_t* GetStringValue(int32_t id) override {
        const std::wstring* value = id == 6   ? &settings_.printer
                                    : id == 7 ? &settings_.slot
                                    : id == 8 ? &settings_.size
                                    : id == 9 ? &settings_.media
                                              : nullptr;
        // An unknown id and an option that wasn't given both answer null. Other pointers stay
        // valid while the converter lives, as its settings don't change.
        return value == nullptr || value->empty() ? nullptr : value->c_str();
    }
    void Reserved3() override {}
    int64_t GetDataSize() override { return 4096; }
    void GetCustomPageSize(double* width, double* height) override {
        *width = 8.5;
        *height = 11.0;
    }
    void GetPixelSize(int32_t* width, int32_t* height) override {
        *width = 850;
        *height = 1100;
    }

private:
    Settings settings_;
};

// The text type makes converters; the "PostScript" type takes files that
// begin with "%!" as possible, writes no settings and makes no converter, so
// its jobs are read from their spool files.
class TextConverterType : public Object<IHvFileToPSType> {
public:
    // Keeps the name's pointer without copying the text, so it must outlive the object; the
    // literals passed by HvCreateObject do.
    TextConverterType(const wchar_t* name, bool text, bool rotates)
        : name_(name), text_(text), rotates_(rotates) {}
    const wchar_t* GetName() override { return name_; }
    void Reserved1() override {}
    // This answer is the only difference between the two types named "Plain Text", so it shows
    // which of them is in use.
    bool Supports(int32_t what) override { return rotates_ && (what == 1 || what == 3); }
    int32_t Identify(const uint8_t* header, int32_t length, const wchar_t*,
                     IHvArchive& settings) override {
        // The length is tested before the compare so that a short header isn't read past its end.
        if (!text_)
            return length >= 2 && std::memcmp(header, "%!", 2) == 0 ? 2 : 0;
        if (length < 4 || std::memcmp(header, "%TXT", 4) != 0)
            return 0;
        // The header is copied by its length and needs no terminator. Without a line break find
        // gives npos, and all of it is parsed as the first line.
        const std::string text(reinterpret_cast<const char*>(header), static_cast<size_t>(length));
        write_settings(settings, parse_header(text.substr(0, text.find('\n'))));
        return 3;
    }
    // Takes the archive as Identify filled it. The new converter starts with a count of one, which
    // passes to the caller.
    IHvUnknown* CreateConverter(IHvArchive& settings) override {
        if (!text_)
            return nullptr;
        return static_cast<IHvFileToPS*>(new TextConverter(read_settings(settings)));
    }
    int32_t GetExtensionCount() override { return 1; }
    const wchar_t* GetExtension(int32_t) override { return text_ ? L"txt" : L"ps"; }
    int32_t GetFileTypeCount() override { return 1; }
    int32_t GetFileType(int32_t) override { return text_ ? 0x54455854 : 0x54455854 + 1; }

private:
    const wchar_t* name_;
    bool text_;
    bool rotates_;
};

// Counting starts at 1 so that 0, which HvCreateObject uses for a null registration, matches no
// type.
enum Kind : int32_t { text_type = 1, second_text_type, postscript_type };

} // namespace

bool HvLoad(IHvUnknown* host, const wchar_t*, wchar_t*, int32_t) {
    IHvRegister* reg = ask_host<IHvRegister>(host, own_register);
    if (reg == nullptr)
        return false;
    // Two types of one name: the first registered must win.
    reg->Register(text_type, HvFileToPSTypeName);
    reg->Register(second_text_type, HvFileToPSTypeName);
    reg->Register(postscript_type, HvFileToPSTypeName);
    reg->Release();
    return true;
}

// Makes a new type object at each call; the value is the one given to Register in HvLoad.
IHvUnknown* HvCreateObject(HvRegistration* registration) {
    switch (registration ? registration->value : 0) {
    case text_type:
        return new TextConverterType(L"Plain Text", true, true);
    case second_text_type:
        return new TextConverterType(L"Plain Text", true, false);
    case postscript_type:
        return new TextConverterType(L"PostScript", false, false);
    default:
        return nullptr;
    }
}

void HvUnload() {}

// A plug-in that registers an object of each registration type and uses its
// host's services.
//
// Its interpreter object takes commands through Execute, one per call, and
// carries them out with the host's services on the calling thread:
//   "ask <type> <default> <time-out> <text>"  a message box; the answer is
//                                             written to "\answer.txt"
//   "log <text>"                              a line of the system log
//   "warn <job id> <text>", "error <job id> <text>"  job notes
// Its converter type claims files beginning with "%FAKE". At HvUnload it
// writes "\unloaded.txt", which shows its host still serving.

#include "TestPluginKit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace test_plugin;

// Host references taken in HvLoad and given back in HvUnload. The objects below share them, so
// they are usable only between those two calls.
IHvFileSystem* files = nullptr;
IHvSysServices* services = nullptr;
std::wstring language_at_load;

// Does nothing without the file service or when the host opens no file, so a missing file is the
// only sign of failure. The file is released straight after its single line.
void write_file(const wchar_t* name, const std::string& text) {
    if (files == nullptr)
        return;
    if (IHvTextFile* file = files->OpenTextFile(name)) {
        file->WriteLine(text.c_str(), -1);
        file->Release();
    }
}

// Turns each char into one wchar_t without decoding UTF-8, so the commands' texts should be plain
// ASCII.
std::wstring widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Only Execute does any work; the other methods give the fixed answers that let a host run a job
// through it. It keeps no state of its own between calls, so each command must arrive whole in one
// Execute call.
class Interpreter : public Object<IHvPostScriptRIP> {
public:
    bool Initialize(int32_t, IHvPSMemory*, IHvPSPrinterList*, IHvPSTextOut*,
                    IHvPSCommand*) override {
        return true;
    }
    IHvPSPageDevice* GetPageDevice() override { return nullptr; }
    bool StartJob(IHvUnknown*, int32_t, IHvUnknown*, IHvUnknown*, IHvPSColor*,
                  IHvUnknown*) override {
        return true;
    }
    bool Execute(const char* text, int32_t length) override {
        // A negative length gives an empty command, which matches no verb and ends in false.
        const std::string command(text, length < 0 ? 0 : static_cast<size_t>(length));
        // Splits at the first blank only: "log two words" gives the verb "log" and the rest "two
        // words". Without a blank the whole command is the verb and the rest is empty.
        const size_t blank = command.find(' ');
        const std::string verb = command.substr(0, blank);
        const std::string rest = blank == std::string::npos ? "" : command.substr(blank + 1);
        if (verb == "ask") {
            int type = 0, fallback = 0, timeout = 0, used = 0;
            // %n stores how many characters were read, which is where the message text starts, and
            // is not counted in sscanf's result; hence the test against 3. For "1 2 30 Go on?"
            // used becomes 7 and the text is "Go on?". Fewer than three numbers refuse the command
            // before a box is shown.
            if (std::sscanf(rest.c_str(), "%d %d %d %n", &type, &fallback, &timeout, &used) < 3)
                return false;
            // The host takes the time-out last, after the null argument, although the command
            // names it before the text. The call's result is needed for the answer file, so that
            // file appears only after the box has been answered.
            const int answer = services->DisplayMessage(widen(rest.substr(used)).c_str(), type,
                                                        fallback, nullptr, timeout);
            write_file(L"\\answer.txt", std::to_string(answer));
            return true;
        }
        if (verb == "log") {
            services->LogMessage(widen(rest).c_str());
            return true;
        }
        if (verb == "warn" || verb == "error") {
            char* end = nullptr;
            // strtol leaves end at the first character after the number, and one blank there is
            // dropped: "12 Low ink" gives job 12 and the note "Low ink". With no number at all the
            // job is 0 and end stays at the start of the text.
            const long job = std::strtol(rest.c_str(), &end, 10);
            const std::wstring note = widen(*end == ' ' ? end + 1 : end);
            if (verb == "warn")
                services->AddJobWarning(note.c_str(), static_cast<int32_t>(job));
            else
                services->AddJobError(note.c_str(), static_cast<int32_t>(job));
            return true;
        }
        return false;
    }
    void EndInput() override {}
    void Interrupt() override {}
    bool EndJob() override { return true; }
    void Shutdown() override {}
};

// Recognises its files by their content alone: Identify ignores the file name, and Supports
// refuses every value. It makes no converter, so a claimed file goes no further here.
class ConverterType : public Object<IHvFileToPSType> {
public:
    const wchar_t* GetName() override { return L"Fake Converter"; }
    void Reserved1() override {}
    bool Supports(int32_t) override { return false; }
    // Files that begin with "%FAKE" are its own; it keeps their header's
    // length in the job's settings.
    int32_t Identify(const uint8_t* header, int32_t length, const wchar_t*,
                     IHvArchive& settings) override {
        // The length test comes first so that memcmp never reads past a header shorter than the
        // five-byte mark.
        if (length < 5 || std::memcmp(header, "%FAKE", 5) != 0)
            return 0;
        // Stores the length's own four bytes, not the header: a 64-byte header leaves the number
        // 64 in the settings. A file that is not claimed leaves the settings untouched.
        settings.Write(&length, sizeof length);
        return 2;
    }
    IHvUnknown* CreateConverter(IHvArchive&) override { return nullptr; }
    int32_t GetExtensionCount() override { return 1; }
    const wchar_t* GetExtension(int32_t) override { return L"fake"; }
    int32_t GetFileTypeCount() override { return 0; }
    int32_t GetFileType(int32_t) override { return 0; }
};

class InputMethodType : public Object<IHvInputMethodType> {
public:
    const wchar_t* GetName() override { return L"Fake Input"; }
    int32_t GetFeature(int32_t) override { return 0; }
    void GetDefaultSettings(IHvArchive&) override {}
    IHvInputMethod* CreateInputMethod(IHvJobSubmission*, IHvPrinter*, IHvPPDInfo*,
                                      IHvArchive&) override {
        return nullptr;
    }
};

// Describes a press by name and model but creates none. The text methods write into the caller's
// buffers within the capacity given, and the second model string is left empty but terminated.
class PrinterType : public Object<IHvPrinterType> {
public:
    void GetName(wchar_t* buffer, int32_t capacity) override {
        copy_text(L"FakePress", buffer, capacity);
    }
    void Reserved1() override {}
    void GetDescription(wchar_t* buffer, int32_t capacity) override {
        copy_text(L"A press that prints nothing", buffer, capacity);
    }
    int32_t GetFeature(int32_t) override { return 0; }
    IHvPrinter* CreatePrinter(IHvUnknown*) override { return nullptr; }
    void GetModelStrings(char* model, int32_t model_capacity, char* second,
                         int32_t second_capacity) override {
        std::snprintf(model, size_t(model_capacity), "%s", "FakeModel");
        std::snprintf(second, size_t(second_capacity), "%s", "");
    }
    IHvUnknown* GetCompression() override { return nullptr; }
    void GetText(int32_t, wchar_t* buffer, int32_t capacity) override {
        copy_text(L"", buffer, capacity);
    }
};

// Overrides nothing, so all its behaviour comes from Object and the interface; it exists to have
// something to create for the scanner registration.
class ScannerType : public Object<IHvScannerType> {};

// These values link the two entry points: HvLoad registers each with a type name, and
// HvCreateObject gets it back to pick the class. They start at 1 because 0 stands for a null
// registration there.
enum Kind : int32_t { interpreter = 1, converter, input_method, printer, scanner };

} // namespace

// Without the register interface it fails before taking any other reference. A missing file or
// system service makes it answer false only at the end, after the types are registered; Execute
// relies on this and uses services untested.
bool HvLoad(IHvUnknown* host, const wchar_t* language, wchar_t*, int32_t) {
    IHvRegister* reg = ask_host<IHvRegister>(host, own_register);
    if (reg == nullptr)
        return false;
    language_at_load = language;
    files = ask_host<IHvFileSystem>(host, own_file_system);
    services = ask_host<IHvSysServices>(host, own_sys_services);
    reg->Register(interpreter, HvPostScriptRIPTypeName);
    reg->Register(converter, HvFileToPSTypeName);
    reg->Register(input_method, HvInputMethodTypeName);
    reg->Register(printer, HvPrinterTypeName);
    reg->Register(scanner, HvScannerTypeName);
    reg->Release();
    // Must follow the assignment of files, since write_file is silent without it. The cast to char
    // suits plain ASCII language names only.
    write_file(L"\\language.txt", std::string(language_at_load.begin(), language_at_load.end()));
    return files != nullptr && services != nullptr;
}

IHvUnknown* HvCreateObject(HvRegistration* registration) {
    switch (registration ? registration->value : 0) {
    case interpreter:
        return new Interpreter();
    case converter:
        return new ConverterType();
    case input_method:
        return new InputMethodType();
    case printer:
        return new PrinterType();
    case scanner:
        return new ScannerType();
    default:
        return nullptr;
    }
}

// The file is written before files is released, because write_file needs it. Clearing both
// pointers afterwards makes a later write_file do nothing and lets a new HvLoad start afresh.
void HvUnload() {
    write_file(L"\\unloaded.txt", "unloaded");
    if (files != nullptr)
        files->Release();
    if (services != nullptr)
        services->Release();
    files = nullptr;
    services = nullptr;
}

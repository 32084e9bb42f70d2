#pragma once
// What our plug-ins share: interface names compared by their text, a
// reference-counted object of one or more faces, the host's faces asked for
// by this module's own copies of their names, texts copied into the host's
// buffers, the program folder found from the plug-in's data folder, text
// conversions, files moved through the host's file layer and programs started
// through the host's process start. Any thread.
//
// A plug-in builds against the contract and this kit alone: whatever of the
// server's platform it needs, it reaches through the host, so the server and
// its plug-ins share one process's table of open files and share modes, and
// one thread starts every child of the process.

#include "core/contract/HvPluginContract.h"
#include "core/contract/IHvFileServices.h"
#include "core/contract/IHvProcessServices.h"
#include "platform/ChildSpec.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace plugin_kit {

inline bool same_name(const char* const& asked, const char* name) {
    return asked != nullptr && std::strcmp(asked, name) == 0;
}

// The host's face for the name, with a reference for the caller, or null.
template <class I>
I* ask_host(IHvUnknown* host, const char* const& name) {
    return static_cast<I*>(host->QueryInterface(name));
}

// A plug-in object with one or more faces, reference counted, made with one
// reference for its creator; "IHvUnknown" answers the first face, and each
// face's name that face.
template <class Face, class... More>
class Counted : public Face, public More... {
public:
    void* QueryInterface(const char* const& name) override {
        void* face = nullptr;
        if (same_name(name, "IHvUnknown") || same_name(name, Face::interface_name_text))
            face = static_cast<Face*>(this);
        else
            (void)((same_name(name, More::interface_name_text) &&
                    (face = static_cast<More*>(this))) ||
                   ...);
        if (face != nullptr)
            AddRef();
        return face;
    }
    void AddRef() override { count_.fetch_add(1); }
    void Release() override {
        if (count_.fetch_sub(1) == 1)
            delete this;
    }

protected:
    virtual ~Counted() = default;

private:
    std::atomic<int> count_{1};
};

// What our file-to-PostScript converters answer alike: no texts, no custom
// page or pixel size, and the size of the job's file as its type measured it
// at identification (the host records it as the job is made, long before
// the conversion runs).
class Converter : public Counted<IHvFileToPS> {
public:
    explicit Converter(int64_t data_size) : data_size_(data_size) {}
    void Reserved1() override {}
    void Reserved2() override {}
    const wchar_t* GetStringValue(int32_t) override { return nullptr; }
    void Reserved3() override {}
    int64_t GetDataSize() override { return data_size_; }
    void GetCustomPageSize(double* width, double* height) override {
        *width = 0;
        *height = 0;
    }
    void GetPixelSize(int32_t* width, int32_t* height) override {
        *width = 0;
        *height = 0;
    }

private:
    const int64_t data_size_;
};

// The size of the file at path in bytes; 0 when it cannot be told.
int64_t file_size(const wchar_t* path);

// The host's registration face, with a reference for the caller; null, with
// the reason in error_text, when the host offers none.
IHvRegister* host_register(IHvUnknown* host, wchar_t* error_text, int32_t capacity);

// Copies text into a buffer of capacity characters, cut to capacity - 1 and
// terminated; nothing for a null buffer or no capacity.
void copy_text(const std::wstring& text, wchar_t* buffer, int32_t capacity);
void copy_text(const std::string& text, char* buffer, int32_t capacity);

// The program folder, without a trailing "/": the plug-in's data folder lies
// in the program folder's "Plugins" folder. Empty when the host gives no
// data folder.
std::wstring program_folder(IHvUnknown* host);

// Sends text to the host in buffers of its own, cut into pieces the host
// takes at once; false when it refuses one.
bool send_text(IHvSendData& data, std::string_view text);

// Whether the host closed the stream (a halt or a delete), asked without
// sending anything, so a converter whose program is silent still learns of
// it.
bool stream_closed(IHvSendData& data);

// The server's wide text as UTF-8 (paths for the kernel, libraries' texts)
// and back; the same conversions the server makes.
std::string to_utf8(std::wstring_view text);
std::wstring from_utf8(std::string_view text);

// The host's file and process services for the plug-in's lifetime: HvLoad
// attaches them, HvUnload lets them go. Without them (a host that offers
// none) the file operations below fail with ERROR_NOT_SUPPORTED (50) and no
// program starts (ENOSYS).
void attach_host_services(IHvUnknown* host);
void detach_host_services();

// Moves or renames a file through the host, never over an existing one
// (183); 0, or the Win32 error code (32 when the server holds the file open).
uint32_t move_file(const std::wstring& from, const std::wstring& to);

// Starts a program through the host's process start (platform::start_child's
// rules: an argument vector, only the named descriptors, ending with the
// server unless told otherwise) and answers its process id, which the caller
// reaps; -1 with errno set when it could not be started.
pid_t start_child(const platform::ChildSpec& spec);

// Helper threads from the process's one budget, taken through the host for
// a scope and given back when it ends (once the helpers have ended); none
// without the host.
class HelperGrant {
public:
    explicit HelperGrant(unsigned wanted);
    ~HelperGrant();
    HelperGrant(const HelperGrant&) = delete;
    HelperGrant& operator=(const HelperGrant&) = delete;

    unsigned count() const { return count_; }

private:
    IHvProcessServices* processes_ = nullptr;
    unsigned count_ = 0;
};

} // namespace plugin_kit

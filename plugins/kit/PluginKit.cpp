/*
 * Helpers that plug-ins share: text and path conversions, sending data in blocks, and access to
 * services the host offers. attach_host_services stores the host's file and process faces in two
 * globals, and detach_host_services empties them. move_file, start_child and HelperGrant borrow a
 * face through hold, which adds a reference, so a call under way outlives a detach. Without an
 * attached face they report failure or grant nothing.
 */
#include "PluginKit.h"

// Stateless conversions, compiled into the kit; nothing else of the platform.
#include "platform/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace plugin_kit {

namespace {

// Cuts the text to fit and always ends it when there is room for a character: "Hot Folder" with
// capacity 5 becomes "Hot " and the terminator. No buffer or no capacity writes nothing.
template <class Char>
void copy_into(const std::basic_string<Char>& text, Char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return;
    const size_t length = std::min(text.size(), static_cast<size_t>(capacity - 1));
    text.copy(buffer, length);
    buffer[length] = Char();
}

// The folder two levels up: "<program>/Plugins/<name>Data" to "<program>".
std::wstring grandparent(std::wstring folder) {
    for (int up = 0; up < 2; ++up) {
        // Trailing slashes go first, so "/opt/p/Plugins/XData/" gives "/opt/p" just as it does
        // without the last slash.
        while (folder.size() > 1 && folder.back() == L'/')
            folder.pop_back();
        const size_t slash = folder.rfind(L'/');
        if (slash == std::wstring::npos)
            return L"";
        folder.resize(slash);
    }
    return folder;
}

// Set by HvLoad before the host makes any object of the plug-in, read by
// their threads. A user takes its own reference under the lock, so a detach
// on another thread cannot free the face between the read and the call.
std::mutex host_mutex;
IHvFileServices* host_files = nullptr;
IHvProcessServices* host_processes = nullptr;

struct ReleaseFace {
    void operator()(IHvUnknown* face) const { face->Release(); }
};
template <class I>
using HeldFace = std::unique_ptr<I, ReleaseFace>;

// Takes the slot by reference so that it is read under the lock; a pointer passed by value would
// be read before it. An empty slot gives an empty holder, which releases nothing.
template <class I>
HeldFace<I> hold(I* const& slot) {
    std::lock_guard lock(host_mutex);
    if (slot != nullptr)
        slot->AddRef();
    return HeldFace<I>(slot);
}

// Takes over the caller's reference to face. The old face is released outside the lock, because a
// release that came back into the kit would block on a mutex this thread already holds.
template <class I>
void replace_held(I*& slot, I* face) {
    I* old = nullptr;
    {
        std::lock_guard lock(host_mutex);
        old = std::exchange(slot, face);
    }
    if (old != nullptr)
        old->Release();
}

constexpr uint32_t error_not_supported = 50;

} // namespace

void copy_text(const std::wstring& text, wchar_t* buffer, int32_t capacity) {
    copy_into(text, buffer, capacity);
}
void copy_text(const std::string& text, char* buffer, int32_t capacity) {
    copy_into(text, buffer, capacity);
}

std::wstring program_folder(IHvUnknown* host) {
    IHvFileSystem* files = ask_host<IHvFileSystem>(host, "IHvFileSystem");
    if (files == nullptr)
        return L"";
    wchar_t folder[4096];
    const bool too_long = files->GetBaseFolder(folder, 4096);
    files->Release();
    return too_long ? L"" : grandparent(folder);
}

IHvRegister* host_register(IHvUnknown* host, wchar_t* error_text, int32_t capacity) {
    IHvRegister* reg = ask_host<IHvRegister>(host, "IHvRegister");
    if (reg == nullptr)
        copy_text(std::wstring(L"The host offers no registration."), error_text, capacity);
    return reg;
}

// Sends 150000 bytes as blocks of 65536, 65536 and 18928. A block that was sent is no longer freed
// here; one that could not be sent is. Empty text sends nothing and succeeds, and a failure may
// come after earlier pieces have gone out.
bool send_text(IHvSendData& data, std::string_view text) {
    constexpr size_t piece_bytes = 65536;
    for (size_t at = 0; at < text.size(); at += piece_bytes) {
        const std::string_view piece = text.substr(at, piece_bytes);
        void* block = nullptr;
        if (data.AllocateBuffer(&block, int32_t(piece.size())) != 0 || block == nullptr)
            return false;
        std::memcpy(block, piece.data(), piece.size());
        if (data.SendBuffer(block, int32_t(piece.size())) != 0) {
            data.FreeBuffer(block);
            return false;
        }
    }
    return true;
}

// Asks for a one-byte block only to see the answer; the block goes back unsent.
bool stream_closed(IHvSendData& data) {
    void* block = nullptr;
    const int32_t answer = data.AllocateBuffer(&block, 1);
    if (block != nullptr)
        data.FreeBuffer(block);
    return answer == IHvSendData::send_closed;
}

// An empty path and a file that cannot be examined also answer 0, so 0 does not prove that the
// file is empty.
int64_t file_size(const wchar_t* path) {
    if (path == nullptr || *path == L'\0')
        return 0;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(to_utf8(path), error);
    return error ? 0 : int64_t(size);
}

std::string to_utf8(std::wstring_view text) {
    return platform::to_utf8(text);
}
std::wstring from_utf8(std::string_view text) {
    return platform::from_utf8(text);
}

// A null host empties both slots, as detaching does.
void attach_host_services(IHvUnknown* host) {
    replace_held(host_files,
                 host != nullptr ? ask_host<IHvFileServices>(host, "IHvFileServices") : nullptr);
    replace_held(host_processes, host != nullptr
                                     ? ask_host<IHvProcessServices>(host, "IHvProcessServices")
                                     : nullptr);
}

void detach_host_services() {
    replace_held(host_files, static_cast<IHvFileServices*>(nullptr));
    replace_held(host_processes, static_cast<IHvProcessServices*>(nullptr));
}

uint32_t move_file(const std::wstring& from, const std::wstring& to) {
    const HeldFace<IHvFileServices> files = hold(host_files);
    if (files == nullptr)
        return error_not_supported;
    return files->MoveFile(from.c_str(), to.c_str());
}

pid_t start_child(const platform::ChildSpec& spec) {
    const HeldFace<IHvProcessServices> processes = hold(host_processes);
    if (processes == nullptr) {
        // Reported through errno like a failed start, so callers need one check only.
        errno = ENOSYS;
        return -1;
    }
    // These pointers lead into spec's own strings, which must stay unchanged until StartProgram
    // returns.
    std::vector<const char*> arguments;
    for (const std::string& argument : spec.arguments)
        arguments.push_back(argument.c_str());
    // Flattened pair by pair: {0, 7} and {1, 8} become 0, 7, 1, 8, while descriptor_count below
    // counts pairs, here 2.
    std::vector<int32_t> descriptors;
    for (const auto& [child, server] : spec.descriptors)
        descriptors.insert(descriptors.end(), {child, server});
    HvProgramStart start;
    start.arguments = arguments.data();
    start.argument_count = int32_t(arguments.size());
    start.working_folder = spec.working_folder.c_str();
    start.descriptors = descriptors.data();
    start.descriptor_count = int32_t(spec.descriptors.size());
    start.ends_with_server = spec.ends_with_server;
    int32_t error = 0;
    const int32_t pid = processes->StartProgram(&start, &error);
    if (pid < 0)
        errno = error;
    return pid;
}

HelperGrant::HelperGrant(unsigned wanted) {
    if (wanted == 0)
        return;
    // Held until the grant goes back, even should the plug-in be detached.
    processes_ = hold(host_processes).release();
    if (processes_ == nullptr)
        return;
    // The host may grant fewer than wanted; a negative answer counts as none.
    count_ = unsigned(std::max(processes_->TakeHelpers(int32_t(wanted)), 0));
}

HelperGrant::~HelperGrant() {
    if (processes_ == nullptr)
        return;
    // Returned through the reference taken by the constructor, so the count goes back to the face
    // that granted it even if another has been attached since.
    processes_->ReturnHelpers(int32_t(count_));
    processes_->Release();
}

} // namespace plugin_kit

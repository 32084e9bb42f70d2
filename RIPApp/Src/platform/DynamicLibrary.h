#pragma once
// A shared library loaded at run time: the stand-in for LoadLibrary,
// GetProcAddress and FreeLibrary.
//
// A library is opened with every symbol bound at once and its own symbols
// kept to itself, so two plug-ins exporting the same names never see each
// other's. Moving hands the handle over; destruction closes it. One object is
// used by one thread at a time.

#include <cstdint>
#include <string>

namespace platform {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Closes any library held and loads the one at path. On failure answers
    // false and keeps the Win32 code: 126 for a file that is missing, 5 for
    // one that cannot be read, 193 for one that is no loadable library (or
    // lacks what it needs); error_text() then holds the loader's own words.
    bool open(const std::wstring& path);
    bool is_open() const { return handle_ != nullptr; }

    // The address of an exported symbol, exactly as named; null when absent.
    void* symbol(const char* name) const;

    // Unloads the library; nothing when none is held.
    void close();

    uint32_t error() const { return error_; }
    const std::string& error_text() const { return error_text_; }

private:
    void* handle_ = nullptr;
    uint32_t error_ = 0;
    std::string error_text_;
};

} // namespace platform

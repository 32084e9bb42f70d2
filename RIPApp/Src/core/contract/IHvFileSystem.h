#pragma once
// The files of a plug-in's own data folder. Every name is appended to the
// folder as it stands, so names begin with a separator ("/settings.txt").
// Implemented by the server; nothing here throws.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvBinaryFile;
class IHvTextFile;

class IHvFileSystem : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvFileSystem";
    static constexpr const char* interface_name = interface_name_text;

    // True when the file opens for reading.
    virtual bool Exists(const wchar_t* name) = 0;
    // Opens the file for reading and writing, creating it when missing; one
    // reference for the caller, or null.
    virtual IHvBinaryFile* OpenBinaryFile(const wchar_t* name) = 0;
    virtual IHvTextFile* OpenTextFile(const wchar_t* name) = 0;
    virtual bool DeleteFile(const wchar_t* name) = 0;
    virtual bool RenameFile(const wchar_t* old_name, const wchar_t* new_name) = 0;
    // Copies the data folder into the buffer and answers false; answers true
    // and writes nothing when it does not fit with its terminating zero.
    virtual bool GetBaseFolder(wchar_t* buffer, int32_t capacity) = 0;

protected:
    ~IHvFileSystem() = default;
};

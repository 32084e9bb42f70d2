#pragma once
// A file of the plug-in's data folder read and written as bytes. Implemented
// by the server; its count is not atomic, so one file object is used by one
// thread at a time.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvBinaryFile : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvBinaryFile";
    static constexpr const char* interface_name = interface_name_text;

    // Positions at offset from the start; 0 on success.
    virtual int32_t Seek(int32_t offset) = 0;
    virtual int32_t Tell() = 0;
    // Bytes read or written.
    virtual int32_t Read(void* buffer, int32_t length) = 0;
    virtual int32_t Write(const void* data, int32_t length) = 0;
    // The file's size; the position is kept.
    virtual int32_t GetSize() = 0;

protected:
    ~IHvBinaryFile() = default;
};

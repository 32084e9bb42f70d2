#pragma once
// IHvArchive: the serialisation interface of the server's stored records, also
// handed to plug-ins, which write and read their own settings through it.
//
// An archive is a byte stream that begins with a byte-order word, the 32-bit
// value 0x04030201 in the writer's byte order; the values follow in the order
// the record's writer emits them, in the writer's byte order, without tags or
// padding. The value operators of ArchiveValues.h are the usual way to use it.
//
// Not reference counted: QueryInterface answers null and AddRef and Release do
// nothing. An archive lives as long as the code that made it keeps it, usually
// on its stack, and is used by one thread at a time.
//
// The virtual operations keep this order: plug-ins are built against it.

#include "foundation/IHvUnknown.h"

#include <cstdint>

static_assert(sizeof(bool) == 1, "the plug-in contract passes bool as one byte");

class IHvArchive : public IHvUnknown {
public:
    static constexpr const char* interface_name = "IHvArchive";

    // Appends length bytes; throws osl_runtime_error when they cannot be stored.
    virtual void Write(const void* data, uint32_t length) = 0;
    // Reads the next length bytes; throws an osl_ exception when the archive
    // holds fewer.
    virtual void Read(void* data, uint32_t length) = 0;
    // True when the byte-order word read as 0x04030201 on this machine; always
    // true for an archive being written.
    virtual bool IsNativeByteOrder() = 0;

protected:
    ~IHvArchive() = default;
};

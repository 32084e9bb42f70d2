#pragma once
// An open file with 32- and 64-bit positioning, read and write. Positions count
// bytes from the start of the file. Failures of the system are thrown as
// osl_sys_error with the implementation's context code, misuse as
// osl_logic_error. A disk file is used by one thread at a time; whoever made it
// owns it, and deleting it closes the file.

#include <cstdint>

class IDiskFile {
public:
    virtual ~IDiskFile() = default;

    // Moves to position; the new position.
    virtual uint32_t setpos(int32_t position) = 0;
    // Moves to the 64-bit position high:low; the low 32 bits of the new one.
    virtual uint32_t setpos8(uint32_t low, uint32_t high) = 0;
    virtual uint32_t getpos() = 0;
    virtual uint64_t getpos8() = 0;
    // Reads up to count bytes; the number read, fewer at the end of the file
    // and 0 there.
    virtual uint32_t read(void* buffer, uint32_t count) = 0;
    // Writes count bytes; true (a failure throws).
    virtual bool write(const void* buffer, uint32_t count) = 0;

protected:
    IDiskFile() = default;
    IDiskFile(const IDiskFile&) = delete;
    IDiskFile& operator=(const IDiskFile&) = delete;
};

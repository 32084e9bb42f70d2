#pragma once
// Archive: an IHvArchive over a file, for the records the server stores (the
// job, printer and input lists, named job sets, ...).
//
// Reading opens the file and takes its first four bytes as the byte-order
// word. Writing never touches the target until the record is complete: the
// bytes go to the target's name plus ".tmp", and closing the archive (close,
// or the destructor) flushes them, makes them durable and renames the ".tmp"
// file over the target. When any write failed, or the archive is destroyed
// while an exception unwinds past it (its record's writer failed half-way),
// the ".tmp" file is removed and the target keeps what it held.
//
// The good flag is set once the file is open and cleared by a failed write, a
// failed read and by running out of data; an archive that is not good refuses
// further reads and writes.
//
// Not reference counted, not shared between threads.

#include "foundation/UncountedArchive.h"
#include "platform/AtomicSave.h"

#include <array>
#include <cstdint>
#include <string>

class Archive final : public UncountedArchive {
public:
    // Opens name for reading, or name + ".tmp" for writing (created or
    // emptied) with the byte-order word written. A file that cannot be opened
    // raises osl_runtime_error with catalogue text 0x70001 (the path that
    // failed, the C library's error number).
    Archive(const std::wstring& name, bool reading);
    // Closes as close does, but reports nothing: a failed commit leaves the
    // target as it was.
    ~Archive();

    // Not good: osl_runtime_error 0x70002 ("-1"); a failed write to the file
    // clears the good flag and raises 0x70002 (error number).
    void Write(const void* data, uint32_t length) override;
    // Not good: osl_runtime_error 0x70003 ("-1"); the file ending before
    // length bytes clears the good flag and raises osl_logic_error 0x70004; a
    // failed read of the file clears it and raises 0x70003 (error number).
    void Read(void* data, uint32_t length) override;
    bool IsNativeByteOrder() override { return !other_order_; }

    // Ends the archive; later calls do nothing. A writing archive replaces
    // its target with the record only when every write succeeded; otherwise,
    // or when storing the rest fails, it removes the ".tmp" file, leaves the
    // target alone and raises osl_runtime_error 0x70002.
    void close();

    bool is_good() const { return good_; }
    // Reading: true when the file holds nothing after what was read (or can
    // no longer be read), so a reader can tell a record that ends early from
    // one followed by more. Reads ahead into the buffer.
    bool at_end();

private:
    // Writes out the buffered bytes; a failure clears the good flag and
    // raises 0x70002.
    void flush();
    // Refills the read buffer; no data left or a failed read raises as Read says.
    void refill();

    bool good_ = false;
    bool reading_;
    bool other_order_ = false;
    bool closed_ = false;
    std::wstring path_;         // the open file
    int fd_ = -1;               // reading
    platform::AtomicSave save_; // writing
    // Exceptions already unwinding when the archive was made; more at its
    // destruction means its record's writer is failing.
    int exceptions_at_start_;
    std::array<uint8_t, 4096> buffer_;
    uint32_t fill_ = 0;
    uint32_t read_position_ = 0;
};

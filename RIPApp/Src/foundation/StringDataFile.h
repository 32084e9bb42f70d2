#pragma once
// The reader of a text catalogue file ("Strings." followed by the language).
//
// File layout; offsets are absolute, numbers in the file's byte order:
//   0   2      first header word: 0 means big-endian, anything else little-endian
//   2   2      second header word
//              (the first four bytes are a 32-bit kind word in the file's order:
//              0x7777 for 8-bit texts, any other non-zero value for UTF-16 texts)
//   4   4      a value kept and not used
//   8   2      group count G (signed; 0x8000 and above read as no groups)
//   10  8 x G  group records: int16 group, int16 text count, uint32 index offset
//   index      8 bytes per text number n = 1..count: uint32 text offset, uint32 byte length
//   text       8-bit characters or UTF-16 units in the file's order, no terminator
//
// Only the group table stays in memory; every lookup seeks and reads the file.
// Thread safety: after open, any thread may read texts; every lookup holds the
// catalogue's lock from the index seek to the end of the text read, because
// they share the one file position. Conversions run outside the lock.
//
// Every offset and length is bounded by the file's size before anything is
// read or allocated, so a damaged file gives missing texts, not a huge buffer.

#include "foundation/CriticalSection.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

class StringDataFile {
public:
    struct Group {
        int16_t number = 0;
        int16_t count = 0;
        uint32_t index_offset = 0;
    };
    // Where a text lies; offset 0 means the text is missing.
    struct Entry {
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    StringDataFile() = default;
    ~StringDataFile();
    StringDataFile(const StringDataFile&) = delete;
    StringDataFile& operator=(const StringDataFile&) = delete;

    // Closes what is open, then opens the path and reads the header and the
    // group table; false (and nothing open) when the file is missing or too
    // short for them.
    bool open(const std::wstring& path);
    // The same over a stream the caller opened for binary reading; the
    // catalogue owns and closes it, also when this fails.
    bool adopt(FILE* stream);
    void close();
    bool is_open() const;

    Entry find_entry(uint32_t id);

    // One text into the caller's buffer: capacity in characters (bytes for
    // read_text_a), terminator included. On success the buffer holds the
    // terminated text and capacity becomes its length; a text that does not fit
    // is a failure.
    bool read_text(uint32_t id, wchar_t* buffer, size_t& capacity);
    bool read_text_a(uint32_t id, char* buffer, size_t& capacity);
    // One text whole, whatever its length.
    bool read_text(uint32_t id, std::wstring& text);
    bool read_text_a(uint32_t id, std::string& text);

    bool is_same_order() const { return same_order_; }
    bool is_eight_bit() const { return eight_bit_; }

private:
    std::optional<std::wstring> read_wide(uint32_t id, std::optional<size_t> capacity);
    std::optional<std::string> read_narrow(uint32_t id, std::optional<size_t> capacity);
    // The raw bytes of a text, at most max_length of them (none when it is longer).
    std::optional<std::string> read_raw(uint32_t id, uint64_t max_length);
    bool read_at(uint64_t offset, void* data, size_t length);
    bool read_header();
    uint16_t to_u16(const uint8_t* bytes) const;
    uint32_t to_u32(const uint8_t* bytes) const;

    FILE* file_ = nullptr;
    CriticalSection lock_;
    uint32_t reserved_ = 0;
    bool same_order_ = true;
    bool eight_bit_ = false;
    std::map<int16_t, Group> groups_;
    uint64_t file_size_ = 0;
};

#pragma once
// CJobArchiveSyntax: the container of a job archive (".hva"): a fixed header,
// a data area, and a chain of directories of tagged entries with 64-bit
// offsets, in the manner of a TIFF image file directory.
//
//   0   8  signature 89 "Zel" 0D 0A 1A 0A
//   8   4  byte-order word 0x01020304 in the writer's byte order
//   12  8  offset of the first directory; 0 while the archive is written
//   20  .. data area: entry values longer than 8 bytes, file contents
//   ..  .. the directories, written at close, the last of the chain first
//
// A directory: a 16-bit count n, n entries of 16 bytes in rising tag order
// (tag, type, count, then the values when they fit in 8 bytes, else their
// offset), and the 64-bit offset of the next directory (0 ends the chain).
// Numbers are in the writer's byte order; a reader of the other order swaps
// them as it reads.
//
// States: closed; open for writing (open with read false: the file created,
// the first directory empty, the position always the end of the file); open
// for reading (the whole chain read at open). A failure during creation or
// reading sets the failed flag: such an archive writes no directories at
// close, and a file it created is removed. A written archive goes to the
// path plus ".tmp" and replaces the path only once its chain is written and
// on the disk, so an archive there before keeps its bytes until then. close
// ends either state and clears everything; the destructor closes and
// swallows failures.
//
// Reading is bounded by the file: a directory offset must lie after the header
// with the whole directory inside the file, no offset may come back to one
// already read, and every entry's values must lie inside the file; otherwise
// the chain is refused (text 281) before anything is allocated for it.
//
// Archive files are created readable and writable by their owner only: a job
// record carries its document's password as typed.
//
// Failures raise CJobArchiveSyntaxException with the catalogue text the
// operation names. One thread uses an archive at a time.

#include "foundation/osl_exception.h"
#include "platform/AtomicSave.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FileRef;

class CJobArchiveSyntaxException : public osl_runtime_error {
public:
    // The catalogue text of group 0.
    explicit CJobArchiveSyntaxException(uint32_t text_number);
};

// Entry types and the size of one value.
enum JobArchiveValueType : uint16_t {
    archive_byte = 1,
    archive_char = 2, // text in the C locale's multibyte form
    archive_u16 = 3,  // also UTF-16 code units
    archive_u32 = 4,
    archive_ratio = 5,
    archive_s8 = 6,
    archive_undefined = 7,
    archive_s16 = 8,
    archive_s32 = 9,
    archive_sratio = 10,
    archive_float = 11,
    archive_double = 12,
    archive_u64 = 0x8000,
};

// The size of one value of type; 0 for a type the format does not know.
uint32_t archive_value_size(uint16_t type);

class CJobArchiveSyntax {
public:
    class CDirectory;

    static constexpr uint64_t header_size = 20;

    CJobArchiveSyntax();
    ~CJobArchiveSyntax();
    CJobArchiveSyntax(const CJobArchiveSyntax&) = delete;
    CJobArchiveSyntax& operator=(const CJobArchiveSyntax&) = delete;

    // read false: creates path (its folder must exist), to replace a file
    // there at close, writes the header and makes the first directory (278 on
    // failure). read true: opens path and reads the header and the chain
    // (277 missing, 276 header, 280 signature, 281 chain). 276 when open.
    void open(const std::wstring& path, bool read);
    // Writes the chain of an archive being written that has not failed (282
    // on failure, after the file is closed and removed), closes the file,
    // removes a created file of a failed archive, and forgets everything.
    void close();

    // 284 when the chain has no such directory.
    CDirectory* first_directory() { return directory(0); }
    CDirectory* directory(size_t index);
    // Appends an empty directory (283 when the archive is not open).
    CDirectory* new_directory();
    size_t directory_count() const { return directories_.size(); }

    // Reads length bytes at offset (285 on failure or a short read); with
    // restore the position is put back afterwards.
    void read_at(void* buffer, uint32_t length, uint64_t offset, bool restore);
    void read(void* buffer, uint32_t length);        // 285
    void write(const void* buffer, uint32_t length); // 286
    uint64_t get_position();                         // 287
    // Answers the previous position (288).
    uint64_t seek(uint64_t offset);

    bool is_same_byte_order() const { return same_byte_order_; }
    bool is_open() const { return file_ != nullptr || save_.is_open(); }
    bool is_usable() const { return is_open() && !failed_; }
    bool is_for_reading() const { return reading_; }
    // Marks the archive failed, so close removes a file it created.
    void set_failed() { failed_ = true; }
    const std::wstring& get_path() const { return path_; }
    // The file's size as it was opened for reading; 0 while writing.
    uint64_t get_file_size() const { return file_size_; }

private:
    void create(const std::wstring& path);
    void open_for_reading(const std::wstring& path);
    void read_chain();
    void write_chain();
    // Closes the file and removes it when this object created it.
    void discard_file();
    void reset();

    std::wstring path_;
    std::unique_ptr<FileRef> file_; // reading
    platform::AtomicSave save_;     // writing, through path + ".tmp"
    uint64_t write_position_ = 0;
    std::vector<std::unique_ptr<CDirectory>> directories_;
    bool failed_ = false;
    bool created_ = false;
    bool same_byte_order_ = true;
    bool reading_ = false;
    uint64_t file_size_ = 0;
};

// One directory of the chain. Entries are kept by tag, at most one per tag,
// with their value field as the file holds it (inline values already in this
// machine's byte order once read).
class CJobArchiveSyntax::CDirectory {
public:
    struct Entry {
        uint16_t tag = 0;
        uint16_t type = 0;
        uint32_t count = 0;
        std::array<uint8_t, 8> value{};

        // count values of the type fit in the value field.
        bool is_inline() const;
        uint64_t data_length() const;
        uint64_t data_offset() const;
    };

    static constexpr uint32_t entry_size = 16;

    CDirectory(CJobArchiveSyntax& owner, size_t index) : owner_(owner), index_(index) {}

    // Stores count values of the type under tag; values longer than 8 bytes
    // go to the data area at the current position. A tag whose values lie in
    // the data area already is left alone (null). 286 for no data or a count
    // of 0, and when writing fails.
    const Entry* set_value(uint16_t tag, const void* data, uint32_t count, uint16_t type);
    // Copies the tag's values, converted to the wanted type where the format
    // allows it, into destination, which has room for capacity values of the
    // wanted type. 286 for a missing tag, a count of 0, too little room or a
    // conversion the format does not allow.
    void get_value(uint16_t tag, void* destination, uint32_t capacity, uint16_t wanted_type);

    void set_bytes(uint16_t tag, const void* data, uint32_t count);
    void get_bytes(uint16_t tag, void* destination, uint32_t capacity);
    void set_u32(uint16_t tag, uint32_t value);
    uint32_t get_u32(uint16_t tag);
    void set_int64(uint16_t tag, uint64_t value);
    uint64_t get_int64(uint16_t tag);
    void set_bool(uint16_t tag, bool value);
    // Any non-zero value is true.
    bool get_bool(uint16_t tag);
    // UTF-16 code units and a terminating zero.
    void set_string(uint16_t tag, const std::wstring& text);
    // Types 2 and 3, up to the first zero; 285 for a missing tag or another type.
    std::wstring get_string(uint16_t tag);

    // The tag's count, 0 when it is missing.
    uint32_t get_count(uint16_t tag) const;
    // The entry of tag, or null.
    const Entry* find(uint16_t tag) const;
    // The next directory of the chain, or null after the last.
    CDirectory* next();
    size_t get_index() const { return index_; }

    // At the current position: the count, the entries, in the file's byte
    // order. read refuses (281) entries whose values lie outside the file.
    void read();
    // The count and the entries in tag order; the caller writes the offset of
    // the next directory after them.
    void write();
    // The bytes write produces.
    uint64_t byte_length() const { return 2 + entry_size * uint64_t(entries_.size()); }

private:
    CJobArchiveSyntax& owner_;
    size_t index_;
    std::map<uint16_t, Entry> entries_;
};

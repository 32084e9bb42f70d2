#pragma once
// TIFFFile: the reader and writer of TIFF-structured files on which the HVF
// page files are built. It knows the header, chains of image file
// directories (IFDs) and typed entries, plus a private wide-text field type
// (0x7FFF, UTF-16 code units) and a private header variant ("ii"/"mm" with
// the magic number 66 in place of "II"/"MM" with 42). What the tags mean and
// how image data is coded is its users' business.
//
// One object serves one file at a time, being written from start to end or
// being read; it belongs to one thread (the stage that owns it).
//
// Writing: the header is written at open; tag values longer than 4 bytes and
// strip data are appended as they come (write_data); close appends the IFDs,
// last first, chained forward from IFD 0, and rewrites the header to point at
// IFD 0. Written files are always little-endian, never padded.
//
// Reading: open reads the header and the whole IFD chain, bounded by the
// file's size; values are read on demand, each checked to lie within the file
// before anything is allocated for it. A chain that leaves the file, overlaps
// itself or returns to an IFD already read is a damaged file (0x60015).
//
// Failures: the folder layer's osl_sys_error pass through; header, value and
// damage errors are osl_runtime_error with catalogue texts 0x60010 to
// 0x60015; misuse is osl_logic_error.

#include "foundation/FileRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FolderSpec;

// Field types of entries, and their element sizes in bytes (0 for a type
// this container does not know).
enum TIFFFieldType : uint16_t {
    tiff_byte = 1,
    tiff_ascii = 2, // 8-bit text; the count includes the terminating NUL
    tiff_short = 3,
    tiff_long = 4,
    tiff_rational = 5, // numerator and denominator, two LONGs
    tiff_sbyte = 6,
    tiff_undefined = 7,
    tiff_sshort = 8,
    tiff_slong = 9,
    tiff_srational = 10,
    tiff_float = 11,
    tiff_double = 12,
    tiff_wide_alias = 0x7FFE, // accepted by add_tag, stored as tiff_wide
    tiff_wide = 0x7FFF,       // UTF-16 code units; the count is in units
};
uint32_t tiff_element_size(uint16_t type);

class TIFFFile {
public:
    // One 12-byte entry. value holds the values themselves when they take at
    // most 4 bytes (in machine order, element by element, the rest zero),
    // else their offset in the file.
    struct Entry {
        uint16_t tag = 0;
        uint16_t type = 0;
        uint32_t count = 0;
        uint32_t value = 0;
    };

    TIFFFile() = default;
    // Closes the file; a failure to finish a written file is swallowed here
    // (call close to see it).
    ~TIFFFile();
    TIFFFile(const TIFFFile&) = delete;
    TIFFFile& operator=(const TIFFFile&) = delete;

    // Writing creates the file (an existing one is the folder layer's error
    // "FS-20"), read and write, unshared; reading opens an existing one
    // read-only, unshared. variant chooses the private header. A failure
    // while reading the header or the IFDs leaves the object closed.
    // "TIFF file already open." when a file is open.
    void open(const FolderSpec& folder, const std::wstring& name, bool for_writing, bool variant);
    void open(const std::wstring& path, bool for_writing, bool variant);
    // Writes the IFDs and the final header of a file being written, then
    // releases the file and the IFDs; the object can be opened again. The
    // file is released even when writing fails.
    void close();

    bool is_open() const { return file_ != nullptr; }
    bool is_variant() const { return variant_; }
    bool is_byte_swapped() const { return swap_; }
    // The number of IFDs read or begun.
    uint32_t ifd_count() const { return static_cast<uint32_t>(ifds_.size()); }
    // The size of the file being read, in bytes.
    uint64_t file_size() const { return file_size_; }

    // The entry of the tag in the IFD; false when it has none. Null outputs
    // are skipped. An IFD index past the list: "IFD out of range.".
    bool find_tag(uint32_t ifd, uint16_t tag, uint16_t* type, uint32_t* count,
                  uint32_t* value) const;
    // The tag's count of values, after checking that those values lie within
    // the file (0x60015 when they do not); 0 when the tag is absent. What a
    // reader may allocate for the values before reading them.
    uint32_t get_count(uint32_t ifd, uint16_t tag) const;

    // Reads the tag's values into destination, which holds capacity elements
    // of element_size bytes of wanted_type; false when the tag is absent.
    // Stored SHORT reads as LONG, BYTE as SHORT, ASCII as wide text and wide
    // text as ASCII (both converted under the thread's C locale, at most
    // capacity elements); other mismatches are 0x60013. Wide text arrives as
    // UTF-16 code units. More values than capacity: "TIFF value buffer too
    // small".
    bool get_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, uint16_t wanted_type,
                 uint32_t element_size, void* destination);
    bool get_byte_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, uint8_t* destination);
    // Up to capacity characters; a NUL follows when there is room.
    bool get_wide_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, wchar_t* destination);
    bool get_short_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, uint16_t* destination);
    bool get_long_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, uint32_t* destination);
    bool get_slong_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, int32_t* destination);
    // capacity counts pairs; destination holds 2 x capacity values.
    bool get_rational_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, uint32_t* destination);

    // Reads length bytes at offset of the file being read (strip data);
    // 0x60015 when they do not lie within the file.
    void read_at(uint32_t offset, uint32_t length, void* buffer);
    // Appends length bytes to the file being written; their offset.
    uint32_t write_data(uint32_t length, const void* data);
    // Adds an entry to an IFD of the file being written, creating empty IFDs
    // up to its index. values: count elements of the type, in machine order;
    // more than 4 bytes are written now with write_data. "Invalid TIFF field
    // type." for a type without a size; "Duplicate TIFF tags" for a tag the
    // IFD has (the IFD unchanged).
    void add_tag(uint32_t ifd, uint16_t tag, uint16_t type, uint32_t count, const void* values);

private:
    struct Ifd {
        std::vector<Entry> entries; // ascending tags
    };

    void begin(bool for_writing, bool variant);
    void write_header(uint32_t first_ifd);
    uint32_t read_header();
    void read_ifd_chain(uint32_t offset);
    void write_ifds();
    void release();

    const Ifd& ifd_at(uint32_t ifd) const;
    const Entry* find_entry(uint32_t ifd, uint16_t tag) const;
    // The entry's values as raw bytes in machine order, count x element size.
    std::vector<uint8_t> read_values(const Entry& entry, uint32_t element_size);
    void read_exact(uint64_t offset, uint32_t length, void* buffer);
    void write_exact(const void* data, uint32_t length);

    std::unique_ptr<FileRef> file_;
    bool writing_ = false;
    bool swap_ = false;
    bool variant_ = false;
    uint64_t file_size_ = 0;
    uint64_t position_ = 0; // where the next write_data goes
    std::vector<Ifd> ifds_;
};

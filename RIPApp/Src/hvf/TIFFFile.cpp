// The container's common part and its writing side; reading is in
// TIFFFile_read.cpp.
#include "hvf/TIFFFile.h"

#include "foundation/FolderSpec.h"
#include "foundation/osl_exception.h"
#include "platform/Win32Error.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

// Written files are little-endian, and values in memory are handed over as
// they lie; the byte-swap flag means "not little-endian" on this machine only.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t mac_type_tiff = 0x54494646; // 'TIFF'
constexpr uint16_t standard_magic = 42;
constexpr uint16_t variant_magic = 66;

// The bytes go through memcpy because entry fields stand at places no integer alignment is
// promised for; the assertion above makes them come out little-endian.
void put16(uint8_t* at, uint16_t v) {
    std::memcpy(at, &v, 2);
}
void put32(uint8_t* at, uint32_t v) {
    std::memcpy(at, &v, 4);
}

} // namespace

uint32_t tiff_element_size(uint16_t type) {
    switch (type) {
    case tiff_byte:
    case tiff_ascii:
    case tiff_sbyte:
    case tiff_undefined:
        return 1;
    case tiff_short:
    case tiff_sshort:
    case tiff_wide:
        return 2;
    case tiff_long:
    case tiff_slong:
    case tiff_float:
        return 4;
    case tiff_rational:
    case tiff_srational:
    case tiff_double:
        return 8;
    default:
        return 0;
    }
}

TIFFFile::~TIFFFile() {
    try {
        close();
    } catch (...) {
        // A destructor cannot report; close has released the file.
    }
}

void TIFFFile::open(const FolderSpec& folder, const std::wstring& name, bool for_writing,
                    bool variant) {
    // Tested before any member changes, so a refused open leaves the file already being served as
    // it was.
    if (file_)
        throw osl_logic_error(L"TIFF file already open.");
    if (for_writing) {
        file_ = folder.open_file(name, 0, mac_type_tiff, false, false, false);
    } else {
        file_ = folder.open_file(name, 2, mac_type_tiff, true, false, false);
        try {
            // The size must be known before begin, because read_exact checks each read against it.
            // If it cannot be had, release returns the object to its closed state.
            file_size_ = folder.get_file_size(name);
        } catch (...) {
            release();
            throw;
        }
    }
    begin(for_writing, variant);
}

void TIFFFile::open(const std::wstring& path, bool for_writing, bool variant) {
    FolderSpec folder;
    std::wstring name;
    split_file_path_str(path, folder, name);
    // A folder that does not exist leaves the FolderSpec empty, which would
    // put the file into the current folder.
    if (folder.is_empty() && name.size() != path.size())
        throw osl_sys_error(platform::ERROR_FILE_NOT_FOUND, L"FS-20");
    open(folder, name, for_writing, variant);
}

void TIFFFile::begin(bool for_writing, bool variant) {
    writing_ = for_writing;
    variant_ = variant;
    swap_ = false;
    if (writing_) {
        // This header holds the place of the final one: it moves position_ from 0 to 8, so the
        // first value or strip lands at offset 8. The IFD offset stays 0 until write_ifds knows
        // the real one.
        write_header(0);
        return;
    }
    try {
        // read_header runs first and sets swap_, which the chain needs to decode its numbers. If
        // either throws, release also drops the IFDs gathered so far.
        read_ifd_chain(read_header());
    } catch (...) {
        release();
        throw;
    }
}

void TIFFFile::close() {
    if (!file_)
        return;
    try {
        if (writing_)
            write_ifds();
    } catch (...) {
        release();
        throw;
    }
    release();
}

// variant_ and swap_ keep their last values here; begin sets both again at the next open.
void TIFFFile::release() {
    file_.reset();
    ifds_.clear();
    writing_ = false;
    file_size_ = 0;
    position_ = 0;
}

void TIFFFile::write_header(uint32_t first_ifd) {
    std::array<uint8_t, 8> header{};
    header[0] = header[1] = variant_ ? 'i' : 'I';
    put16(&header[2], variant_ ? variant_magic : standard_magic);
    put32(&header[4], first_ifd);
    file_->setpos(0);
    file_->write(header.data(), header.size());
    // At open this raises position_ to 8; at close it keeps the larger end position. The file
    // pointer is left behind the header, and write_exact does not move it, so nothing may be
    // appended after the closing rewrite.
    position_ = std::max<uint64_t>(position_, header.size());
}

void TIFFFile::write_exact(const void* data, uint32_t length) {
    // Offsets are 32-bit: a file that outgrew them would point into nowhere.
    if (length > std::numeric_limits<uint32_t>::max() - position_)
        throw osl_logic_error(L"TIFF file larger than 4 GB.");
    file_->write(data, length);
    position_ += length;
}

uint32_t TIFFFile::write_data(uint32_t length, const void* data) {
    if (!file_ || !writing_)
        throw osl_logic_error(L"TIFF file not open for writing.");
    // The cast loses nothing, since write_exact never lets position_ pass the largest 32-bit
    // number.
    const auto offset = static_cast<uint32_t>(position_);
    write_exact(data, length);
    return offset;
}

void TIFFFile::add_tag(uint32_t ifd, uint16_t tag, uint16_t type, uint32_t count,
                       const void* values) {
    // The alias is replaced before the size is looked up, because tiff_element_size gives 0 for it
    // and the tag would be refused.
    if (type == tiff_wide_alias)
        type = tiff_wide;
    const uint32_t size = tiff_element_size(type);
    if (size == 0)
        throw osl_logic_error(L"Invalid TIFF field type.");
    if (!file_ || !writing_)
        throw osl_logic_error(L"TIFF file not open for writing.");
    // Multiplied in 64 bits: 0x20000000 DOUBLEs take 0x100000000 bytes, which would wrap to 0 in
    // 32 bits and pass the test below.
    const uint64_t bytes = uint64_t(count) * size;
    if (bytes > std::numeric_limits<uint32_t>::max())
        throw osl_logic_error(L"TIFF value too large.");
    if (ifds_.size() <= ifd)
        ifds_.resize(size_t(ifd) + 1);
    std::vector<Entry>& entries = ifds_[ifd].entries;
    // The insertion point keeps tags ascending, as find_entry's binary search needs. It stays
    // valid across write_data, which does not touch the entries.
    const auto at = std::lower_bound(entries.begin(), entries.end(), tag,
                                     [](const Entry& e, uint16_t t) { return e.tag < t; });
    // Checked before the values are written, so a refused tag leaves nothing.
    if (at != entries.end() && at->tag == tag)
        throw osl_logic_error(L"Duplicate TIFF tags");
    if (entries.size() == std::numeric_limits<uint16_t>::max())
        throw osl_logic_error(L"Too many TIFF tags.");
    // The value starts at zero so that short values leave the rest clear: one SHORT of 5 is kept
    // as the bytes 05 00 00 00. With a count of 0, values is not read at all.
    Entry entry{tag, type, count, 0};
    if (bytes > 4)
        entry.value = write_data(static_cast<uint32_t>(bytes), values);
    else if (bytes > 0)
        std::memcpy(&entry.value, values, size_t(bytes));
    entries.insert(at, entry);
}

// Going backwards means that each IFD's successor already has an offset. With three IFDs, IFD 2 is
// written with link 0, IFD 1 with the offset of IFD 2, and IFD 0 with that of IFD 1; next then
// holds the offset of IFD 0 for the header.
void TIFFFile::write_ifds() {
    uint32_t next = 0;
    for (auto ifd = ifds_.rbegin(); ifd != ifds_.rend(); ++ifd) {
        const auto here = static_cast<uint32_t>(position_);
        // Two bytes of entry count, 12 for each entry and four for the link: three entries make 42
        // bytes.
        std::vector<uint8_t> bytes(2 + ifd->entries.size() * 12 + 4);
        put16(bytes.data(), static_cast<uint16_t>(ifd->entries.size()));
        uint8_t* at = bytes.data() + 2;
        for (const Entry& e : ifd->entries) {
            put16(at, e.tag);
            put16(at + 2, e.type);
            put32(at + 4, e.count);
            put32(at + 8, e.value);
            at += 12;
        }
        put32(at, next);
        write_exact(bytes.data(), static_cast<uint32_t>(bytes.size()));
        next = here;
    }
    write_header(next);
}

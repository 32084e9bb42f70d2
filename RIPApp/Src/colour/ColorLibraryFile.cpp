/*
 * Translates between the bytes of a library file and the header and colours in memory. A file is a
 * fixed header followed by records of equal size, with 16-bit numbers stored high byte first.
 * Loading requires a full header with the right magic, then decodes as many whole records as both
 * the stored count and the file's length allow. Saving builds the complete image in memory and
 * writes it from offset 0 without truncating the file. File errors come back as false or an empty
 * optional, and a LibraryFile closes its descriptor on every path.
 */
#include "ColorLibraryFile_private.h"

#include "foundation/StringConversion.h"
#include "platform/FullIo.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace color_library_file {

namespace {

constexpr std::array<uint8_t, 4> magic = {0x67, 0xA3, 0x91, 0xE8};
// Directly after the notice slot, which ends at 288 + 256 = 544.
constexpr size_t count_offset = 544;
constexpr uint8_t record_trailer[4] = {0x00, 0x01, 0x01, 0x00};

// Slots of the header texts: offset and width.
struct Slot {
    size_t offset;
    size_t width;
    // A pointer to member lets one table drive both decode_header and encode, so the two cannot
    // disagree about a slot.
    std::string ColorLibraryHeader::*text;
};
// The slots lie end to end from 56 to 544. The file name slot before them (8 + 48 = 56) is handled
// apart, because encode takes that text from its caller and not from the header.
constexpr Slot header_slots[] = {
    {56, 24, &ColorLibraryHeader::prefix1},  {80, 24, &ColorLibraryHeader::prefix2},
    {104, 24, &ColorLibraryHeader::prefix3}, {128, 16, &ColorLibraryHeader::suffix1},
    {144, 16, &ColorLibraryHeader::suffix2}, {160, 128, &ColorLibraryHeader::description},
    {288, 256, &ColorLibraryHeader::notice},
};
constexpr size_t file_name_offset = 8;
constexpr size_t name_width = 48;
constexpr size_t display_offset = 48;
constexpr size_t lab_offset = 52;
// Three 16-bit values fill the first six bytes of an entry; the last two are skipped on reading
// and stay zero on writing.
constexpr size_t lab_entry_size = 8;
constexpr size_t trailer_offset = 92;

// The text of a slot, cut to its width and at a zero byte.
std::string slot_text(const uint8_t* slot, size_t width) {
    // As large as the widest slot, the notice with 256 bytes; a wider slot needs a larger buffer.
    char text[256];
    counted_to_c_string(slot, text, width);
    return text;
}

void put_slot_text(uint8_t* slot, size_t width, const std::string& text) {
    c_to_counted_string(text.c_str(), slot, width);
}

int16_t get_s16(const uint8_t* p) {
    // The bytes widen to int before the shift, so no bits are lost. FF FE gives 65534, which
    // becomes -2 as a signed number.
    return int16_t(uint16_t(p[0] << 8 | p[1]));
}

void put_s16(uint8_t* p, int16_t v) {
    p[0] = uint8_t(uint16_t(v) >> 8);
    p[1] = uint8_t(v);
}

Record decode_record(const uint8_t* bytes) {
    Record r;
    r.short_name = slot_text(bytes, name_width);
    std::copy_n(bytes + display_offset, 3, r.display.begin());
    // The second value of entry 2, for example, lies at 52 + 2 * 8 + 2 * 1 = 70.
    for (size_t e = 0; e < r.lab.size(); ++e)
        for (size_t c = 0; c < 3; ++c)
            r.lab[e][c] = get_s16(bytes + lab_offset + e * lab_entry_size + 2 * c);
    return r;
}

// Expects zeroed bytes, since the padding between the fields is not written. The trailer is
// written but decode_record does not look at it.
void encode_record(const CustomColor& color, uint8_t* bytes) {
    put_slot_text(bytes, name_width, color.short_name());
    std::copy(color.display.begin(), color.display.end(), bytes + display_offset);
    for (size_t e = 0; e < color.lab.size(); ++e)
        for (size_t c = 0; c < 3; ++c)
            put_s16(bytes + lab_offset + e * lab_entry_size + 2 * c, color.lab[e][c]);
    std::copy(std::begin(record_trailer), std::end(record_trailer), bytes + trailer_offset);
}

ColorLibraryHeader decode_header(const HeaderBytes& bytes) {
    ColorLibraryHeader header;
    header.file_name = slot_text(bytes.data() + file_name_offset, name_width);
    for (const Slot& slot : header_slots)
        header.*slot.text = slot_text(bytes.data() + slot.offset, slot.width);
    header.locked = is_locked(bytes);
    return header;
}

// The number of counted records: a count below 1 (as a signed number) is none.
size_t record_count(const HeaderBytes& bytes) {
    // A stored FFFF reads as -1 and gives 0; without the clamp the conversion to size_t would make
    // it enormous.
    return size_t(std::max<int16_t>(get_s16(bytes.data() + count_offset), 0));
}

// A library file opened by its byte path, closed when it goes.
class LibraryFile {
public:
    ~LibraryFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Plain files only; the open does not wait on a pipe.
    bool open(const std::string& path, int flags) {
        // The mode counts only together with O_CREAT. The file type is then tested on the
        // descriptor and not on the path, so it is that of the very file read later. After a
        // refusal the destructor closes the descriptor.
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
        struct stat st;
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        size_ = uint64_t(st.st_size);
        return true;
    }

    // At most length bytes from offset, never more than the file holds.
    std::vector<uint8_t> read(uint64_t offset, uint64_t length) {
        // Also keeps the unsigned size_ - offset below from wrapping round. In a file of 1100
        // bytes, a longer read from 1024 is cut to 76.
        if (offset >= size_)
            return {};
        std::vector<uint8_t> bytes(size_t(std::min(length, size_ - offset)));
        size_t done = 0;
        // A failed read drops even the bytes that did arrive, so callers need only compare sizes.
        if (platform::pread_fully(fd_, bytes.data(), bytes.size(), int64_t(offset), done) != 0)
            done = 0;
        bytes.resize(done);
        return bytes;
    }

    // The first 1024 bytes; nothing when the file is shorter.
    std::optional<HeaderBytes> read_header() {
        const std::vector<uint8_t> bytes = read(0, header_size);
        if (bytes.size() != header_size)
            return std::nullopt;
        HeaderBytes header;
        std::copy(bytes.begin(), bytes.end(), header.begin());
        return header;
    }

    bool write(const std::vector<uint8_t>& bytes) {
        return platform::pwrite_fully(fd_, bytes.data(), bytes.size(), 0) == 0;
    }

    // A failed close can be the first report of a failed write.
    bool close() {
        // Cleared before the close so that the destructor does not close the same number again,
        // when it could already belong to another open file.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

} // namespace

bool has_magic(const HeaderBytes& bytes) {
    return std::equal(magic.begin(), magic.end(), bytes.begin());
}

bool is_locked(const HeaderBytes& bytes) {
    return get_s16(bytes.data() + locked_offset) == 1;
}

void fill_color(const Record& record, const ColorLibraryHeader& header, CustomColor& color) {
    color.Reset();
    color.set_short_name(record.short_name);
    // Uses the short name as the colour stored it, so the full name agrees with any cut made
    // there. Prefix "X ", short name "185" and suffix " C" give "X 185 C".
    color.set_name(header.prefix1 + color.short_name() + header.suffix1);
    color.display = record.display;
    color.lab = record.lab;
}

std::vector<uint8_t> encode(const ColorLibraryHeader& header, const std::string& file_name,
                            const std::vector<CustomColor>& colors) {
    // The zero fill supplies the padding of header and records, which nothing below writes.
    std::vector<uint8_t> bytes(header_size + record_size * colors.size(), 0);
    std::copy(magic.begin(), magic.end(), bytes.begin());
    put_slot_text(bytes.data() + file_name_offset, name_width, file_name);
    for (const Slot& slot : header_slots)
        put_slot_text(bytes.data() + slot.offset, slot.width, header.*slot.text);
    // The cast holds only up to 32767 colours, a limit Save checks before it calls this.
    put_s16(bytes.data() + count_offset, int16_t(colors.size()));
    put_s16(bytes.data() + locked_offset, header.locked ? 1 : 0);
    for (size_t k = 0; k < colors.size(); ++k)
        encode_record(colors[k], bytes.data() + header_size + record_size * k);
    return bytes;
}

// Does not test the magic; a caller that needs a real library file has to ask has_magic.
std::optional<HeaderBytes> read_header(const std::string& path) {
    LibraryFile file;
    return file.open(path, O_RDONLY) ? file.read_header() : std::nullopt;
}

std::optional<Contents> read_contents(const std::string& path) {
    LibraryFile file;
    const std::optional<HeaderBytes> header =
        file.open(path, O_RDONLY) ? file.read_header() : std::nullopt;
    if (!header || !has_magic(*header))
        return std::nullopt;

    Contents contents;
    contents.header = decode_header(*header);
    // The product is formed in 64 bits and read cuts it to the file's length, so an overstated
    // count does not enlarge the buffer.
    const std::vector<uint8_t> body =
        file.read(header_size, uint64_t(record_count(*header)) * record_size);
    // The division drops a record cut off by the end of the file: bytes for two and a half records
    // give 2.
    const size_t whole = body.size() / record_size;
    contents.records.reserve(whole);
    for (size_t k = 0; k < whole; ++k)
        contents.records.push_back(decode_record(body.data() + k * record_size));
    return contents;
}

// Numbers start at 1, so record 1 begins right after the header. The file's length sets the upper
// limit here, not the count in the header.
std::optional<Record> read_record(const std::string& path, int32_t number) {
    if (number < 1)
        return std::nullopt;
    LibraryFile file;
    if (!file.open(path, O_RDONLY))
        return std::nullopt;
    const std::vector<uint8_t> bytes =
        file.read(header_size + uint64_t(number - 1) * record_size, record_size);
    if (bytes.size() != record_size)
        return std::nullopt;
    return decode_record(bytes.data());
}

bool create_if_missing(const std::string& path) {
    LibraryFile file;
    // Opened without O_CREAT or O_TRUNC, so an existing library keeps its contents. A file created
    // below is empty and loads as a library only once a header has been written.
    if (file.open(path, O_RDWR))
        return file.close();
    LibraryFile created;
    return created.open(path, O_RDWR | O_CREAT | O_TRUNC) && created.close();
}

bool write_in_place(const std::string& path, const std::vector<uint8_t>& bytes) {
    LibraryFile file;
    if (!file.open(path, O_RDWR))
        return false;
    const bool written = file.write(bytes);
    // The close stands first so that it also runs, and is checked, after a failed write.
    return file.close() && written;
}

} // namespace color_library_file

/*
 * Converts a tweak record to and from its little-endian bytes and moves those bytes to and from
 * disk. Decoding and encoding walk the fields in the same order, which is the file format, so a
 * change to one needs the same change in the other. Both build their result aside and hand it over
 * only when complete.
 */
#include "ColorTweakFile_private.h"

#include "platform/AtomicSave.h"
#include "platform/FullIo.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace color_tweak_file {

namespace {

// Four texts, each a 2-byte count and 2 bytes per unit, then the 2-byte channel kind.
constexpr size_t largest_file = strings_offset + 4 * (2 + 2 * longest_string) + 2;

// Reads forward through the bytes. The position never passes the end, so the subtractions of it
// from the size cannot wrap.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool u16(uint16_t& v) {
        if (bytes_.size() - pos_ < 2)
            return false;
        // Low byte first: 34 12 reads as 0x1234.
        v = uint16_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        uint16_t low, high;
        // All four bytes are checked first, so a failed read does not use up the low half.
        if (bytes_.size() - pos_ < 4 || !u16(low) || !u16(high))
            return false;
        v = uint32_t(high) << 16 | low;
        return true;
    }
    bool s8(int8_t& v) {
        if (pos_ == bytes_.size())
            return false;
        v = int8_t(bytes_[pos_++]);
        return true;
    }
    // A count of 0 or less (as a signed number) is an empty string.
    bool text(std::wstring& v) {
        uint16_t count;
        if (!u16(count))
            return false;
        // A count of FFFF is -1 here and gives an empty string, with no units skipped.
        const int16_t n = int16_t(count);
        std::u16string units;
        if (n > 0) {
            // Only whole units count: 5 bytes left hold 2 units, so a count of 3 fails before any
            // space is set aside.
            if ((bytes_.size() - pos_) / 2 < size_t(n))
                return false;
            units.resize(size_t(n));
            for (char16_t& unit : units) {
                uint16_t u = 0;
                if (!u16(u))
                    return false;
                unit = char16_t(u);
            }
        }
        v = platform::from_utf16(units);
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

void put_u16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

bool put_text(std::vector<uint8_t>& out, const std::wstring& text) {
    const std::u16string units = platform::to_utf16(text);
    // The limit counts UTF-16 units, so a character that needs a surrogate pair takes two.
    if (units.size() > longest_string)
        return false;
    put_u16(out, uint16_t(units.size()));
    for (char16_t unit : units)
        put_u16(out, uint16_t(unit));
    return true;
}

} // namespace

bool decode(std::span<const uint8_t> bytes, Record& record) {
    Cursor in(bytes);
    uint32_t signature;
    if (!in.u32(signature) || signature != magic)
        return false;
    Record r;
    if (!in.u32(r.type))
        return false;
    for (int8_t& point : r.points)
        if (!in.s8(point))
            return false;
    if (!in.s8(r.density) || !in.text(r.profile_name) || !in.text(r.profile_description) ||
        !in.text(r.media_name) || !in.text(r.printer_type_name))
        return false;
    // The channel kind may be absent: a file that ends after the last string gets 4, the colour
    // kind. Bytes after the field are ignored.
    if (!in.u16(r.channel_kind))
        r.channel_kind = 4;
    record = std::move(r);
    return true;
}

bool encode(const Record& record, std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out;
    put_u16(out, uint16_t(magic));
    put_u16(out, uint16_t(magic >> 16));
    put_u16(out, uint16_t(record.type));
    put_u16(out, uint16_t(record.type >> 16));
    for (int8_t point : record.points)
        out.push_back(uint8_t(point));
    out.push_back(uint8_t(record.density));
    if (!put_text(out, record.profile_name) || !put_text(out, record.profile_description) ||
        !put_text(out, record.media_name) || !put_text(out, record.printer_type_name))
        return false;
    put_u16(out, record.channel_kind);
    bytes = std::move(out);
    return true;
}

std::optional<std::vector<uint8_t>> read(const std::wstring& path) {
    const std::optional<std::string> kernel = platform::kernel_path(path);
    if (!kernel)
        return std::nullopt;
    // Not blocking: a pipe in the folder must not hang whoever looks at it.
    const int fd = ::open(kernel->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    std::optional<std::vector<uint8_t>> result;
    // Only regular files are read; anything else gives nothing.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The cap bounds the memory taken whatever the file's size; what lies beyond it is not
        // read.
        std::vector<uint8_t> bytes(std::min<uint64_t>(uint64_t(st.st_size), largest_file));
        size_t done = 0;
        if (platform::read_fully(fd, bytes.data(), bytes.size(), done) == 0) {
            // Drops the unfilled tail if fewer bytes came than the size promised.
            bytes.resize(done);
            result = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

bool write(const std::wstring& path, std::span<const uint8_t> bytes) {
    const std::optional<std::string> target = platform::kernel_path(path);
    return target && platform::save_file(*target, bytes.data(), bytes.size()) == 0;
}

} // namespace color_tweak_file

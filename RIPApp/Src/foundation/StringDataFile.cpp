/*
 * Looks texts up by id in a binary catalogue file and returns them as wide or narrow strings.
 * Opening reads the header, which settles byte order and text width, then the group table. A
 * lookup goes from id to group, index record and text bytes, which are converted if the caller
 * wants the other width. The buffer and string forms share the same two readers. Nested calls take
 * the lock again on the same thread, so it has to be re-entrant.
 */
#include "StringDataFile.h"

#include "StringConversion_private.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <sys/types.h>
#include <vector>

namespace {

constexpr size_t header_size = 10;
constexpr size_t group_record_size = 8;
constexpr size_t index_entry_size = 8;
constexpr uint16_t eight_bit_kind = 0x7777;
constexpr uint64_t no_limit = std::numeric_limits<uint64_t>::max();

uint16_t le16(const uint8_t* b) {
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
uint16_t be16(const uint8_t* b) {
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

// The most bytes a text may have to fit a buffer of `capacity` characters of
// `unit` bytes, terminator included.
uint64_t fitting_length(std::optional<size_t> capacity, uint64_t unit) {
    if (!capacity || *capacity > no_limit / unit)
        return no_limit;
    // The bytes must number less than capacity x unit: 1024 two-byte characters allow 2047 bytes,
    // so at most 1023 whole characters and room for the terminator. A capacity of 0 lets an empty
    // text through here, but copy_to_buffer then refuses it.
    return *capacity == 0 ? 0 : uint64_t(*capacity) * unit - 1;
}

template <typename Char>
bool copy_to_buffer(const std::optional<std::basic_string<Char>>& text, Char* buffer,
                    size_t& capacity) {
    // A size equal to the capacity fails because the terminator needs a place. On failure the
    // buffer and capacity stay as they were.
    if (!text || !buffer || text->size() >= capacity)
        return false;
    std::copy(text->begin(), text->end(), buffer);
    buffer[text->size()] = Char(0);
    capacity = text->size();
    return true;
}

// A text read whole and converted to the other width; the converted text must
// still fit the caller's buffer, terminator included.
template <typename From, typename Convert>
auto convert_fitting(const std::optional<From>& source, Convert convert,
                     std::optional<size_t> capacity) -> decltype(convert(*source)) {
    if (!source)
        return std::nullopt;
    auto text = convert(*source);
    if (!text || (capacity && text->size() >= *capacity))
        return std::nullopt;
    return text;
}

template <typename String>
bool assign_found(std::optional<String>&& found, String& text) {
    if (!found)
        return false;
    text = std::move(*found);
    return true;
}

} // namespace

StringDataFile::~StringDataFile() {
    close();
}

bool StringDataFile::open(const std::wstring& path) {
    close();
    // "e": the programs the server starts do not inherit the catalogue.
    FILE* stream = std::fopen(platform::to_utf8(path).c_str(), "rbe");
    if (!stream)
        return false;
    return adopt(stream);
}

bool StringDataFile::adopt(FILE* stream) {
    CriticalSectionLock guard(lock_);
    // Closing also empties groups_. read_header adds groups with emplace, so any left from a
    // former file would win over the new ones.
    close();
    file_ = stream;
    if (!file_)
        return false;
    if (!read_header()) {
        close();
        return false;
    }
    return true;
}

void StringDataFile::close() {
    CriticalSectionLock guard(lock_);
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    groups_.clear();
    file_size_ = 0;
    reserved_ = 0;
    same_order_ = true;
    eight_bit_ = false;
}

bool StringDataFile::is_open() const {
    return file_ != nullptr;
}

uint16_t StringDataFile::to_u16(const uint8_t* bytes) const {
    return same_order_ ? le16(bytes) : be16(bytes);
}

uint32_t StringDataFile::to_u32(const uint8_t* bytes) const {
    return same_order_ ? uint32_t(le16(bytes)) | (uint32_t(le16(bytes + 2)) << 16)
                       : (uint32_t(be16(bytes)) << 16) | uint32_t(be16(bytes + 2));
}

bool StringDataFile::read_at(uint64_t offset, void* data, size_t length) {
    // Subtracting after the first test avoids the wrap that offset + length could suffer.
    // file_size_ must be set before the first call, as read_header does.
    if (offset > file_size_ || length > file_size_ - offset)
        return false;
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(data, 1, length, file_) == length;
}

bool StringDataFile::read_header() {
    if (fseeko(file_, 0, SEEK_END) != 0)
        return false;
    const off_t size = ftello(file_);
    if (size < 0)
        return false;
    file_size_ = static_cast<uint64_t>(size);

    uint8_t header[header_size];
    if (!read_at(0, header, sizeof header))
        return false;
    // The position of the kind word's non-zero half tells the order: bytes 77 77 00 00 mean
    // little-endian, 00 00 77 77 big-endian. to_u16 and to_u32 depend on same_order_, so it has to
    // be set before they are used.
    same_order_ = le16(header) != 0;
    eight_bit_ = same_order_ ? le16(header) == eight_bit_kind : be16(header + 2) == eight_bit_kind;
    reserved_ = to_u32(header + 4);
    const auto group_count = static_cast<int16_t>(to_u16(header + 8));
    // A file without groups still opens; every lookup in it then finds nothing.
    if (group_count <= 0)
        return true;

    // The count is at most 32767, so the table is bounded even before the
    // size check in read_at.
    std::vector<uint8_t> table(size_t(group_count) * group_record_size);
    if (!read_at(header_size, table.data(), table.size()))
        return false;
    for (size_t i = 0; i < table.size(); i += group_record_size) {
        Group group;
        group.number = static_cast<int16_t>(to_u16(&table[i]));
        group.count = static_cast<int16_t>(to_u16(&table[i + 2]));
        group.index_offset = to_u32(&table[i + 4]);
        groups_.emplace(group.number, group); // a group listed twice: the first wins
    }
    return true;
}

StringDataFile::Entry StringDataFile::find_entry(uint32_t id) {
    CriticalSectionLock guard(lock_);
    if (!file_)
        return {};
    // Text numbers start at 1, so number 0 becomes -1 and is refused, as are numbers from 0x8001
    // up, which turn negative in 16 bits. Id 0x00020003 means group 2, index 2.
    const auto index = static_cast<int16_t>((id & 0xFFFF) - 1);
    if (index < 0)
        return {};
    // The signed shift keeps the sign, to match the signed group numbers in the table: id
    // 0xFFFF0001 asks for group -1.
    const auto group_number = static_cast<int16_t>(static_cast<int32_t>(id) >> 16);
    const auto group = groups_.find(group_number);
    if (group == groups_.end() || index >= group->second.count)
        return {};

    uint8_t record[index_entry_size];
    // The sum is made in 64 bits so that a large index offset cannot wrap. Index offset 100 and
    // index 2 give 116.
    if (!read_at(uint64_t(group->second.index_offset) + uint64_t(index) * index_entry_size, record,
                 sizeof record))
        return {};
    Entry entry{to_u32(record), to_u32(record + 4)};
    // Offsets of 0x80000000 and above are negative when signed and count as missing, like 0.
    if (static_cast<int32_t>(entry.offset) <= 0)
        return {};
    return entry;
}

std::optional<std::string> StringDataFile::read_raw(uint32_t id, uint64_t max_length) {
    CriticalSectionLock guard(lock_);
    const Entry entry = find_entry(id);
    if (entry.offset == 0 || entry.length > max_length)
        return std::nullopt;
    if (entry.offset > file_size_ || entry.length > file_size_ - entry.offset)
        return std::nullopt; // the text cannot be read in full
    std::string bytes(entry.length, '\0');
    if (!read_at(entry.offset, bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

std::optional<std::wstring> StringDataFile::read_wide(uint32_t id, std::optional<size_t> capacity) {
    // The byte count of an 8-bit text does not tell how many wide characters it makes, so it is
    // read without a limit and the capacity is tested after conversion.
    if (eight_bit_)
        return convert_fitting(read_raw(id, no_limit), widen_checked, capacity);
    // A text of length bytes fits when length < 2 x capacity; an odd last byte
    // is no whole code unit and is dropped.
    const auto raw = read_raw(id, fitting_length(capacity, 2));
    if (!raw)
        return std::nullopt;
    const auto units = platform::utf16_from_bytes(
        std::span(reinterpret_cast<const uint8_t*>(raw->data()), raw->size()),
        same_order_ ? platform::ByteOrder::little_endian : platform::ByteOrder::big_endian);
    return platform::from_utf16(units);
}

std::optional<std::string> StringDataFile::read_narrow(uint32_t id,
                                                       std::optional<size_t> capacity) {
    if (eight_bit_)
        return read_raw(id, fitting_length(capacity, 1));
    // The capacity counts bytes of the narrow result, unknown until the conversion is done, so
    // read_wide is called without it.
    return convert_fitting(read_wide(id, std::nullopt), narrow_checked, capacity);
}

bool StringDataFile::read_text(uint32_t id, wchar_t* buffer, size_t& capacity) {
    // The reader uses the capacity to refuse a long text early; copy_to_buffer then replaces it
    // with the text's length.
    return copy_to_buffer(read_wide(id, capacity), buffer, capacity);
}

bool StringDataFile::read_text_a(uint32_t id, char* buffer, size_t& capacity) {
    return copy_to_buffer(read_narrow(id, capacity), buffer, capacity);
}

bool StringDataFile::read_text(uint32_t id, std::wstring& text) {
    return assign_found(read_wide(id, std::nullopt), text);
}

bool StringDataFile::read_text_a(uint32_t id, std::string& text) {
    return assign_found(read_narrow(id, std::nullopt), text);
}

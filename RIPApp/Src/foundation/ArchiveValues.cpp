/*
 * Turns single values into the bytes of a record and back, on top of an archive's Write and Read.
 * Numbers share two templates, one for each direction, and strings and pairs are built from these.
 * Writing uses the native order throughout; only the reading side asks the archive for its byte
 * order and adapts. Nothing marks a value's type in the data, so a reader must ask for the same
 * types in the same order as the writer.
 */
#include "ArchiveValues.h"

#include "foundation/osl_exception.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {

using platform::ByteOrder;

constexpr ByteOrder native_order =
    std::endian::native == std::endian::little ? ByteOrder::little_endian : ByteOrder::big_endian;
constexpr ByteOrder other_order =
    native_order == ByteOrder::little_endian ? ByteOrder::big_endian : ByteOrder::little_endian;

// Code units read per step of a string, so that the memory a string takes
// grows only with the data actually there.
constexpr uint32_t units_per_step = 4096;

// The argument's type sets the width in the file, so callers must pass exactly the type the format
// names.
template <class Number>
IHvArchive& write_number(IHvArchive& archive, Number value) {
    archive.Write(&value, sizeof value);
    return archive;
}

template <class Number>
Number read_number(IHvArchive& archive) {
    unsigned char bytes[sizeof(Number)];
    archive.Read(bytes, sizeof bytes);
    // The raw bytes are turned before they become a Number, so a double never exists with its
    // bytes swapped. The int32_t 258, stored as 02 01 00 00, becomes 00 00 01 02 on a big-endian
    // machine.
    if (!archive.IsNativeByteOrder())
        std::reverse(std::begin(bytes), std::end(bytes));
    Number value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class Number>
IHvArchive& read_into(IHvArchive& archive, Number& value) {
    // Assigned only after the read succeeded; when it raises, the caller's value is unchanged.
    value = read_number<Number>(archive);
    return archive;
}

} // namespace

IHvArchive& operator<<(IHvArchive& archive, bool value) {
    const uint8_t byte = value ? 0xFF : 0x00;
    archive.Write(&byte, 1);
    return archive;
}

IHvArchive& operator<<(IHvArchive& archive, int32_t value) {
    return write_number(archive, value);
}
IHvArchive& operator<<(IHvArchive& archive, uint32_t value) {
    return write_number(archive, value);
}
IHvArchive& operator<<(IHvArchive& archive, int64_t value) {
    return write_number(archive, value);
}
IHvArchive& operator<<(IHvArchive& archive, uint64_t value) {
    return write_number(archive, value);
}
IHvArchive& operator<<(IHvArchive& archive, double value) {
    return write_number(archive, value);
}

IHvArchive& operator<<(IHvArchive& archive, const std::wstring& value) {
    const std::string bytes = platform::utf16_to_bytes(platform::to_utf16(value), native_order);
    // The length field and Write both count in 32 bits.
    if (bytes.size() > UINT32_MAX)
        throw osl_logic_error(L"operator<< - string too long for an archive");
    // The cast keeps the count at four bytes, where a 64-bit size_t would write eight. One
    // character outside the basic plane counts as two units. An empty string is just the count 0.
    write_number(archive, static_cast<uint32_t>(bytes.size() / 2));
    if (!bytes.empty())
        archive.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return archive;
}

IHvArchive& operator<<(IHvArchive& archive, const ArchivePair& value) {
    write_number(archive, value.first);
    write_number(archive, value.second);
    return archive;
}

IHvArchive& operator>>(IHvArchive& archive, bool& value) {
    uint8_t byte = 0;
    archive.Read(&byte, 1);
    value = byte != 0;
    return archive;
}

IHvArchive& operator>>(IHvArchive& archive, int32_t& value) {
    return read_into(archive, value);
}
IHvArchive& operator>>(IHvArchive& archive, uint32_t& value) {
    return read_into(archive, value);
}
IHvArchive& operator>>(IHvArchive& archive, int64_t& value) {
    return read_into(archive, value);
}
IHvArchive& operator>>(IHvArchive& archive, uint64_t& value) {
    return read_into(archive, value);
}
IHvArchive& operator>>(IHvArchive& archive, double& value) {
    return read_into(archive, value);
}

IHvArchive& operator>>(IHvArchive& archive, std::wstring& value) {
    // The length is unsigned: a "negative" one is merely long, and fails
    // like any other length the data cannot hold.
    uint32_t left = read_number<uint32_t>(archive);
    const ByteOrder order = archive.IsNativeByteOrder() ? native_order : other_order;
    std::u16string units;
    std::vector<uint8_t> step;
    while (left > 0) {
        // A length of 10000 is read as 4096, 4096 and 1808 units. The cap also keeps count * 2
        // within 32 bits.
        const uint32_t count = std::min(left, units_per_step);
        step.resize(size_t(count) * 2);
        archive.Read(step.data(), count * 2);
        units += platform::utf16_from_bytes(step, order);
        left -= count;
    }
    // Converted only once all units are joined, since a surrogate pair may be split between two
    // steps.
    value = platform::from_utf16(units);
    return archive;
}

IHvArchive& operator>>(IHvArchive& archive, ArchivePair& value) {
    // Two separate reads, so bytes are reversed within each half and the halves never trade
    // places. If the second read raises, first has already changed.
    value.first = read_number<int32_t>(archive);
    value.second = read_number<int32_t>(archive);
    return archive;
}

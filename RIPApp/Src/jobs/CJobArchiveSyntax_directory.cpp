// The directories of the job archive container: their entries, the typed
// access to values, and their bytes in the file.
#include "jobs/CJobArchiveSyntax.h"

#include "foundation/StringConversion.h"
#include "jobs/JobArchiveBytes_private.h"
#include "platform/Unicode.h"

#include <cstring>
#include <vector>

using namespace job_archive_bytes;
using CDirectory = CJobArchiveSyntax::CDirectory;

namespace {

// How the inline values of an entry from the other byte order are swapped:
// the unit for the types the format swaps, 1 (nothing) for the others.
uint32_t inline_swap_unit(uint16_t type) {
    switch (type) {
    case archive_u16:
    case archive_s16:
        return 2;
    case archive_u32:
    case archive_s32:
    case archive_ratio:
    case archive_sratio:
        return 4;
    case archive_u64:
        return 8;
    default:
        return 1;
    }
}

// Widens count values of from_size bytes each to to_size bytes each.
template <class From, class To>
void widen_values(const uint8_t* from, uint8_t* to, uint32_t count) {
    // The bytes are copied through memcpy because the source and destination carry no alignment
    // promise. From is unsigned in each use here, so values are zero-extended: the byte 0xFF
    // becomes 0x00FF, even when it was stored as text.
    for (uint32_t i = 0; i < count; ++i) {
        From value;
        std::memcpy(&value, from + i * sizeof(From), sizeof(From));
        const To wide = value;
        std::memcpy(to + i * sizeof(To), &wide, sizeof(To));
    }
}

} // namespace

// Nothing records whether an entry is inline; it follows from type and count. Four 16-bit values
// take 8 bytes and stay in the field, five take 10 and go to the data area. A type of unknown size
// has length 0, so it counts as inline and its field is never taken for an offset.
bool CDirectory::Entry::is_inline() const {
    return data_length() <= value.size();
}

uint64_t CDirectory::Entry::data_length() const {
    // Widened before multiplying, since a 32-bit count times a value size of 8 can exceed 32 bits.
    return uint64_t(count) * archive_value_size(type);
}

// Meaningful only when the entry is not inline. The field is already in this machine's order,
// because set_value stores it so and read swaps it, hence the fixed true.
uint64_t CDirectory::Entry::data_offset() const {
    return load<uint64_t>(value.data(), true);
}

const CDirectory::Entry* CDirectory::set_value(uint16_t tag, const void* data, uint32_t count,
                                               uint16_t type) {
    if (data == nullptr || count < 1)
        throw CJobArchiveSyntaxException(286);
    // An inline value may be replaced, which add_file relies on when it sets the stored length
    // twice. A value in the data area has its bytes in the file already, so the first one stays,
    // even if the new one would fit inline.
    if (const Entry* present = find(tag); present != nullptr && !present->is_inline())
        return nullptr;
    Entry entry;
    entry.tag = tag;
    entry.type = type;
    entry.count = count;
    const uint64_t length = entry.data_length();
    if (length <= entry.value.size()) {
        std::memcpy(entry.value.data(), data, size_t(length));
    } else {
        if (length > UINT32_MAX)
            throw CJobArchiveSyntaxException(286);
        // The offset must be taken before the write moves the position. If the write throws, the
        // entry never reaches the map, so the directory does not point at partial data.
        store<uint64_t>(entry.value.data(), owner_.get_position());
        owner_.write(data, uint32_t(length));
    }
    return &(entries_[tag] = entry);
}

void CDirectory::get_value(uint16_t tag, void* destination, uint32_t capacity,
                           uint16_t wanted_type) {
    const Entry* entry = find(tag);
    if (entry == nullptr || entry->count == 0 || capacity < entry->count)
        throw CJobArchiveSyntaxException(286);
    const uint16_t stored = entry->type;
    const bool bytes = stored == archive_byte || stored == archive_char;
    // Only widening among the unsigned types and text is allowed: a 16-bit value can be read as 32
    // bits, but not the reverse, and a 64-bit value only as itself. Signed, ratio, floating and
    // undefined entries are refused even when asked for as their own type.
    const bool convertible =
        (bytes && (wanted_type == archive_byte || wanted_type == archive_char ||
                   wanted_type == archive_u16 || wanted_type == archive_u32)) ||
        (stored == archive_u16 && (wanted_type == archive_u16 || wanted_type == archive_u32)) ||
        (stored == archive_u32 && wanted_type == archive_u32) ||
        (stored == archive_u64 && wanted_type == archive_u64);
    if (!convertible)
        throw CJobArchiveSyntaxException(286);

    // No larger than the caller's own room: a conversion only ever widens.
    const uint64_t length = entry->data_length();
    if (length > UINT32_MAX)
        throw CJobArchiveSyntaxException(286);
    std::vector<uint8_t> values(static_cast<size_t>(length));
    if (entry->is_inline()) {
        std::memcpy(values.data(), entry->value.data(), size_t(length));
    } else {
        // The position is restored, so fetching a value does not disturb a caller reading the file
        // in sequence. Values in the data area are still in the file's order and are swapped after
        // this, while inline ones were swapped in read.
        owner_.read_at(values.data(), uint32_t(length), entry->data_offset(), true);
        if (!owner_.is_same_byte_order())
            swap_units(values.data(), entry->count, archive_value_size(stored));
    }

    auto* out = static_cast<uint8_t*>(destination);
    const uint32_t count = entry->count;
    if (stored == wanted_type ||
        (bytes && (wanted_type == archive_byte || wanted_type == archive_char)))
        std::memcpy(out, values.data(), values.size());
    else if (bytes && wanted_type == archive_u16)
        widen_values<uint8_t, uint16_t>(values.data(), out, count);
    else if (bytes)
        widen_values<uint8_t, uint32_t>(values.data(), out, count);
    else
        widen_values<uint16_t, uint32_t>(values.data(), out, count);
}

void CDirectory::set_bytes(uint16_t tag, const void* data, uint32_t count) {
    set_value(tag, data, count, archive_byte);
}

void CDirectory::get_bytes(uint16_t tag, void* destination, uint32_t capacity) {
    get_value(tag, destination, capacity, archive_byte);
}

void CDirectory::set_u32(uint16_t tag, uint32_t value) {
    set_value(tag, &value, 1, archive_u32);
}

// With room for one value, an entry with a larger count is refused. Narrower unsigned entries are
// accepted and widened.
uint32_t CDirectory::get_u32(uint16_t tag) {
    uint32_t value = 0;
    get_value(tag, &value, 1, archive_u32);
    return value;
}

void CDirectory::set_int64(uint16_t tag, uint64_t value) {
    set_value(tag, &value, 1, archive_u64);
}

uint64_t CDirectory::get_int64(uint16_t tag) {
    uint64_t value = 0;
    get_value(tag, &value, 1, archive_u64);
    return value;
}

void CDirectory::set_bool(uint16_t tag, bool value) {
    set_u32(tag, value ? 1 : 0);
}

bool CDirectory::get_bool(uint16_t tag) {
    return get_u32(tag) != 0;
}

void CDirectory::set_string(uint16_t tag, const std::wstring& text) {
    std::u16string units = platform::to_utf16(text);
    // The terminator is part of the count, so an empty string still has a count of 1 and is not
    // refused by set_value. "abc" takes 4 units, 8 bytes, and stays inline; "abcd" takes 10 bytes
    // and goes to the data area.
    units.push_back(u'\0');
    set_value(tag, units.data(), uint32_t(units.size()), archive_u16);
}

std::wstring CDirectory::get_string(uint16_t tag) {
    // The type is checked here to choose the decoding; a count of 0 passes this check and is
    // refused by get_value with 286. Text without a zero is taken whole, as find then gives npos.
    const Entry* entry = find(tag);
    if (entry == nullptr || (entry->type != archive_char && entry->type != archive_u16))
        throw CJobArchiveSyntaxException(285);
    if (entry->type == archive_char) {
        std::string text(entry->count, '\0');
        get_value(tag, text.data(), entry->count, archive_char);
        return widen(text.substr(0, text.find('\0')));
    }
    std::u16string units(entry->count, u'\0');
    get_value(tag, units.data(), entry->count, archive_u16);
    return platform::from_utf16(units.substr(0, units.find(u'\0')));
}

uint32_t CDirectory::get_count(uint16_t tag) const {
    const Entry* entry = find(tag);
    return entry != nullptr ? entry->count : 0;
}

const CDirectory::Entry* CDirectory::find(uint16_t tag) const {
    const auto it = entries_.find(tag);
    return it != entries_.end() ? &it->second : nullptr;
}

// Follows the owner's list, not an offset in the file. The index is checked first because
// directory throws for one that does not exist.
CDirectory* CDirectory::next() {
    return index_ + 1 < owner_.directory_count() ? owner_.directory(index_ + 1) : nullptr;
}

// Leaves the position just after the last entry, at the offset of the next directory, which is
// left for the caller to read.
void CDirectory::read() {
    const bool same = owner_.is_same_byte_order();
    const uint64_t size = owner_.get_file_size();
    uint8_t field[entry_size];
    owner_.read(field, 2);
    const uint16_t count = load<uint16_t>(field, same);
    // The entries and the next offset must lie inside the file.
    const uint64_t position = owner_.get_position();
    // Comparing what remains, after ruling out a position past the end, keeps the arithmetic from
    // wrapping. Three entries need 3 * 16 + 8 = 56 bytes after the count.
    if (position > size || size - position < entry_size * uint64_t(count) + 8)
        throw CJobArchiveSyntaxException(281);
    for (uint16_t i = 0; i < count; ++i) {
        owner_.read(field, entry_size);
        Entry entry;
        entry.tag = load<uint16_t>(field, same);
        entry.type = load<uint16_t>(field + 2, same);
        entry.count = load<uint32_t>(field + 4, same);
        std::memcpy(entry.value.data(), field + 8, entry.value.size());
        // Type and count must be converted before this, since is_inline depends on them. Three
        // inline 16-bit values are swapped as 6 / 2 = 3 units, leaving the last two bytes of the
        // field alone; an offset is swapped as one 8-byte unit.
        if (!same) {
            if (entry.is_inline()) {
                const uint32_t unit = inline_swap_unit(entry.type);
                swap_units(entry.value.data(), entry.data_length() / unit, unit);
            } else
                swap_units(entry.value.data(), 1, 8);
        }
        if (!entry.is_inline()) {
            const uint64_t length = entry.data_length();
            // The length is tested first so that size - length cannot wrap. In a file of 1000
            // bytes, 100 bytes of values may start at 900 at the latest.
            if (length > size || entry.data_offset() > size - length)
                throw CJobArchiveSyntaxException(281);
        }
        // If a tag occurs twice, the later entry replaces the earlier one.
        entries_[entry.tag] = entry;
    }
}

void CDirectory::write() {
    uint8_t field[entry_size];
    store<uint16_t>(field, uint16_t(entries_.size()));
    owner_.write(field, 2);
    // The map's order gives the rising tag order the format requires. Values in the data area were
    // written by set_value, so only their offsets go out here.
    for (const auto& [tag, entry] : entries_) {
        store<uint16_t>(field, entry.tag);
        store<uint16_t>(field + 2, entry.type);
        store<uint32_t>(field + 4, entry.count);
        std::memcpy(field + 8, entry.value.data(), entry.value.size());
        owner_.write(field, entry_size);
    }
}

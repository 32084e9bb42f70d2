// Reading TIFF-structured files: the header, the IFD chain and typed values,
// every length bounded by the file's size before it is read or allocated.
#include "hvf/TIFFFile.h"

#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/RasterTexts_private.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>

namespace {

[[noreturn]] void damaged() {
    throw osl_runtime_error(get_text(raster_text::damaged));
}

uint16_t get16(const uint8_t* at, bool swap) {
    uint16_t v;
    std::memcpy(&v, at, 2);
    return swap ? __builtin_bswap16(v) : v;
}

uint32_t get32(const uint8_t* at, bool swap) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return swap ? __builtin_bswap32(v) : v;
}

// Puts elements of size bytes into machine order in place. RATIONALs are two
// LONGs, each swapped where it stands; a DOUBLE is one 8-byte number.
void swap_elements(uint8_t* data, size_t bytes, uint32_t size, uint16_t type) {
    // Only whole elements are turned, so bytes short of a full element at the end stay as they
    // are.
    for (size_t at = 0; at + size <= bytes; at += size) {
        uint8_t* e = data + at;
        switch (size) {
        case 1:
            break;
        case 2:
            std::reverse(e, e + 2);
            break;
        case 4:
            std::reverse(e, e + 4);
            break;
        case 8:
            if (type == tiff_double) {
                std::reverse(e, e + 8);
            } else {
                std::reverse(e, e + 4);
                std::reverse(e + 4, e + 8);
            }
            break;
        default:
            throw osl_runtime_error(
                format_text1(raster_text::bad_swap_size, to_wstring(int32_t(size))));
        }
    }
}

// The bytes a reader may need to hold an entry's values: unknown types count
// one byte a value, so that their count is bounded too.
uint64_t value_bytes(const TIFFFile::Entry& e) {
    // The product is taken in 64 bits, since a 32-bit count times 8 can exceed 32 bits.
    return uint64_t(e.count) * std::max<uint32_t>(tiff_element_size(e.type), 1);
}

} // namespace

void TIFFFile::read_exact(uint64_t offset, uint32_t length, void* buffer) {
    // The first comparison keeps the subtraction in the second from wrapping. In a file of 100
    // bytes a read of 20 may start at 80 but not at 81.
    if (length > file_size_ || offset > file_size_ - length)
        damaged();
    // The position is handed over as its low and high 32-bit halves.
    file_->setpos8(static_cast<uint32_t>(offset), static_cast<uint32_t>(offset >> 32));
    if (file_->read(buffer, length) != length)
        damaged(); // the file shrank while it was read
}

void TIFFFile::read_at(uint32_t offset, uint32_t length, void* buffer) {
    if (!file_ || writing_)
        throw osl_logic_error(L"TIFF file not open for reading.");
    read_exact(offset, length, buffer);
}

uint32_t TIFFFile::read_header() {
    std::array<uint8_t, 8> h{};
    // A file shorter than 8 bytes is read as far as it goes and the rest stays zero. A wrong mark
    // or magic number is thus reported as such before the shortness is.
    const auto available = static_cast<uint32_t>(std::min<uint64_t>(file_size_, h.size()));
    read_exact(0, available, h.data());
    if (h[0] != h[1])
        throw osl_runtime_error(
            format_text2(raster_text::bad_byte_order, to_wstring(h[0]), to_wstring(h[1])));
    // Lower case marks the private variant, whichever byte order the letter names. It is compared
    // with the variant asked for at open, so neither kind is taken for the other.
    const bool lower = h[0] == 'i' || h[0] == 'm';
    if (h[0] == 'I' || h[0] == 'i')
        swap_ = false;
    else if (h[0] == 'M' || h[0] == 'm')
        swap_ = true;
    else
        throw osl_runtime_error(
            format_text2(raster_text::bad_byte_order, to_wstring(h[0]), to_wstring(h[1])));
    if (lower != variant_)
        throw osl_runtime_error(get_text(raster_text::wrong_variant));
    // The mark must be decoded first: 42 lies as 00 2A in an "MM" file and as 2A 00 in an "II"
    // file.
    const uint16_t magic = get16(&h[2], swap_);
    if (magic != (variant_ ? 66 : 42))
        throw osl_runtime_error(format_text1(raster_text::bad_magic, to_wstring(int32_t(magic))));
    // Three bytes, 'I', 'I' and 2A, get this far, because the zero filling completes the magic
    // number; they are refused here for want of an IFD offset.
    if (available < h.size())
        damaged();
    return get32(&h[4], swap_);
}

void TIFFFile::read_ifd_chain(uint32_t offset) {
    std::set<uint32_t> seen;
    // A sound file's IFDs never overlap, so together they fit in the file:
    // this bounds both the chain's length and what is read for it.
    uint64_t ifd_bytes = 0;
    // An offset of 0 ends the chain. When the header itself holds 0, the file opens with no IFDs
    // and ifd_count gives 0.
    while (offset != 0) {
        // An offset met a second time means that the chain loops, and following it would never
        // end.
        if (!seen.insert(offset).second)
            damaged();
        std::array<uint8_t, 4> word{};
        // The count is read alone first, because only it tells how long the IFD is; the second
        // read then fetches the whole IFD, count included.
        read_exact(offset, 2, word.data());
        const uint16_t count = get16(word.data(), swap_);
        // Ten entries give 2 + 120 + 4 = 126 bytes. Even 65535 entries give only 786426, so the
        // sum cannot overflow.
        const uint32_t length = 2 + uint32_t(count) * 12 + 4;
        ifd_bytes += length;
        // Tested before the vector is made, so the memory taken for an IFD is never larger than
        // the file.
        if (ifd_bytes > file_size_)
            damaged();
        std::vector<uint8_t> bytes(length);
        read_exact(offset, length, bytes.data());
        Ifd ifd;
        ifd.entries.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* at = bytes.data() + 2 + i * 12;
            Entry e;
            e.tag = get16(at, swap_);
            e.type = get16(at + 2, swap_);
            e.count = get32(at + 4, swap_);
            // Copied unswapped, because the type and count decide whether these bytes are the
            // values themselves or an offset.
            std::memcpy(&e.value, at + 8, 4);
            if (swap_) {
                const uint32_t size = tiff_element_size(e.type);
                // Values inside the entry are swapped element by element. One SHORT of 42 in an
                // "MM" file lies as 00 2A 00 00 and must become 2A 00 00 00; turning all four
                // bytes as one number would put it in the second SHORT. Offsets, and the values of
                // unknown types, are swapped as one 32-bit number.
                if (size != 0 && uint64_t(e.count) * size <= 4)
                    swap_elements(reinterpret_cast<uint8_t*>(&e.value), 4, size, e.type);
                else
                    e.value = __builtin_bswap32(e.value);
            }
            ifd.entries.push_back(e);
        }
        ifds_.push_back(std::move(ifd));
        // The link to the next IFD stands right behind the last entry.
        offset = get32(bytes.data() + 2 + uint32_t(count) * 12, swap_);
    }
}

// find_tag, get_count and get_tag all come through here, so a wrong index throws in each of them,
// while an absent tag is an ordinary result.
const TIFFFile::Ifd& TIFFFile::ifd_at(uint32_t ifd) const {
    if (ifd >= ifds_.size())
        throw osl_logic_error(L"IFD out of range.");
    return ifds_[ifd];
}

const TIFFFile::Entry* TIFFFile::find_entry(uint32_t ifd, uint16_t tag) const {
    const std::vector<Entry>& entries = ifd_at(ifd).entries;
    // The search relies on ascending tags, the order add_tag keeps and TIFF prescribes. The
    // pointer returned leads into the IFD's vector and holds only while that is unchanged.
    const auto at = std::lower_bound(entries.begin(), entries.end(), tag,
                                     [](const Entry& e, uint16_t t) { return e.tag < t; });
    return at != entries.end() && at->tag == tag ? &*at : nullptr;
}

bool TIFFFile::find_tag(uint32_t ifd, uint16_t tag, uint16_t* type, uint32_t* count,
                        uint32_t* value) const {
    const Entry* e = find_entry(ifd, tag);
    if (e == nullptr)
        return false;
    if (type != nullptr)
        *type = e->type;
    if (count != nullptr)
        *count = e->count;
    if (value != nullptr)
        *value = e->value;
    return true;
}

uint32_t TIFFFile::get_count(uint32_t ifd, uint16_t tag) const {
    const Entry* e = find_entry(ifd, tag);
    if (e == nullptr)
        return 0;
    const uint64_t bytes = value_bytes(*e);
    // Up to 4 bytes sit in the entry, so there is no offset to check. Beyond that the whole run
    // must fit: 100 LONGs take 400 bytes and, in a file of 1000, may start at 600 at the latest.
    if (bytes > 4 && (bytes > file_size_ || e->value > file_size_ - bytes))
        damaged();
    return e->count;
}

// The size is that of the stored type, not of the type the caller wants; get_tag converts
// afterwards.
std::vector<uint8_t> TIFFFile::read_values(const Entry& e, uint32_t size) {
    const uint64_t bytes = uint64_t(e.count) * size;
    if (bytes <= 4) {
        // Already in machine order.
        const auto* inside = reinterpret_cast<const uint8_t*>(&e.value);
        return std::vector<uint8_t>(inside, inside + bytes);
    }
    // The check comes before the vector is made, so a false count cannot cause a huge allocation.
    if (bytes > file_size_ || e.value > file_size_ - bytes)
        damaged();
    std::vector<uint8_t> values(static_cast<size_t>(bytes));
    read_exact(e.value, static_cast<uint32_t>(bytes), values.data());
    // Only values fetched from elsewhere in the file are swapped here. Those inside the entry were
    // turned by read_ifd_chain, and a second swap would undo that.
    if (swap_)
        swap_elements(values.data(), values.size(), size, e.type);
    return values;
}

bool TIFFFile::get_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, uint16_t wanted_type,
                       uint32_t element_size, void* destination) {
    const Entry* found = find_entry(ifd, tag);
    if (found == nullptr)
        return false;
    const Entry e = *found;
    // The stored count is compared, before any conversion. ASCII "abc" with its NUL counts 4 and
    // needs a capacity of 4, even when wide text is wanted.
    if (e.count > capacity)
        throw osl_logic_error(L"TIFF value buffer too small");
    // The plain copy below writes count x element_size bytes; it stays within the destination only
    // if both sides mean the same element size.
    if (element_size == 0 || element_size != tiff_element_size(wanted_type))
        throw osl_logic_error(L"Invalid TIFF field type.");
    const uint16_t stored = e.type;

    // A count of 0 copies nothing and still returns true, so the caller cannot take true as a sign
    // that the destination was filled.
    if (stored == wanted_type) {
        const std::vector<uint8_t> values = read_values(e, element_size);
        std::copy(values.begin(), values.end(), static_cast<uint8_t*>(destination));
        return true;
    }
    if (stored == tiff_short && wanted_type == tiff_long) {
        // read_values has already put the SHORTs into machine order, hence the false given to
        // get16 below.
        const std::vector<uint8_t> values = read_values(e, 2);
        auto* out = static_cast<uint32_t*>(destination);
        for (uint32_t i = 0; i < e.count; ++i)
            out[i] = get16(values.data() + 2 * i, false);
        return true;
    }
    if (stored == tiff_byte && wanted_type == tiff_short) {
        const std::vector<uint8_t> values = read_values(e, 1);
        auto* out = static_cast<uint16_t*>(destination);
        std::copy(values.begin(), values.end(), out);
        return true;
    }
    if (stored == tiff_ascii && wanted_type == tiff_wide) {
        const std::vector<uint8_t> values = read_values(e, 1);
        // Text ends at its first NUL, or at the last stored byte when there is none.
        const std::string text(values.begin(), std::find(values.begin(), values.end(), uint8_t(0)));
        const std::u16string units = platform::to_utf16(widen(text));
        auto* out = static_cast<char16_t*>(destination);
        // Conversion can change the length, so the result is cut to capacity; the NUL is added
        // only if an element is left over.
        const size_t n = std::min<size_t>(units.size(), capacity);
        std::copy_n(units.begin(), n, out);
        if (n < capacity)
            out[n] = 0;
        return true;
    }
    if (stored == tiff_wide && wanted_type == tiff_ascii) {
        const std::vector<uint8_t> values = read_values(e, 2);
        std::u16string units(values.size() / 2, u'\0');
        // Both vectors may hand out null pointers when empty, which memcpy does not allow.
        if (!units.empty())
            std::memcpy(units.data(), values.data(), units.size() * 2);
        units.erase(std::find(units.begin(), units.end(), u'\0'), units.end());
        const std::string text = narrow(platform::from_utf16(units));
        auto* out = static_cast<char*>(destination);
        // A character may need several bytes in the thread's locale, so the narrow text can be
        // longer than the stored count and is cut here.
        const size_t n = std::min<size_t>(text.size(), capacity);
        std::copy_n(text.begin(), n, out);
        if (n < capacity)
            out[n] = 0;
        return true;
    }
    // Conversions that could lose digits, such as stored LONG for wanted SHORT, end here too.
    throw osl_runtime_error(format_text2(raster_text::bad_type, to_wstring(int32_t(wanted_type)),
                                         to_wstring(int32_t(stored))));
}

bool TIFFFile::get_byte_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, uint8_t* destination) {
    return get_tag(ifd, tag, capacity, tiff_byte, 1, destination);
}

bool TIFFFile::get_wide_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, wchar_t* destination) {
    // The values go through a UTF-16 buffer because wchar_t may be wider than 2 bytes; get_tag
    // could not fill the destination directly. When the tag is absent the destination is left
    // untouched.
    std::u16string units(capacity, u'\0');
    if (!get_tag(ifd, tag, capacity, tiff_wide, 2, units.data()))
        return false;
    units.erase(std::find(units.begin(), units.end(), u'\0'), units.end());
    const std::wstring text = platform::from_utf16(units);
    const size_t n = std::min<size_t>(text.size(), capacity);
    std::copy_n(text.begin(), n, destination);
    if (n < capacity)
        destination[n] = L'\0';
    return true;
}

bool TIFFFile::get_short_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, uint16_t* destination) {
    return get_tag(ifd, tag, capacity, tiff_short, 2, destination);
}

bool TIFFFile::get_long_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, uint32_t* destination) {
    return get_tag(ifd, tag, capacity, tiff_long, 4, destination);
}

// Only an exact SLONG is accepted: the widening of SHORT in get_tag applies to wanted LONG alone.
bool TIFFFile::get_slong_tag(uint32_t ifd, uint16_t tag, uint32_t capacity, int32_t* destination) {
    return get_tag(ifd, tag, capacity, tiff_slong, 4, destination);
}

bool TIFFFile::get_rational_tag(uint32_t ifd, uint16_t tag, uint32_t capacity,
                                uint32_t* destination) {
    // One element is a pair of 8 bytes, so a capacity of 1 fills two numbers, numerator first.
    return get_tag(ifd, tag, capacity, tiff_rational, 8, destination);
}

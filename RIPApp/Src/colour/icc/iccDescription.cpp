/*
 * Converts a text description tag between its big-endian bytes and three parts held in memory:
 * ASCII, Unicode and ScriptCode. The parts follow one another without offsets, so read_fields and
 * write must go through them in the same order, and encoded_size must add up the same pieces. read
 * tests the type, lets read_fields throw at the first fault and then clears the two later parts.
 */
#include "iccDescription.h"

#include "iccEioBuffer.h"
#include "iccSignature.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

using Error = iccDescription::iccDescriptionError;

constexpr uint32_t desc_type = icc_signature("desc");

// Turns a short read into an exception, so that read_fields can run straight through.
void read_or_throw(bool ok) {
    if (!ok)
        throw Error::truncated;
}

} // namespace

void iccDescription::clear_unicode_and_script() {
    unicode_language_ = 0;
    unicode_.clear();
    script_code_ = 0;
    script_count_ = 0;
    script_bytes_ = {};
}

void iccDescription::read_fields(iccEioBuffer& buffer) {
    uint32_t reserved;
    read_or_throw(buffer.read_u32s(&reserved, 1));

    uint32_t ascii_count;
    read_or_throw(buffer.read_u32s(&ascii_count, 1));
    // The old text goes only once the new count is known; a tag that ends before it leaves the old
    // text in place.
    ascii_.reset();
    if (ascii_count > 0) {
        // Checked before the allocation, so a false count cannot ask for up to 4 GiB.
        if (ascii_count > buffer.remaining())
            throw Error::truncated;
        std::vector<uint8_t> bytes(ascii_count);
        read_or_throw(buffer.read_bytes(bytes.data(), ascii_count));
        if (bytes.back() != 0)
            throw Error::unterminated_ascii;
        // The string stops at the first NUL, even when the counted bytes go on after it.
        ascii_.emplace(reinterpret_cast<const char*>(bytes.data()));
    }

    read_or_throw(buffer.read_u32s(&unicode_language_, 1));
    uint32_t unicode_count;
    read_or_throw(buffer.read_u32s(&unicode_count, 1));
    unicode_.clear();
    if (unicode_count > 0) {
        // Dividing the remainder avoids doubling the count, which would wrap to 0 for 0x80000000.
        if (unicode_count > buffer.remaining() / 2)
            throw Error::truncated;
        std::vector<uint16_t> units(unicode_count);
        read_or_throw(buffer.read_u16s(units.data(), unicode_count));
        // One closing NUL is dropped, but unlike the ASCII part a text without one is accepted.
        if (units.back() == 0)
            units.pop_back();
        unicode_ = platform::from_utf16(std::u16string(units.begin(), units.end()));
    }

    read_or_throw(buffer.read_u16s(&script_code_, 1));
    read_or_throw(buffer.read_bytes(&script_count_, 1));
    std::array<uint8_t, script_code_size> bytes;
    read_or_throw(buffer.read_bytes(bytes.data(), script_code_size));
    // All 67 bytes are consumed whatever the count says. A count of 200 keeps 67 bytes, one of 5
    // keeps 5 and leaves the rest zero.
    const size_t kept = std::min<size_t>(script_count_, script_code_size);
    script_bytes_ = {};
    std::copy_n(bytes.begin(), kept, script_bytes_.begin());
}

bool iccDescription::read(iccEioBuffer* buffer) {
    try {
        if (!buffer)
            throw Error::truncated;
        // Peeking leaves the position alone, so another decoder can still take a tag of a
        // different type.
        if (buffer->peek_u32() != desc_type)
            return false;
        uint32_t type;
        buffer->read_u32(type);
        read_fields(*buffer);
    } catch (Error) {
        clear_unicode_and_script();
    } catch (const std::bad_alloc&) {
        clear_unicode_and_script();
    }
    return true;
}

// Short writes are not reported: the buffer needs encoded_size() bytes left.
bool iccDescription::write(iccEioBuffer* buffer) const {
    if (!buffer)
        return false;
    buffer->write_u32(desc_type).write_u32(0);
    if (ascii_) {
        buffer->write_u32(uint32_t(ascii_->size() + 1));
        buffer->write_bytes(reinterpret_cast<const uint8_t*>(ascii_->c_str()),
                            uint32_t(ascii_->size() + 1));
    } else {
        buffer->write_u32(0);
    }
    buffer->write_u32(unicode_language_);
    if (!unicode_.empty()) {
        const std::u16string text = platform::to_utf16(unicode_);
        std::vector<uint16_t> units(text.begin(), text.end());
        // The stored count includes the terminator: "AB" is written as 3 units, 6 bytes.
        units.push_back(0);
        buffer->write_u32(uint32_t(units.size()));
        buffer->write_u16s(units.data(), uint32_t(units.size()));
    } else {
        buffer->write_u32(0);
    }
    buffer->write_u16(script_code_).write_u8(script_count_);
    buffer->write_bytes(script_bytes_.data(), script_code_size);
    return true;
}

uint32_t iccDescription::encoded_size() const {
    // Five 32-bit words, the 2-byte script code, its count byte and 67 script bytes make 90; an
    // ASCII text "abc" brings it to 94.
    uint32_t size = 90;
    if (ascii_)
        size += uint32_t(ascii_->size() + 1);
    if (!unicode_.empty())
        size += uint32_t(2 * (platform::to_utf16(unicode_).size() + 1));
    return size;
}

bool iccDescription::set_ascii(const char* text) {
    ascii_.reset();
    if (!text)
        return true;
    try {
        ascii_.emplace(text);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void iccDescription::set_unicode(uint32_t language, std::wstring text) {
    unicode_language_ = language;
    unicode_ = std::move(text);
}

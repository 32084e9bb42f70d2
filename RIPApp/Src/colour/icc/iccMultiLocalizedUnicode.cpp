/*
 * Turns the record table of an 'mluc' tag into a list of texts that the lookups scan from the
 * front. read_records throws through need at the first bad field, and read turns that, or a failed
 * allocation, into false and an empty list. Both lookups copy their hit into the one result_, so
 * each call changes what an earlier reference shows.
 */
#include "iccMultiLocalizedUnicode.h"

#include "iccEioBuffer.h"
#include "iccSignature.h"
#include "platform/Unicode.h"

#include <new>

namespace {

using Error = iccMultiLocalizedUnicode::iccMultiLocalizedUnicodeError;

constexpr uint32_t records_start = 16;
constexpr uint32_t record_size = 12;

void need(bool ok) {
    if (!ok)
        throw Error::bad_tag;
}

} // namespace

void iccMultiLocalizedUnicode::read_records(iccEioBuffer& buffer) {
    uint32_t type = 0, reserved = 0, count = 0, size = 0;
    buffer.read_u32(type);
    need(type == icc_signature("mluc"));
    // With these words read from the start of the tag, it holds at least 16 bytes, so the
    // subtraction below cannot wrap. A tag of 40 bytes then admits (40 - 16) / 12 = 2 records.
    need(buffer.read_u32s(&reserved, 1) && buffer.read_u32s(&count, 1) &&
         buffer.read_u32s(&size, 1));
    need(size == record_size);
    entries_.clear();
    // Every record must lie inside the tag, so the count is bounded by its size.
    need(count <= (buffer.capacity() - records_start) / record_size);

    for (uint32_t i = 0; i < count; ++i) {
        // Reading the previous record's text moved the position, so each record is sought afresh.
        need(buffer.seek(records_start + record_size * i));
        uint8_t codes[4];
        uint32_t length = 0, offset = 0;
        need(buffer.read_bytes(codes, 4) && buffer.read_u32s(&length, 1) &&
             buffer.read_u32s(&offset, 1));
        // The length is in bytes, two for each UTF-16 unit.
        need(length % 2 == 0);
        // A text outside the tag fails the read rather than reading from
        // wherever the buffer happens to stand.
        need(offset <= buffer.capacity() && length <= buffer.capacity() - offset);

        Entry entry{std::string(reinterpret_cast<const char*>(codes), 2),
                    std::string(reinterpret_cast<const char*>(codes + 2), 2),
                    {}};
        if (length > 0) {
            need(buffer.seek(offset));
            std::u16string units(length / 2, u'\0');
            for (char16_t& unit : units) {
                uint16_t value;
                need(buffer.read_u16s(&value, 1));
                unit = char16_t(value);
            }
            entry.text = platform::from_utf16(units);
        }
        entries_.push_back(std::move(entry));
    }
}

bool iccMultiLocalizedUnicode::read(iccEioBuffer* buffer) {
    try {
        if (!buffer)
            throw Error::no_buffer;
        read_records(*buffer);
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    // Records read before the bad one are dropped as well.
    entries_.clear();
    return false;
}

const std::wstring& iccMultiLocalizedUnicode::lookup(std::string_view language,
                                                     std::string_view country) {
    result_.clear();
    for (const auto& entry : entries_)
        if (entry.language == language && entry.country == country) {
            result_ = entry.text;
            break;
        }
    return result_;
}

// The country is ignored: with en/US stored before en/GB, "en" gives the US text.
const std::wstring& iccMultiLocalizedUnicode::lookup_language(std::string_view language) {
    result_.clear();
    for (const auto& entry : entries_)
        if (entry.language == language) {
            result_ = entry.text;
            break;
        }
    return result_;
}

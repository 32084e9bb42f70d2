// The defaults of the virtual layer, and the typed operations on headers and
// the tags other than LUTs.
#include "iccProfileIO.h"

#include "iccDescription.h"
#include "iccEioBuffer.h"
#include "iccFixed_private.h"
#include "iccHeader.h"
#include "iccMultiLocalizedUnicode.h"
#include "iccProfileIO_private.h"
#include "iccSequenceDesc.h"
#include "iccSignature.h"

#include <cstring>

using icc_profile_io::decode_tag;
using icc_profile_io::encode_tag;

namespace {

constexpr uint32_t text_type = icc_signature("text");
constexpr uint32_t date_time_type = icc_signature("dtim");
constexpr uint32_t xyz_type = icc_signature("XYZ ");
constexpr uint32_t uint8_type = icc_signature("ui08");
constexpr uint32_t uint16_type = icc_signature("ui16");
constexpr uint32_t head_size = 8; // type and reserved bytes

// An object the caller already has is reused with its contents, which is what lets a sequence read
// append to existing records. The allocation may throw, so callers catch bad_alloc.
template <typename Object>
Object& made(std::unique_ptr<Object>& object) {
    if (!object)
        object = std::make_unique<Object>();
    return *object;
}

// A tag object read through its own read().
template <typename Object>
bool read_object(iccProfileIO& io, uint32_t signature, std::unique_ptr<Object>& object) {
    // The object is made before the tag is looked for, so a null pointer is filled even when the
    // read then fails.
    try {
        Object& target = made(object);
        return decode_tag(io, signature,
                          [&](iccEioBuffer& buffer, uint32_t) { return target.read(&buffer); });
    } catch (const std::bad_alloc&) {
        return false;
    }
}

template <typename Object>
bool write_object(iccProfileIO& io, uint32_t signature, const Object& object) {
    // The block is sized before anything is encoded, so encoded_size() must agree with what the
    // object's write() produces.
    return encode_tag(io, signature, object.encoded_size(),
                      [&](iccEioBuffer& buffer) { return object.write(&buffer); });
}

// Every tag type written here starts with these 8 bytes: the type signature and a reserved zero
// word.
bool write_head(iccEioBuffer& buffer, uint32_t type) {
    const uint32_t head[] = {type, 0};
    return buffer.write_u32s(head, 2);
}

// The overloads let one array template serve both value widths and both directions: a pointer to
// mutable values reads, a pointer to const values writes.
bool transfer(iccEioBuffer& buffer, uint8_t* values, uint32_t count) {
    return buffer.read_bytes(values, count);
}
bool transfer(iccEioBuffer& buffer, uint16_t* values, uint32_t count) {
    return buffer.read_u16s(values, count);
}
bool transfer(iccEioBuffer& buffer, const uint8_t* values, uint32_t count) {
    return buffer.write_bytes(values, count);
}
bool transfer(iccEioBuffer& buffer, const uint16_t* values, uint32_t count) {
    return buffer.write_u16s(values, count);
}

// The values after the 8-byte head, as many whole ones as the tag holds; true
// only for the array's own type with one value at least.
template <typename Value>
bool read_array(iccProfileIO& io, uint32_t signature, uint32_t type, std::vector<Value>& values) {
    values.clear();
    try {
        return decode_tag(io, signature, [&](iccEioBuffer& buffer, uint32_t size) {
            if (size < head_size)
                return false;
            const uint32_t stored_type = buffer.peek_u32();
            // The division drops an incomplete last value: a 13-byte tag of 16-bit values holds
            // (13 - 8) / 2 = 2, and its last byte is ignored.
            values.resize((size - head_size) / sizeof(Value));
            // Peeking does not count as reading the head, so the position is set past it
            // explicitly.
            buffer.seek(head_size);
            transfer(buffer, values.data(), uint32_t(values.size()));
            // The type is judged after the values are taken, so a tag of another type answers
            // false but still leaves its values in the vector.
            return stored_type == type && !values.empty();
        });
    } catch (const std::bad_alloc&) {
        values.clear();
        return false;
    }
}

template <typename Value>
bool write_array(iccProfileIO& io, uint32_t signature, uint32_t type,
                 std::span<const Value> values) {
    // The size is summed in 64 bits so that a long span does not wrap it. An empty span asks for a
    // tag of the head alone, for which read_array answers false.
    return encode_tag(io, signature, head_size + sizeof(Value) * uint64_t(values.size()),
                      [&](iccEioBuffer& buffer) {
                          return write_head(buffer, type) &&
                                 transfer(buffer, values.data(), uint32_t(values.size()));
                      });
}

} // namespace

iccProfileIO::~iccProfileIO() = default;

// The base class has no file of its own, so the three operations that take a path refuse until a
// derived class overrides them.
bool iccProfileIO::open_read(const std::string&) {
    return false;
}

bool iccProfileIO::open_write(const std::string&) {
    return false;
}

bool iccProfileIO::write_file(const std::string&) {
    return false;
}

void iccProfileIO::close() {}

// Begin and commit succeed by default, so the usual calling order also works with a layer that has
// nothing to prepare or finish.
bool iccProfileIO::begin() {
    return true;
}

bool iccProfileIO::commit() {
    return true;
}

// Works for any layer through list_tags, at the cost of building the whole list; a class with its
// own directory can override it with a direct search.
bool iccProfileIO::has_tag(uint32_t signature) {
    std::vector<TagInfo> tags;
    if (!list_tags(tags))
        return false;
    for (const TagInfo& tag : tags)
        if (tag.signature == signature)
            return true;
    return false;
}

// The bytes are parsed, encoded again into a zeroed block and stored, so later calls of
// get_header_data return the re-encoded form. The colour spaces are taken over only when all of
// this has succeeded; a failed read leaves the earlier ones.
bool iccProfileIO::read_header(std::unique_ptr<iccHeader>& header) {
    try {
        iccHeader& target = made(header);
        std::unique_ptr<uint8_t[]> bytes;
        if (!get_header_data(bytes))
            return false;
        iccEioBuffer in(std::span<const uint8_t>(bytes.get(), iccHeader::encoded_size()));
        if (!target.read(&in))
            return false;
        uint8_t normalised[iccHeader::encoded_size()] = {};
        iccEioBuffer out(normalised, iccHeader::encoded_size());
        if (!target.write(&out) || !set_header_data(normalised))
            return false;
        data_color_space_ = target.color_space();
        pcs_ = target.pcs();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Stores the bytes only; data_color_space() and pcs() keep what the last read_header gave them.
bool iccProfileIO::write_header(const iccHeader& header) {
    uint8_t bytes[iccHeader::encoded_size()] = {};
    iccEioBuffer buffer(bytes, iccHeader::encoded_size());
    return header.write(&buffer) && set_header_data(bytes);
}

bool iccProfileIO::read_description(uint32_t signature,
                                    std::unique_ptr<iccDescription>& description) {
    return read_object(*this, signature, description);
}

bool iccProfileIO::write_description(uint32_t signature, const iccDescription& description) {
    return write_object(*this, signature, description);
}

bool iccProfileIO::read_multi_localized(uint32_t signature,
                                        std::unique_ptr<iccMultiLocalizedUnicode>& text) {
    return read_object(*this, signature, text);
}

// To get only the records of this tag, pass a null pointer or an empty sequence.
bool iccProfileIO::read_sequence_desc(uint32_t signature,
                                      std::unique_ptr<iccSequenceDesc>& sequence) {
    return read_object(*this, signature, sequence);
}

bool iccProfileIO::write_sequence_desc(uint32_t signature, const iccSequenceDesc& sequence) {
    return write_object(*this, signature, sequence);
}

bool iccProfileIO::read_text(uint32_t signature, std::string& text) {
    text.clear();
    try {
        return decode_tag(*this, signature, [&](iccEioBuffer& buffer, uint32_t size) {
            // The size is tested first, so the type is looked at only in a tag with a full head. A
            // tag of exactly 8 bytes is valid and gives an empty text.
            if (size < head_size || buffer.peek_u32() != text_type)
                return false;
            std::string stored(size - head_size, '\0');
            buffer.seek(head_size);
            buffer.read_bytes(reinterpret_cast<uint8_t*>(stored.data()), size - head_size);
            // Going through c_str() cuts the text at its first NUL; a tag without one is still
            // ended by the string's own terminator.
            text.assign(stored.c_str());
            return true;
        });
    } catch (const std::bad_alloc&) {
        text.clear();
        return false;
    }
}

bool iccProfileIO::write_text(uint32_t signature, const char* text) {
    if (!text)
        return false;
    const uint64_t length = std::strlen(text);
    // The extra byte is the terminating NUL, which is stored with the text: "abc" makes a tag of 3
    // + 8 + 1 = 12 bytes.
    return encode_tag(*this, signature, length + head_size + 1, [&](iccEioBuffer& buffer) {
        return write_head(buffer, text_type) &&
               buffer.write_bytes(reinterpret_cast<const uint8_t*>(text), uint32_t(length + 1));
    });
}

bool iccProfileIO::read_date_time(uint32_t signature, DateTime& values) {
    return decode_tag(*this, signature, [&](iccEioBuffer& buffer, uint32_t) {
        uint32_t type = 0, reserved = 0;
        buffer.read_u32(type).read_u32(reserved);
        // The values are read before the type is compared, because && would otherwise skip them
        // for a tag of another type.
        return buffer.read_u16s(values.data(), uint32_t(values.size())) && type == date_time_type;
    });
}

bool iccProfileIO::write_date_time(uint32_t signature, const DateTime& values) {
    // Six 16-bit values after the head make 8 + 12 = 20 bytes.
    return encode_tag(*this, signature, head_size + 2 * values.size(), [&](iccEioBuffer& buffer) {
        return write_head(buffer, date_time_type) &&
               buffer.write_u16s(values.data(), uint32_t(values.size()));
    });
}

// The file holds fixed-point numbers with 16 fraction bits, where 1.0 stands for 100 on the
// caller's scale; the factor is therefore 65536 / 100 = 655.36. An x of 100 becomes 65536, and
// 96.42 becomes 63189.8, rounded to 63190.
bool iccProfileIO::write_xyz(uint32_t signature, double x, double y, double z) {
    return encode_tag(*this, signature, head_size + 12, [&](iccEioBuffer& buffer) {
        const uint32_t values[] = {uint32_t(icc_fixed::round_half_up(x * 655.36)),
                                   uint32_t(icc_fixed::round_half_up(y * 655.36)),
                                   uint32_t(icc_fixed::round_half_up(z * 655.36))};
        return write_head(buffer, xyz_type) && buffer.write_u32s(values, 3);
    });
}

// The vector's element type picks the width of the values, so it has to match the type signature
// passed beside it.
bool iccProfileIO::read_uint8_array(uint32_t signature, std::vector<uint8_t>& values) {
    return read_array(*this, signature, uint8_type, values);
}

bool iccProfileIO::write_uint8_array(uint32_t signature, std::span<const uint8_t> values) {
    return write_array(*this, signature, uint8_type, values);
}

bool iccProfileIO::read_uint16_array(uint32_t signature, std::vector<uint16_t>& values) {
    return read_array(*this, signature, uint16_type, values);
}

// Three values make a tag of 8 + 2 * 3 = 14 bytes; the size passed on does not include padding to
// a multiple of 4.
bool iccProfileIO::write_uint16_array(uint32_t signature, std::span<const uint16_t> values) {
    return write_array(*this, signature, uint16_type, values);
}

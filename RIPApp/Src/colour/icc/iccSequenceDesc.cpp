/*
 * Reads, writes and extends the record list of a 'pseq' tag. For each record, read_records takes
 * five fixed words and two descriptions and passes them to add_record, stepping over stray padding
 * before each part. A null buffer or a bad tag start is thrown as Error and turned into false by
 * read. The size that encoded_size adds up must match what write puts out, so the two change
 * together.
 */
#include "iccSequenceDesc.h"

#include "iccEioBuffer.h"
#include "iccSignature.h"

#include <cstdint>
#include <new>

namespace {

using Error = iccSequenceDesc::iccSequenceDescError;

constexpr uint32_t pseq_type = icc_signature("pseq");
// Five 32-bit words: manufacturer, model, two attribute words and technology.
constexpr uint32_t fixed_record_size = 20;
constexpr uint32_t desc_type = icc_signature("desc");

// The 32-bit value `ahead` bytes after `position`, 0 when it lies outside.
uint32_t value_at(iccEioBuffer& buffer, uint32_t position, uint32_t ahead) {
    const uint32_t start = buffer.position();
    uint32_t value = 0;
    // The comparison keeps position + ahead from wrapping round to a small offset that would seem
    // valid.
    if (ahead <= UINT32_MAX - position && buffer.seek(position + ahead))
        value = buffer.peek_u32();
    // The position is put back, so callers can look ahead without moving.
    buffer.seek(start);
    return value;
}

// Some writers pad every embedded description to 4 bytes. Zero bytes up to the
// next multiple of 4 are stepped over when the description that should stand
// `ahead` bytes further is found only after them.
void skip_alignment(iccEioBuffer& buffer, uint32_t ahead) {
    const uint32_t start = buffer.position();
    // Position 13 gives 3 bytes of padding, position 16 gives none.
    const uint32_t pad = (4 - start % 4) % 4;
    // When the description already stands where it should, zeros at the position belong to the
    // record and must not be skipped.
    if (pad == 0 || buffer.remaining() < pad || value_at(buffer, start, ahead) == desc_type)
        return;
    // Unread bytes stay zero, so the test of all three also holds for a pad of one or two.
    uint8_t bytes[3] = {};
    buffer.read_bytes(bytes, pad);
    const bool zeros = bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0;
    // Without both signs of padding the position goes back, and the bytes are read as data.
    if (!zeros || value_at(buffer, buffer.position(), ahead) != desc_type)
        buffer.seek(start);
}

} // namespace

bool iccSequenceDesc::read_records(iccEioBuffer& buffer) {
    uint32_t type = 0, reserved, count;
    buffer.read_u32(type);
    // The reserved word is read only to get past it; its value is not checked.
    if (type != pseq_type || !buffer.read_u32s(&reserved, 1) || !buffer.read_u32s(&count, 1))
        throw Error::bad_tag;

    bool all_read = true;
    for (uint32_t i = 0; i < count; ++i) {
        // A count far beyond what the tag holds ends here instead of adding
        // empty records by the billion.
        skip_alignment(buffer, fixed_record_size);
        uint32_t fixed[5];
        if (!buffer.read_u32s(fixed, 5))
            return false;
        iccDescription manufacturer_description, model_description;
        // The description should start right here, hence 0 ahead, against 20 at the start of a
        // record.
        skip_alignment(buffer, 0);
        const bool manufacturer_read = manufacturer_description.read(&buffer);
        skip_alignment(buffer, 0);
        const bool model_read = model_description.read(&buffer);
        // The record is added even when a description failed, so later records keep their index;
        // all_read remembers the failure.
        const bool added = add_record(fixed[0], fixed[1], fixed[2], fixed[3], fixed[4],
                                      manufacturer_description, model_description);
        all_read = all_read && manufacturer_read && model_read && added;
    }
    return all_read;
}

bool iccSequenceDesc::read(iccEioBuffer* buffer) {
    try {
        if (!buffer)
            throw Error::bad_tag;
        return read_records(*buffer);
    } catch (Error) {
        return false;
    }
}

bool iccSequenceDesc::write(iccEioBuffer* buffer) const {
    if (!buffer)
        return false;
    buffer->write_u32(pseq_type).write_u32(0).write_u32(uint32_t(records_.size()));
    for (const auto& r : records_) {
        buffer->write_u32(r.manufacturer).write_u32(r.model);
        buffer->write_u32(r.attributes[0]).write_u32(r.attributes[1]).write_u32(r.technology);
        r.manufacturer_description.write(buffer);
        r.model_description.write(buffer);
    }
    return true;
}

uint32_t iccSequenceDesc::encoded_size() const {
    // Type, reserved word and count take 12 bytes, which is the whole size when there are no
    // records.
    uint32_t size = 12;
    for (const auto& r : records_)
        size += fixed_record_size + r.manufacturer_description.encoded_size() +
                r.model_description.encoded_size();
    return size;
}

bool iccSequenceDesc::add_record(uint32_t manufacturer, uint32_t model, uint32_t attributes_high,
                                 uint32_t attributes_low, uint32_t technology,
                                 const iccDescription& manufacturer_description,
                                 const iccDescription& model_description) {
    // If memory runs out, push_back leaves the records already held as they were.
    try {
        records_.push_back(Record{manufacturer,
                                  model,
                                  {attributes_high, attributes_low},
                                  technology,
                                  manufacturer_description,
                                  model_description});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool iccSequenceDesc::add_default_record() {
    const iccDescription none;
    return add_record(0x20202020, 0, 0, 0, 0, none, none);
}

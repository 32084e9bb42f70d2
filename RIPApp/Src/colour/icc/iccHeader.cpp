/*
 * Carries an ICC profile header between its 128 encoded bytes and an object, field by field and in
 * the same order both ways. The setters hold the acceptance rules and store icc_no_signature or -1
 * in place of what they do not recognise. read_fields goes through them and throws at a value that
 * must stop the read, and read turns the throw into false. write refuses no field value, so it
 * reports nothing about a header that a reader would reject.
 */
#include "iccHeader.h"

#include "iccColorSpace.h"
#include "iccEioBuffer.h"
#include "iccFixed_private.h"
#include "iccSignature.h"

#include <algorithm>

namespace {

constexpr uint32_t own_cmm = icc_signature("QZRT");
constexpr uint32_t blanks = 0x20202020;
constexpr uint32_t version_4 = 0x04000000;

constexpr uint32_t device_classes[] = {
    icc_signature("abst"), icc_signature("link"), icc_signature("mntr"), icc_signature("nmcl"),
    icc_signature("prtr"), icc_signature("scnr"), icc_signature("spac"),
};

// Our own maker and creator signature of old is written as blanks.
uint32_t without_own_maker(uint32_t signature) {
    return signature == icc_signature("osl ") ? blanks : signature;
}

} // namespace

iccHeader::iccHeader() : iccHeader(std::time(nullptr)) {}

iccHeader::iccHeader(std::time_t now)
    : cmm_type(own_cmm), file_signature(icc_signature("acsp")), platform(icc_signature("MSFT")),
      manufacturer(blanks), creator(blanks), device_class_(icc_no_signature),
      color_space_(icc_no_signature), pcs_(icc_no_signature) {
    // gmtime_r fills this local struct instead of gmtime's shared one, and returns null for a time
    // it cannot express; the fixed date then serves, as it does for -1.
    std::tm utc{};
    if (now != std::time_t(-1) && gmtime_r(&now, &utc)) {
        // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 become 2025 and 1.
        year = uint16_t(utc.tm_year + 1900);
        month = uint16_t(utc.tm_mon + 1);
        day = uint16_t(utc.tm_mday);
        hours = uint16_t(utc.tm_hour);
        minutes = uint16_t(utc.tm_min);
        seconds = uint16_t(utc.tm_sec);
    } else {
        year = 1998, month = 1, day = 1, hours = 12, minutes = 0, seconds = 0;
    }
}

bool iccHeader::set_device_class(uint32_t signature) {
    const bool known = std::find(std::begin(device_classes), std::end(device_classes), signature) !=
                       std::end(device_classes);
    device_class_ = known ? signature : icc_no_signature;
    return known;
}

// A space can be known yet unsupported: its signature and channel count are then kept although the
// answer is false. An unknown space clears both.
bool iccHeader::set_color_space(uint32_t signature) {
    const iccColorSpaceInfo* space = icc_color_space(signature);
    color_space_ = space ? signature : icc_no_signature;
    channel_count_ = space ? space->channels : 0;
    return space && space->supported;
}

// A link-only space is judged against the device class already stored, so set the class first; a
// later change of class does not judge it again. A space refused by the switch still stays in
// pcs_.
bool iccHeader::set_pcs(uint32_t signature) {
    const iccColorSpaceInfo* space = icc_color_space(signature);
    if (!space || space->pcs_use == iccPcsUse::unknown) {
        pcs_ = icc_no_signature;
        return false;
    }
    pcs_ = signature;
    switch (space->pcs_use) {
    case iccPcsUse::always:
        return true;
    case iccPcsUse::link_only:
        return device_class_ == icc_signature("link");
    default:
        return false;
    }
}

bool iccHeader::set_rendering_intent(int intent) {
    const bool valid = intent >= 0 && intent <= 3;
    rendering_intent_ = valid ? intent : -1;
    return valid;
}

void iccHeader::read_fields(iccEioBuffer& buffer) {
    buffer.read_u32(size).read_u32(cmm_type).read_u32(version);

    uint32_t value = 0;
    buffer.read_u32(value);
    if (!set_device_class(value))
        throw iccHeaderError::bad_field;
    value = 0;
    buffer.read_u32(value);
    // The answer is dropped: unlike the class and the pcs, a data space that is unknown or
    // unsupported does not stop the read.
    set_color_space(value);
    value = 0;
    buffer.read_u32(value);
    if (!set_pcs(value))
        throw iccHeaderError::bad_field;

    buffer.read_u16(year).read_u16(month).read_u16(day).read_u16(hours).read_u16(minutes).read_u16(
        seconds);
    // Year 98 becomes 1998 and 100 becomes 2000, but only in a profile that carries own_cmm.
    if (cmm_type == own_cmm && year < 1900)
        year = uint16_t(year + 1900);

    value = 0;
    buffer.read_u32(value);
    if (value != icc_signature("acsp") && value != icc_signature("oslP"))
        throw iccHeaderError::bad_file_signature;
    file_signature = value;

    buffer.read_u32(platform).read_u32(flags).read_u32(manufacturer).read_u32(model);
    manufacturer = without_own_maker(manufacturer);
    if (!buffer.read_u32s(attributes_.data(), 2))
        throw iccHeaderError::bad_field;

    value = 0;
    buffer.read_u32(value);
    // Taken as signed, 0xFFFFFFFF is -1, is stored as -1 and is written as 0xFFFFFFFF again; an
    // invalid intent does not stop the read.
    set_rendering_intent(int32_t(value));

    for (double& v : illuminant) {
        uint32_t fixed = 0;
        buffer.read_u32(fixed);
        // The cast keeps the sign of the s15Fixed16 word, and 65536 stands for 100. The word 63190
        // gives about 96.42; write computes 96.42 * 655.36 = 63189.81 and rounds it to 63190
        // again.
        v = double(int32_t(fixed)) * 100.0 / 65536.0;
    }
    buffer.read_u32(creator);
    creator = without_own_maker(creator);

    // Read whatever the version is, because the 28 reserved bytes follow at offset 100; the id is
    // dropped only afterwards.
    if (!buffer.read_bytes(profile_id_.data(), 16))
        throw iccHeaderError::bad_field;
    if (version < version_4)
        profile_id_ = {};
    if (!buffer.read_bytes(reserved.data(), 28))
        throw iccHeaderError::bad_field;
    reserved = {};
}

bool iccHeader::read(iccEioBuffer* buffer) {
    try {
        if (!buffer)
            throw iccHeaderError::bad_field;
        read_fields(*buffer);
        return true;
    } catch (iccHeaderError) {
        return false;
    }
}

bool iccHeader::write(iccEioBuffer* buffer) const {
    if (!buffer)
        return false;
    buffer->write_u32(size).write_u32(cmm_type).write_u32(version);
    buffer->write_u32(device_class_).write_u32(color_space_).write_u32(pcs_);
    buffer->write_u16(year)
        .write_u16(month)
        .write_u16(day)
        .write_u16(hours)
        .write_u16(minutes)
        .write_u16(seconds);
    buffer->write_u32(file_signature).write_u32(platform).write_u32(flags);
    buffer->write_u32(manufacturer).write_u32(model);
    buffer->write_u32s(attributes_.data(), 2);
    buffer->write_u32(uint32_t(rendering_intent_));
    for (double v : illuminant)
        buffer->write_u32(uint32_t(icc_fixed::round_half_up(v * 655.36)));
    buffer->write_u32(creator);
    const std::array<uint8_t, 16> no_id = {};
    buffer->write_bytes(version < version_4 ? no_id.data() : profile_id_.data(), 16);
    buffer->write_bytes(reserved.data(), 28);
    return true;
}

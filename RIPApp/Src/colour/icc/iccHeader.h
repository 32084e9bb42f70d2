#pragma once
// The 128-byte ICC profile header with the library's defaults, acceptance rules
// and normalisations. Reading a header and writing it back normalises it: an
// 'osl ' manufacturer or creator becomes four blanks, a counted year becomes a
// four-digit one, an unknown data colour space or an invalid rendering intent
// becomes 0xFFFFFFFF, and the reserved bytes (and the profile id of a profile
// below version 4.0) become zeros.
//
// The device class, colour spaces, rendering intent, profile id and attributes
// change only through their setters or a read; the other fields are plain data.
// A plain object: one thread at a time.

#include <array>
#include <cstdint>
#include <ctime>

class iccEioBuffer;

class iccHeader {
public:
    enum class iccHeaderError { bad_field = 0, bad_file_signature = 2 };

    // The defaults, dated now in UTC.
    iccHeader();
    // Dated `now` in UTC; 1998-01-01 12:00:00 when `now` is (time_t)-1.
    explicit iccHeader(std::time_t now);

    // The buffer stands at the first of the 128 header bytes. Stops with false at
    // the first field refused; the fields taken before keep their new values.
    bool read(iccEioBuffer* buffer);
    // Fails only without a buffer; a write that does not fit is not reported.
    bool write(iccEioBuffer* buffer) const;
    static constexpr uint32_t encoded_size() { return 128; }

    bool set_device_class(uint32_t signature);
    bool set_color_space(uint32_t signature);
    bool set_pcs(uint32_t signature);
    bool set_rendering_intent(int intent);
    void set_profile_id(const std::array<uint8_t, 16>& id) { profile_id_ = id; }

    uint32_t device_class() const { return device_class_; }
    uint32_t color_space() const { return color_space_; }
    uint32_t pcs() const { return pcs_; }
    int rendering_intent() const { return rendering_intent_; }
    int channel_count() const { return channel_count_; }
    const std::array<uint8_t, 16>& profile_id() const { return profile_id_; }
    // High word first.
    const std::array<uint32_t, 2>& attributes() const { return attributes_; }

    uint32_t size = 0;
    uint32_t cmm_type;
    uint32_t version = 0x02100000;
    uint16_t year, month, day, hours, minutes, seconds;
    uint32_t file_signature;
    uint32_t platform;
    uint32_t flags = 0;
    uint32_t manufacturer;
    uint32_t model = 0;
    // X, Y, Z on the 0-100 scale.
    std::array<double, 3> illuminant = {96.42, 100.0, 82.49};
    uint32_t creator;
    std::array<uint8_t, 28> reserved = {};

private:
    void read_fields(iccEioBuffer& buffer);

    uint32_t device_class_;
    uint32_t color_space_;
    uint32_t pcs_;
    std::array<uint32_t, 2> attributes_ = {0, 0};
    int rendering_intent_ = 0;
    std::array<uint8_t, 16> profile_id_ = {};
    int channel_count_ = 0;
};

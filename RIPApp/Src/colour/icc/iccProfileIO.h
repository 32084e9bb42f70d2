#pragma once
// ICC profile files, in two layers. The virtual layer moves raw bytes: the
// 128 header bytes and each tag as a block addressed by its signature. The
// typed layer decodes and encodes whole tags of the kinds the library uses
// through the virtual layer: each reader takes the tag's bytes and decodes
// them with an iccEioBuffer; each writer encodes into a zero-filled block of
// exactly the tag's size and puts it.
//
// Calling order. Reading: open_read, begin, read_header, typed reads, commit,
// close. Writing: open_write, begin, write_header, typed writes (their order is
// the order of the tags in the file), commit, close.
//
// Every operation that answers a flag answers true for success; none throws.
// Blocks handed out (get_header_data, get_tag_data) belong to the caller and
// replace what the caller's pointer held. Objects created by a typed reader
// for a null pointer stay with the caller when the read fails, except LUTs,
// which are deleted and the pointer set to null. One thread at a time.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class iccDescription;
class iccHeader;
class iccLUT16;
class iccMultiLocalizedUnicode;
class iccSequenceDesc;
class vcIccLutType;

struct TagInfo {
    uint32_t signature;
    uint32_t size;
    // Another directory entry has the same offset: the two share one block.
    bool shared;
};

class iccProfileIO {
public:
    using DateTime = std::array<uint16_t, 6>; // year, month, day, hours, minutes, seconds

    iccProfileIO() = default;
    virtual ~iccProfileIO();
    iccProfileIO(const iccProfileIO&) = delete;
    iccProfileIO& operator=(const iccProfileIO&) = delete;

    virtual bool open_read(const std::string& path);
    virtual bool open_write(const std::string& path);
    virtual bool write_file(const std::string& path);
    virtual void close();
    virtual bool begin();
    virtual bool commit();
    virtual bool link_tag(uint32_t existing, uint32_t added) = 0;
    virtual bool list_tags(std::vector<TagInfo>& tags) = 0;
    virtual bool has_tag(uint32_t signature);
    // 128 bytes.
    virtual bool get_header_data(std::unique_ptr<uint8_t[]>& data) = 0;
    virtual bool set_header_data(const uint8_t* data) = 0;
    // An absent signature answers false and leaves the pointer as it was.
    virtual bool get_tag_data(uint32_t signature, std::unique_ptr<uint8_t[]>& data,
                              uint32_t& size) = 0;
    virtual bool put_tag_data(uint32_t signature, const uint8_t* data, uint32_t size) = 0;

    // Parses the header bytes and stores them back normalised; the header's
    // data colour space and PCS become this object's.
    bool read_header(std::unique_ptr<iccHeader>& header);
    bool write_header(const iccHeader& header);
    bool read_description(uint32_t signature, std::unique_ptr<iccDescription>& description);
    bool write_description(uint32_t signature, const iccDescription& description);
    bool read_multi_localized(uint32_t signature, std::unique_ptr<iccMultiLocalizedUnicode>& text);
    // Appends to the records the sequence holds.
    bool read_sequence_desc(uint32_t signature, std::unique_ptr<iccSequenceDesc>& sequence);
    bool write_sequence_desc(uint32_t signature, const iccSequenceDesc& sequence);
    // The text up to its first NUL; empty and false for an absent, short or
    // other tag.
    bool read_text(uint32_t signature, std::string& text);
    bool write_text(uint32_t signature, const char* text);
    // The values are taken whatever the type; true only for 'dtim'.
    bool read_date_time(uint32_t signature, DateTime& values);
    bool write_date_time(uint32_t signature, const DateTime& values);
    // X, Y, Z on the 0-100 scale.
    bool write_xyz(uint32_t signature, double x, double y, double z);
    // The values after the tag's 8-byte head; true only for 'ui08' with one
    // byte at least.
    bool read_uint8_array(uint32_t signature, std::vector<uint8_t>& values);
    bool write_uint8_array(uint32_t signature, std::span<const uint8_t> values);
    bool read_uint16_array(uint32_t signature, std::vector<uint16_t>& values);
    bool write_uint16_array(uint32_t signature, std::span<const uint16_t> values);
    // The LUT's spaces come from the header by the tag's signature; a null
    // pointer gets a LUT made for them.
    bool read_lut16(uint32_t signature, std::unique_ptr<iccLUT16>& lut, bool smoothing);
    bool write_lut16(uint32_t signature, const iccLUT16& lut);
    bool read_lut_atob(uint32_t signature, std::unique_ptr<vcIccLutType>& lut, bool smoothing);
    bool read_lut_btoa(uint32_t signature, std::unique_ptr<vcIccLutType>& lut, bool smoothing);

    // 0xFFFFFFFF until a header has been read.
    uint32_t data_color_space() const { return data_color_space_; }
    uint32_t pcs() const { return pcs_; }

private:
    // Reads the header for the LUT readers when its spaces are not known yet.
    void know_spaces();

    uint32_t data_color_space_ = 0xFFFFFFFFu;
    uint32_t pcs_ = 0xFFFFFFFFu;
};

#pragma once
// The content of one device-link profile as the raster stages use it: header,
// description, profile sequence, the localized texts of the private 'oslL'
// tag, the 'A2B0' transform, the 'gamt' gamut tag and the copyright text. A
// read that fails keeps whatever parts it read. One thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class iccDescription;
class iccHeader;
class iccMultiLocalizedUnicode;
class iccProfileIO;
class iccSequenceDesc;
class vcIccLutType;

// The copyright text of the profiles the system writes, and of those that
// carry none.
extern const char* const default_copyright_text;

class iccDeviceLink {
public:
    iccDeviceLink();
    ~iccDeviceLink();
    iccDeviceLink(const iccDeviceLink&) = delete;
    iccDeviceLink& operator=(const iccDeviceLink&) = delete;

    // Reads every part from an open profile. True only when the header, the
    // description and the transform read, the profile commits and its device
    // class is 'link'.
    bool read(iccProfileIO& profile);
    // The input channel count of the transform; 0 without one.
    int input_channels() const;

    const iccHeader* header() const { return header_.get(); }
    const iccDescription* description() const { return description_.get(); }
    const iccSequenceDesc* sequence() const { return sequence_.get(); }
    const iccMultiLocalizedUnicode* localized_texts() const { return localized_.get(); }
    vcIccLutType* transform() { return transform_.get(); }
    vcIccLutType* gamut() { return gamut_.get(); }
    const std::string& copyright() const { return copyright_; }
    // One value per input channel of the transform, for the stages' per-pixel
    // work; made anew by each read.
    uint16_t* scratch() { return scratch_.data(); }

private:
    std::unique_ptr<iccHeader> header_;
    std::unique_ptr<iccDescription> description_;
    std::unique_ptr<iccSequenceDesc> sequence_;
    std::unique_ptr<iccMultiLocalizedUnicode> localized_;
    std::unique_ptr<vcIccLutType> transform_;
    std::unique_ptr<vcIccLutType> gamut_;
    std::string copyright_;
    std::vector<uint16_t> scratch_;
};

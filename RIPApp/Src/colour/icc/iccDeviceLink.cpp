/*
 * Loads a device link part by part from one profile, going on after a failed part and deciding on
 * success only at the end.
 */
#include "iccDeviceLink.h"

#include "iccDescription.h"
#include "iccHeader.h"
#include "iccMultiLocalizedUnicode.h"
#include "iccProfileIO.h"
#include "iccSequenceDesc.h"
#include "iccSignature.h"
#include "vcIccLutType.h"

const char* const default_copyright_text = "Copyright Varonyx. All rights reserved.";

iccDeviceLink::iccDeviceLink() : copyright_(default_copyright_text) {}

iccDeviceLink::~iccDeviceLink() = default;

int iccDeviceLink::input_channels() const {
    return transform_ ? transform_->input_channels() : 0;
}

bool iccDeviceLink::read(iccProfileIO& profile) {
    const bool begun = profile.begin();

    header_.reset();
    const bool have_header = profile.read_header(header_);
    description_.reset();
    const bool have_description = profile.read_description(icc_signature("desc"), description_);
    transform_.reset();
    const bool have_transform = profile.read_lut_atob(icc_signature("A2B0"), transform_, false);
    gamut_.reset();
    profile.read_lut_btoa(icc_signature("gamt"), gamut_, false);

    sequence_.reset();
    // An unreadable sequence becomes an empty one, so sequence() is not null after a read.
    if (!profile.read_sequence_desc(icc_signature("pseq"), sequence_))
        sequence_ = std::make_unique<iccSequenceDesc>();
    localized_.reset();
    profile.read_multi_localized(icc_signature("oslL"), localized_);
    if (!profile.read_text(icc_signature("cprt"), copyright_))
        copyright_ = default_copyright_text;

    const bool committed = profile.commit();
    // Must follow the reading of the transform, whose channel count sets the size; without a
    // transform it is empty.
    scratch_.assign(size_t(input_channels()), 0);
    return begun && have_header && have_description && have_transform && committed && header_ &&
           header_->device_class() == icc_signature("link");
}

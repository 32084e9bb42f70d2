/*
 * Loads a baseline linearization from an ICC device link profile and saves it as one. The
 * path-based entry points open an iccPortableIO and pass it to read or write, which handle the
 * tags through the iccProfileIO interface. Reading judges the profile by its header and its 16-bit
 * LUT; patch data, media tag and calibration time may be absent without making it unsuitable. An
 * unsuitable profile ends in the identity, so the object is set up whatever the outcome. Writing
 * puts the required tags first, then the optional ones, and counts as successful only once the
 * commit succeeds.
 */
#include "CBaselineLinearize.h"

#include "iccDescription.h"
#include "iccDeviceLink.h"
#include "iccHeader.h"
#include "iccLUT16.h"
#include "iccPortableIO.h"
#include "iccSequenceDesc.h"
#include "iccSignature.h"

#include <algorithm>
#include <vector>

namespace {

// Shared by the reading and the writing side, so that both look for the same tags.
constexpr uint32_t curves_tag = icc_signature("A2B0");
constexpr uint32_t measured_lab_tag = icc_signature("oslA");
constexpr uint32_t scanned_rgb_tag = icc_signature("oslD");
constexpr uint32_t media_tag = icc_signature("oslE");
constexpr uint32_t calibration_time_tag = icc_signature("calt");

Coord3 illuminant_of(const iccHeader* header) {
    // A null header is replaced by a freshly built one, whose illuminant then serves as the white.
    const iccHeader defaults(std::time_t(-1));
    const auto& xyz = header ? header->illuminant : defaults.illuminant;
    return {xyz[0], xyz[1], xyz[2]};
}

} // namespace

bool CBaselineLinearize::ReadProfile(const std::string& path) {
    iccPortableIO profile;
    const bool opened = profile.open_read(path);
    // A file that cannot be opened reads as unsuitable: the identity takes over.
    const bool valid = read(profile);
    profile.close();
    // read has run even after a failed open, because it is read that installs the identity.
    return opened && valid;
}

bool CBaselineLinearize::WriteProfile(const std::string& path) {
    iccPortableIO profile;
    // write is skipped when the open fails, but close is called either way.
    const bool written = profile.open_write(path) && write(profile);
    profile.close();
    return written;
}

bool CBaselineLinearize::read(iccProfileIO& profile) {
    header_.reset();
    const bool begun = profile.begin();
    const bool have_header = profile.read_header(header_) && header_;
    if (have_header) {
        color_space_ = header_->color_space();
        channels_ = channels_of(color_space_);
    }
    // A linearization maps a colour space onto itself, so the link must name the same space on
    // both sides.
    bool valid = begun && have_header && header_->pcs() == color_space_ &&
                 header_->device_class() == icc_signature("link") && channels_ != 0;

    curves_.reset();
    // The LUT is read even if the header was rejected. have_curves also covers a null result, and
    // it is tested first so that the shape checks below may dereference curves_.
    const bool have_curves = profile.read_lut16(curves_tag, curves_, false) && curves_;
    valid = valid && have_curves && curves_->input_channels() == channels_ &&
            curves_->output_channels() == channels_ && curves_->input_entries() == 256 &&
            curves_->output_entries() == 256 && curves_->grid_points() == 2;

    DateTime time;
    calibration_time_.reset();
    if (profile.read_date_time(calibration_time_tag, time))
        calibration_time_ = time;

    std::vector<uint16_t> values;
    if (profile.read_uint16_array(measured_lab_tag, values))
        measured_lab_.load(values, illuminant_of(header_.get()));
    if (profile.read_uint16_array(scanned_rgb_tag, values))
        scanned_rgb_.load(values);
    read_media_tag(profile);

    // commit stands first so that it runs even when the profile has already been found unsuitable.
    valid = profile.commit() && valid;
    if (!valid) {
        // The identity needs a space it can run in.
        if (channels_ == 0) {
            color_space_ = icc_signature("CMYK");
            channels_ = 4;
        }
        set_identity();
    }
    return valid;
}

void CBaselineLinearize::read_media_tag(iccProfileIO& profile) {
    media_text_.clear();
    calibration_state_ = 0;
    std::vector<uint8_t> bytes;
    if (!profile.has_tag(media_tag) || !profile.read_uint8_array(media_tag, bytes) ||
        bytes.size() <= 3)
        return;
    // The layout is a big-endian 16-bit state, a big-endian 16-bit text length, then the text. The
    // bytes 0 1 0 3 'A' 'B' 'C' 0 give state 1 and length min(8 - 4, 3) = 3, so the text is "ABC"
    // and the padding byte is dropped. A length larger than the tag is cut to the bytes present;
    // the size check above keeps size() - 4 from wrapping.
    calibration_state_ = uint16_t(bytes[0] << 8 | bytes[1]);
    const size_t length = std::min<size_t>(bytes.size() - 4, size_t(bytes[2] << 8 | bytes[3]));
    media_text_.assign(bytes.begin() + 4, bytes.begin() + 4 + std::ptrdiff_t(length));
}

bool CBaselineLinearize::write(iccProfileIO& profile) {
    // An object that was never given a header gets one here; curves_ must already be held, since
    // it is dereferenced below.
    if (!header_)
        make_header();
    const Coord3 white = illuminant_of(header_.get());

    iccDescription description;
    iccSequenceDesc sequence;
    if (!description.set_ascii("Baseline Linearization") || !sequence.add_default_record() ||
        !sequence.add_default_record())
        return false;

    // The tags go into the file in the order they are written.
    bool ok = profile.begin() && profile.write_header(*header_) &&
              profile.write_text(icc_signature("cprt"), default_copyright_text) &&
              profile.write_description(icc_signature("desc"), description) &&
              profile.write_lut16(curves_tag, *curves_) &&
              profile.write_xyz(icc_signature("wtpt"), white.x, white.y, white.z) &&
              profile.write_sequence_desc(icc_signature("pseq"), sequence);
    // The time is optional, but once present a failure to write it fails the whole write.
    if (ok && calibration_time_)
        ok = profile.write_date_time(calibration_time_tag, *calibration_time_);
    if (!ok)
        return false;

    // Patch data and the media tag that cannot be written are left out.
    std::vector<uint16_t> values;
    if (!measured_lab_.device_values().empty() && measured_lab_.save(values))
        profile.write_uint16_array(measured_lab_tag, values);
    if (!scanned_rgb_.device_values().empty() && scanned_rgb_.save(values))
        profile.write_uint16_array(scanned_rgb_tag, values);
    if (!media_text_.empty() || calibration_state_ != 0) {
        // The length field is 16 bits wide.
        const size_t length = std::min<size_t>(media_text_.size(), 0xFFFF);
        std::vector<uint8_t> bytes = {uint8_t(calibration_state_ >> 8), uint8_t(calibration_state_),
                                      uint8_t(length >> 8), uint8_t(length)};
        bytes.insert(bytes.end(), media_text_.begin(),
                     media_text_.begin() + std::ptrdiff_t(length));
        // An odd text is padded to an even tag size. The length field keeps the unpadded count: 3
        // characters make 4 + 3 + 1 = 8 bytes with length 3.
        if (length % 2)
            bytes.push_back(0);
        profile.write_uint8_array(media_tag, bytes);
    }
    // The file is written by the commit: a failure there is a failed write.
    return profile.commit();
}

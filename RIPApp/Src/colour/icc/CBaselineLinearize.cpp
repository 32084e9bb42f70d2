/*
 * Builds the identity link a new object starts from, then changes its input tables and calibration
 * data in place. set_identity() makes the LUT and the header together from the current colour
 * space and channel count, so both members must be set before it runs. Later curve changes touch
 * the input tables alone and leave the grid and the header as they are.
 */
#include "CBaselineLinearize.h"

#include "iccHeader.h"
#include "iccLUT16.h"
#include "iccSignature.h"

#include <array>
#include <utility>

namespace {

constexpr int table_entries = 256;
constexpr int grid_points = 2;

} // namespace

int CBaselineLinearize::channels_of(uint32_t space) {
    if (space == icc_signature("CMYK"))
        return 4;
    if (space == icc_signature("RGB "))
        return 3;
    return 0;
}

CBaselineLinearize::CBaselineLinearize() : color_space_(icc_signature("CMYK")), channels_(4) {
    set_identity();
}

// Defined here because the unique_ptr members need the complete iccLUT16 and iccHeader to delete
// them.
CBaselineLinearize::~CBaselineLinearize() = default;

void CBaselineLinearize::make_header() {
    header_ = std::make_unique<iccHeader>();
    header_->set_device_class(icc_signature("link"));
    header_->set_color_space(color_space_);
    // In a device link this field names the output space, here the same as the input.
    header_->set_pcs(color_space_);
}

// Identity tables and, at the corners of the two-point grid, each output equal
// to its input.
void CBaselineLinearize::set_identity() {
    curves_.reset();
    header_.reset();
    calibration_time_.reset();
    media_text_.clear();
    calibration_state_ = 0;
    curves_ = std::make_unique<iccLUT16>(color_space_, color_space_);
    curves_->allocate(channels_, table_entries, channels_, table_entries, grid_points);
    std::array<int, 16> indices = {};
    std::array<uint16_t, 16> values = {};
    // Each bit of corner stands for one channel, so CMYK has 16 corners and RGB 8. Corner 5
    // (binary 0101) puts channels 0 and 2 at 65535 and the others at 0.
    for (unsigned corner = 0; corner < 1u << channels_; ++corner) {
        for (int j = 0; j < channels_; ++j) {
            const bool set = corner >> j & 1;
            indices[size_t(j)] = set ? 1 : 0;
            values[size_t(j)] = set ? 65535 : 0;
        }
        curves_->set_node(indices.data(), values.data());
    }
    make_header();
}

std::time_t CBaselineLinearize::GetProfileTime() const {
    if (!calibration_time_)
        return 0;
    // The fields run year, month from 1, day, hour, minute, second. std::tm counts years from 1900
    // and months from 0, so 2024 and 3 become 124 and 2.
    const DateTime& t = *calibration_time_;
    auto broken_down = [&t](int daylight) {
        std::tm tm = {};
        tm.tm_year = t[0] - 1900;
        tm.tm_mon = t[1] - 1;
        tm.tm_mday = t[2];
        tm.tm_hour = t[3];
        tm.tm_min = t[4];
        tm.tm_sec = t[5];
        tm.tm_isdst = daylight;
        return tm;
    };
    std::tm standard = broken_down(0);
    // mktime rewrites its argument: noon given as standard time on a summer date comes back as
    // 13:00 with tm_isdst set. The fields are therefore built afresh below, and the result is an
    // hour earlier.
    const std::time_t first = std::mktime(&standard);
    // A time in summer is meant as summer time.
    if (standard.tm_isdst > 0) {
        std::tm summer = broken_down(1);
        return std::mktime(&summer);
    }
    return first;
}

// Unlike set_identity(), this also clears the patch data, and it keeps the LUT object.
bool CBaselineLinearize::ResetCurves() {
    std::array<uint16_t, table_entries> ramp;
    for (int k = 0; k < table_entries; ++k)
        ramp[size_t(k)] = uint16_t(k * 65535 / 255);
    bool all = true;
    for (int c = 0; c < channels_; ++c)
        all = curves_->set_input_table(c, ramp.data(), true) && all;
    scanned_rgb_.clear();
    measured_lab_.clear();
    calibration_time_.reset();
    media_text_.clear();
    calibration_state_ = 0;
    return all;
}

bool CBaselineLinearize::SetCurve(int channel, const uint16_t* entries) {
    // The range is tested first, so a channel outside it never reaches the LUT.
    return channel >= 0 && channel < channels_ && curves_->set_input_table(channel, entries, true);
}

void CBaselineLinearize::SetCalibration(const DateTime& when, std::string media_text,
                                        uint16_t state) {
    calibration_time_ = when;
    media_text_ = std::move(media_text);
    calibration_state_ = state;
}

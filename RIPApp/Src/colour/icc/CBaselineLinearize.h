#pragma once
// A printer's baseline linearisation for one media type: per-channel
// correction curves kept as the 'A2B0' 16-bit LUT of a device link from the
// printer's colour space to itself, with the calibration's date and time, its
// measured Lab and scanned RGB patches, and a calibration state and media text
// in private tags ('oslA', 'oslD', 'oslE').
//
// It always holds curves and a header: from construction the identity, after a
// read the profile's, or the identity again when the profile is unsuitable.
// Made on the stack for one task (read, then look; or read, reset, write); one
// thread at a time. No operation throws.

#include "iccProfileIO.h"
#include "vcMeasuredLabData.h"
#include "vcScannedRgbData.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

class iccHeader;
class iccLUT16;

class CBaselineLinearize {
public:
    using DateTime = iccProfileIO::DateTime;

    CBaselineLinearize();
    virtual ~CBaselineLinearize();
    CBaselineLinearize(const CBaselineLinearize&) = delete;
    CBaselineLinearize& operator=(const CBaselineLinearize&) = delete;

    // True only when the file opens and holds a suitable linearisation; else
    // the identity is in place (the patch data read stay).
    bool ReadProfile(const std::string& path);
    // True only when the file is written whole.
    bool WriteProfile(const std::string& path);
    // The calibration time read as local time; 0 without one.
    std::time_t GetProfileTime() const;
    // Identity input tables on every channel; drops the calibration data.
    bool ResetCurves();
    // What a calibration leaves: the channel's curve (256 entries); false
    // for a channel the space lacks.
    bool SetCurve(int channel, const uint16_t* entries);
    // The calibration's date and time, the media it was made on and its state.
    void SetCalibration(const DateTime& when, std::string media_text, uint16_t state);

    uint32_t color_space() const { return color_space_; }
    int channels() const { return channels_; }
    const iccLUT16& curves() const { return *curves_; }
    const iccHeader& header() const { return *header_; }
    const std::optional<DateTime>& calibration_time() const { return calibration_time_; }
    vcMeasuredLabData& measured_lab_data() { return measured_lab_; }
    vcScannedRgbData& scanned_rgb_data() { return scanned_rgb_; }
    const std::string& media_text() const { return media_text_; }
    uint16_t calibration_state() const { return calibration_state_; }

private:
    // 4 for 'CMYK', 3 for 'RGB ', 0 for any other space.
    static int channels_of(uint32_t space);
    bool read(iccProfileIO& profile);
    bool write(iccProfileIO& profile);
    void read_media_tag(iccProfileIO& profile);
    void set_identity();
    void make_header();

    uint32_t color_space_;
    int channels_;
    std::unique_ptr<iccLUT16> curves_;
    std::optional<DateTime> calibration_time_;
    std::unique_ptr<iccHeader> header_;
    vcMeasuredLabData measured_lab_;
    vcScannedRgbData scanned_rgb_;
    std::string media_text_;
    uint16_t calibration_state_ = 0;
};

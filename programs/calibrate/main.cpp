// Calibrate "<device name>" "<printer name>" <language>: the calibration
// program the server starts for a printer, as a stand-in that measures
// nothing. It tells the server over descriptor 3 (platform/CalibrationChannel.h)
// that it has started, writes for each paper type of the build's press model
// a baseline linearisation into the model data folder (a gentle correction
// curve on every channel, dated now, recording the paper type as its media),
// reports each as a log line, and tells the server it has finished. Without
// the channel (started by hand) it works all the same and says nothing.
//
// Exit status 0 when every profile was written, 1 when one was not, 2 for a
// wrong command line.

#include "colour/icc/CBaselineLinearize.h"
#include "core/PressModel.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "platform/CalibrationChannel.h"
#include "platform/Unicode.h"
#include "printers/PrinterType.h"

#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace ch = calibration_channel;

namespace {

void tell(uint32_t code, const std::wstring& text = {}) { ch::send(ch::program_descriptor, code, text); }

CBaselineLinearize::DateTime now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {uint16_t(local.tm_year + 1900), uint16_t(local.tm_mon + 1), uint16_t(local.tm_mday),
            uint16_t(local.tm_hour),        uint16_t(local.tm_min),     uint16_t(local.tm_sec)};
}

bool write_linearisation(const std::wstring& media, const std::wstring& path) {
    CBaselineLinearize profile;
    std::array<uint16_t, 256> curve{};
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = uint16_t(std::lround(std::pow(double(i) / 255.0, 0.92) * 65535.0));
    for (int c = 0; c < profile.channels(); ++c)
        if (!profile.SetCurve(c, curve.data()))
            return false;
    profile.SetCalibration(now(), platform::to_utf8(media), 1);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(platform::to_utf8(path)).parent_path(), ignored);
    return profile.WriteProfile(platform::to_utf8(path));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        tell(ch::log_error, L"Calibrate: expected the device name, the printer name and the language.");
        tell(ch::finished);
        return 2;
    }
    const std::wstring device = platform::from_utf8(argv[1]);
    const std::wstring printer = platform::from_utf8(argv[2]);
    const std::wstring language = platform::from_utf8(argv[3]);
    tell(ch::started);
    const std::wstring folder = get_program_folder();
    if (!open_text_catalogue(folder + L"Strings." + (language.empty() ? L"ENGLISH" : language)))
        open_text_catalogue(folder + L"Strings.ENGLISH");
    tell(ch::log_info, L"Calibration of \"" + printer + L"\" (" + device + L") started.");
    int status = 0;
    for (const MediaDefaultsRow& row : press_model().media_defaults) {
        std::wstring path;
        if (!calibration_profile_path(row.media_type, path))
            continue;
        if (write_linearisation(row.media_type, path)) {
            tell(ch::log_info, L"Calibration of \"" + printer + L"\": " + row.media_type + L" calibrated.");
        } else {
            tell(ch::log_error, L"Calibration of \"" + printer + L"\": the linearisation of " + row.media_type +
                                    L" could not be written.");
            status = 1;
        }
    }
    tell(ch::finished);
    return status;
}

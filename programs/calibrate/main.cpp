// Calibrate "<device name>" "<printer name>" <language>: the calibration
// program the server starts for a printer, as a stand-in that measures
// nothing. It tells the server over descriptor 3 (platform/CalibrationChannel.h)
// that it has started, writes for each paper type of the press (the media
// types of the Plugins folder's PPD with the device name given) that is
// calibrated a baseline linearisation into the model data folder (a gentle
// correction curve on every channel, dated now, recording the paper type as
// its media), reports each as a log line, and tells the server it has
// finished. Without the channel (started by hand) it works all the same and
// says nothing.
//
// Exit status 0 when every profile was written, 1 when one was not, 2 for a
// wrong command line.

#include "colour/icc/CBaselineLinearize.h"
#include "core/PPDData.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/CalibrationChannel.h"
#include "platform/Unicode.h"
#include "printers/PPDReader.h"
#include "printers/PrinterType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace ch = calibration_channel;

namespace {

void tell(uint32_t code, const std::wstring& text = {}) {
    ch::send(ch::program_descriptor, code, text);
}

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
    std::filesystem::create_directories(
        std::filesystem::path(platform::to_utf8(path)).parent_path(), ignored);
    return profile.WriteProfile(platform::to_utf8(path));
}

// The media types of the press's PPD, in the PPD's order; empty when no PPD
// of the Plugins folder has the device name.
std::vector<std::wstring> press_media(const std::wstring& device) {
    std::vector<std::wstring> media;
    std::error_code error;
    const std::filesystem::path plugins(platform::to_utf8(get_program_folder() + L"Plugins"));
    for (const auto& entry : std::filesystem::directory_iterator(plugins, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (extension != ".ppd")
            continue;
        try {
            const PPDData ppd = read_ppd_file(platform::from_utf8(entry.path().string()));
            if (widen(ppd.header.device_name) != device)
                continue;
            for (const PPDOption& type : ppd.media_types)
                media.push_back(widen(type.name));
            break;
        } catch (const osl_exception&) {
            // Another printer's damaged PPD is none of this press's business.
        }
    }
    return media;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        tell(ch::log_error,
             L"Calibrate: expected the device name, the printer name and the language.");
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
    const std::vector<std::wstring> media = press_media(device);
    if (media.empty()) {
        tell(ch::log_error, L"Calibration of \"" + printer +
                                L"\": no printer description names the device " + device + L".");
        tell(ch::finished);
        return 1;
    }
    int status = 0;
    for (const std::wstring& media_type : media) {
        std::wstring path;
        if (!calibration_profile_path(media_type, path))
            continue;
        if (write_linearisation(media_type, path)) {
            tell(ch::log_info,
                 L"Calibration of \"" + printer + L"\": " + media_type + L" calibrated.");
        } else {
            tell(ch::log_error, L"Calibration of \"" + printer + L"\": the linearisation of " +
                                    media_type + L" could not be written.");
            status = 1;
        }
    }
    tell(ch::finished);
    return status;
}

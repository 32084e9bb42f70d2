// A printer's calibration status per media type: the age of the media's
// baseline linearisation against the printer's interval for that media.
#include "printers/Printer.h"

#include "colour/icc/CBaselineLinearize.h"
#include "foundation/FileUtilities.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"
#include "printers/PrinterType.h"

#include <exception>
#include <functional>

namespace {

constexpr long double never_calibrated_days = 99999;
// A day's share of a second, taken in double precision: whole days come out
// whole, so a profile exactly one interval old is due.
constexpr double days_per_second = 0.000011574074074074073;
constexpr int32_t unlisted_media_interval = 99;

// Runs look on the media's profile once it has been read; false when there
// is no profile, it cannot be read, or anything fails on the way.
bool with_profile(PrinterType& type, const std::wstring& media_type,
                  const std::function<void(const CBaselineLinearize&)>& look) {
    try {
        std::wstring path;
        if (!type.get_calibration_profile_path(media_type, path) || !file_exists(path))
            return false;
        CBaselineLinearize profile;
        if (!profile.ReadProfile(narrow(path)))
            return false;
        look(profile);
        return true;
    } catch (const osl_exception&) {
    } catch (const std::exception&) {
    }
    return false;
}

} // namespace

std::time_t Printer::get_calibration_time(const std::wstring& media_type) const {
    std::time_t time = 0;
    if (!with_profile(*printer_type_, media_type,
                      [&time](const CBaselineLinearize& p) { time = p.GetProfileTime(); }))
        return 0;
    return time;
}

long double Printer::days_since_calibration(const std::wstring& media_type) const {
    const std::time_t t = get_calibration_time(media_type);
    if (t == 0)
        return never_calibrated_days;
    return static_cast<long double>(std::difftime(std::time(nullptr), t) * days_per_second);
}

int32_t Printer::get_calibration_interval(const std::wstring& media_type) const {
    const int32_t i = printer_type_->find_media_type(media_type);
    CriticalSectionLock guard(lock_);
    return i >= 0 && size_t(i) < calibration_intervals_.size() ? calibration_intervals_[size_t(i)]
                                                               : unlisted_media_interval;
}

bool Printer::set_calibration_interval(const std::wstring& media_type, int32_t days) {
    const int32_t i = printer_type_->find_media_type(media_type);
    CriticalSectionLock guard(lock_);
    if (i < 0 || size_t(i) >= calibration_intervals_.size())
        return false;
    calibration_intervals_[size_t(i)] = days;
    return true;
}

bool Printer::is_calibration_current(const std::wstring& media_type) const {
    return get_calibration_interval(media_type) > days_since_calibration(media_type);
}

std::wstring Printer::get_calibration_media_text(const std::wstring& media_type) const {
    std::string recorded;
    if (!with_profile(*printer_type_, media_type,
                      [&recorded](const CBaselineLinearize& p) { recorded = p.media_text(); }) ||
        recorded.empty())
        return {};
    try {
        return printer_type_->get_media_type_text(widen(recorded));
    } catch (const osl_exception&) {
    } catch (const std::exception&) {
    }
    return {};
}

int32_t Printer::get_calibration_state(const std::wstring& media_type) const {
    int32_t state = 0;
    if (!with_profile(*printer_type_, media_type,
                      [&state](const CBaselineLinearize& p) { state = p.calibration_state(); }))
        return 0;
    return state;
}

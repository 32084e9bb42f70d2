/*
 * Copies what the interpreter's page device reports into the job and its settings.
 * take_page_device_settings settles the printer type first, because the page size is then looked
 * up among that type's sizes, and it calls the stapling check only after duplexing and stapling
 * are written. take_document_page_size stands apart: it records the measured size in inches and
 * compares it with the media. Both change the job in place and take no lock themselves.
 */
#include "engine/PageDeviceSettings.h"

#include "core/CoreLog.h"
#include "core/contract/IHvPSPageDevice.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/PrinterTypeAccess.h"

#include "jobs/PPDNames.h"

#include <cmath>
#include <fmt/format.h>
#include <fmt/xchar.h>
#include <string>

namespace {

// The page size the PostScript set replaces the job's (the size asked
// for, the job's size before), as for a size the document's features name.
constexpr uint32_t page_size_changed_text = 885;
// Duplexing turned off for a separated document (old and new duplex texts).
constexpr uint32_t duplex_off_text = 472;
// The document's page size is not the media's (the document's, the media's).
constexpr uint32_t document_size_differs_text = 1060;
// Sizes within a point are the same paper.
constexpr double same_size_points = 1.0;
constexpr double points_per_inch = 72.0;

// Job colour types.
constexpr int32_t grey = 1;
constexpr int32_t rgb = 2;
constexpr int32_t cmyk = 4;

std::string text_of(const char* value) {
    return value != nullptr ? value : "";
}

// An unknown name falls back to the job's current type, which may itself be null, so the result
// must be tested before use.
IPrinterTypeAccess* take_printer_type(Job& job, IHvPSPageDevice& device) {
    JobSettings& settings = job.settings;
    IPrinterTypeAccess* current = settings.get_printer_type();
    IPrinterTypeAccess* asked = find_loaded_printer_type(widen(text_of(device.GetDeviceName())));
    if (asked == nullptr) {
        log_error_line(L"PostScript code requested invalid printer type");
        return current;
    }
    if (asked != current) {
        settings.set_printer_type(*asked);
        // The new type's default replaces the job's size here, so take_page_size afterwards
        // compares the device's size with this default, and its note names the default as the old
        // size.
        settings.set_page_size(asked->get_default_page_size());
        log_error_line(L"PostScript code changed the printer type");
    }
    return asked;
}

void take_page_size(Job& job, IHvPSPageDevice& device, IPrinterTypeAccess& type) {
    JobSettings& settings = job.settings;
    // The device reports points and the lookup takes inches: 612 by 792 becomes 8.5 by 11.
    const double width = device.GetPageWidth() / 72.0;
    const double height = device.GetPageHeight() / 72.0;
    // Only the lowest bit of the leading edge counts: 1 and 3 pass true, 0 and 2 pass false.
    const std::wstring size =
        type.find_page_size_by_dimensions(width, height, (device.GetLeadingEdge() & 1) != 0);
    if (size.empty() || size == settings.page_size)
        return;
    // The note reads the old size from the settings, so it has to be built before set_page_size
    // overwrites it.
    job.add_note(format_text2(page_size_changed_text, type.get_page_size_text(size),
                              type.get_page_size_text(settings.page_size)));
    settings.set_page_size(size);
}

// A separated document in DeviceGray gets cmyk (4) rather than grey (1). A model not listed here,
// or a null one read as empty text, keeps the current type.
int32_t colour_type_of(const std::string& model, bool separated, int32_t current) {
    if (model == "DeviceGray")
        return separated ? cmyk : grey;
    if (model == "DeviceCMYK" || model == "DeviceCMY")
        return cmyk;
    if (model == "DeviceRGB")
        return rgb;
    return current;
}

// The position is looked at only when stapling is on, and it must match exactly; an unlisted or
// null position gives 0, the same as no stapling.
int32_t staple_option_of(IHvPSPageDevice& device) {
    if (device.GetStaple() == 0)
        return 0;
    const std::string position = text_of(device.GetStaplePosition());
    if (position == "SinglePortrait")
        return 2;
    if (position == "SingleLandscape")
        return 1;
    if (position == "DualLandscape")
        return 3;
    return 0;
}

} // namespace

namespace {

bool same_paper(double w, double h, double media_w, double media_h) {
    auto near = [](double a, double b) { return std::fabs(a - b) <= same_size_points; };
    return (near(w, media_w) && near(h, media_h)) || (near(w, media_h) && near(h, media_w));
}

// The PPD's name for the size when it has one, else the size in points.
std::wstring size_text(double w, double h, IPrinterTypeAccess* type) {
    if (type != nullptr) {
        const std::wstring size =
            type->find_page_size_by_dimensions(w / points_per_inch, h / points_per_inch, false);
        // A custom size is written in points too, rounded: 595.3 by 841.9 reads "595 x 842
        // points".
        if (!size.empty() && !is_custom_page_size(size))
            return type->get_page_size_text(size);
    }
    return fmt::format(L"{} x {} points", std::lround(w), std::lround(h));
}

} // namespace

void take_document_page_size(Job& job, IHvPSPageDevice& device, IPrinterTypeAccess* type) {
    const double media_w = device.GetPageWidth(), media_h = device.GetPageHeight();
    // Starting from zero makes a device that leaves these untouched count as one without a
    // document size.
    double w = 0, h = 0;
    device.GetDocumentPageSize(&w, &h);
    const bool own_size = w > 0 && h > 0;
    if (!own_size) {
        w = media_w;
        h = media_h;
    }
    // The negated form also turns away NaN; the job's measured size then stays as it was.
    if (!(w > 0 && h > 0))
        return;
    job.width_inches = w / points_per_inch;
    job.height_inches = h / points_per_inch;
    job.page_size_known = true;
    // The media fallback is left out because it would only be compared with itself, and a job
    // scaled to fit gets no note.
    if (own_size && !job.settings.scale_to_fit && !same_paper(w, h, media_w, media_h))
        job.add_note(format_text2(document_size_differs_text, size_text(w, h, type),
                                  type != nullptr ? type->get_page_size_text(job.settings.page_size)
                                                  : size_text(media_w, media_h, nullptr)));
}

bool page_device_separations(IHvPSPageDevice& device) {
    return device.GetValue20() || device.IsPreSeparated();
}

IPrinterTypeAccess* take_page_device_settings(Job& job, IHvPSPageDevice& device) {
    JobSettings& settings = job.settings;
    IPrinterTypeAccess* type = take_printer_type(job, device);

    // Adding one lets the level serve as divisor: a device level of 1 is stored as 2, and a
    // resolution of 1200 becomes 600.
    const int32_t level = device.GetAntiAliasingLevel() + 1;
    settings.anti_aliasing = level;
    settings.resolution_x = device.GetResolutionX() / level;
    settings.resolution_y = device.GetResolutionY() / level;

    if (type != nullptr)
        take_page_size(job, device, *type);

    // The job's separated flag is its converter flag.
    const bool separated = device.IsPreSeparated();
    job.converter_flag = separated;
    job.rip_kind = colour_type_of(text_of(device.GetProcessColorModel()), separated, job.rip_kind);

    settings.collate = device.GetCollate();
    settings.reverse_order = device.GetReverseOrder();
    settings.recombine_separations = device.GetRecombineSeparations();
    // A user's own job keeps the copies it was given.
    if (job.input_id != 0)
        settings.copies = device.GetCopies();

    if (separated && settings.duplexing != 0) {
        // The old text is fetched while duplexing still holds its old value, since the note shows
        // both.
        const std::wstring before = settings.get_duplexing_text();
        settings.duplexing = 0;
        job.add_note(format_text2(duplex_off_text, before, settings.get_duplexing_text()));
    } else {
        // 0 is one-sided, 1 duplex and 2 duplex with tumble; tumble without duplex still gives 0.
        settings.duplexing = !device.IsDuplex() ? 0 : device.IsTumble() ? 2 : 1;
    }
    settings.stapling = staple_option_of(device);

    job.check_stapling();
    if (const std::string bin = text_of(device.GetOutputBin()); !bin.empty())
        settings.set_output_bin(widen(bin));
    return type;
}

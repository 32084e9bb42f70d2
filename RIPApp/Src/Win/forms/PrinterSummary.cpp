// The summary sheet's section of one printer: its names and connection, its
// page counters, the media in each tray, the calibration of each media type
// and the alignment of each tray. The last three are PostScript lines that
// call the templates' showpair and separator.

#include "Win/forms/SummarySections.h"

#include "core/HalvionPrefs.h"
#include "core/contract/HvPrinterFeatures.h"
#include "core/contract/IHvPPDInfo.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "jobs/PPDNames.h"
#include "jobs/PageAlignment.h"
#include "platform/Unicode.h"
#include "printers/Printer.h"
#include "printers/PrinterType.h"

#include <fmt/printf.h>

#include <vector>

namespace forms {

namespace {

constexpr uint32_t no_media_text = 615;
constexpr uint32_t interval_format = 1028;
constexpr uint32_t interval_label = 1029;

// LABEL_CALIB_INTERVAL is not listed because fill_printer_summary adds it just for types that can
// be calibrated.
constexpr SummaryLabel section_labels[] = {
    {"LABEL_PRINTER", 1032},     {"LABEL_PRINTER_TYPE", 1033}, {"LABEL_CONNECTION", 1038},
    {"LABEL_IS_ACTIVE", 1042},   {"LABEL_CMYK_COUNT", 1039},   {"LABEL_GREY_COUNT", 1040},
    {"LABEL_PROOF_COUNT", 1041},
};

// The value lines. French puts a blank before a colon.
struct LineFormats {
    // Takes three texts, two values and then the label; single_with_label takes one value and the
    // label. Callers pass them in that order.
    const char* pair_with_label;
    const char* single_with_label;
};
constexpr LineFormats plain_lines{"(%s / %s) (%s:) showpair\r\n", "(%s) (%s:) showpair\r\n"};
constexpr LineFormats french_lines{"(%s / %s) (%s :) showpair\r\n", "(%s) (%s :) showpair\r\n"};
// Lines without a label pass a blank string, since showpair is still given two strings.
constexpr const char* pair_line = "(%s / %s) ( ) showpair\r\n";
constexpr const char* single_line = "(%s) ( ) showpair\r\n";
// The alignment lines keep the plain colon in every language.
constexpr const char* alignment_line = "(%s) (%s:) showpair\r\n";
constexpr const char* end_of_alignments = "separator\r\n";

// Without preferences the answer is false, so the sheet falls back to the plain colon.
bool prefers_french() {
    return the_prefs != nullptr && platform::equal_no_case(the_prefs->get_language(), L"French");
}

// Gives one line per input slot of the type. The slot names come from the type, while the media
// type and page size are read from the printer by the slot's index. A tray shown as Tray 1 with
// Glossy media in A4 gives "(Glossy / A4) (Tray 1:) showpair".
std::string media_lines(const Printer& printer, PrinterType& type, const LineFormats& formats) {
    std::string lines;
    std::vector<std::wstring> slots;
    type.get_input_slots(slots, false);
    for (const std::wstring& slot : slots) {
        const int32_t index = printer.find_slot_index(slot);
        const std::wstring media_type = printer.get_slot_media_type(index);
        // A tray without a media type shows catalogue text 615 instead of an empty first half.
        const std::string media = media_type.empty()
                                      ? escape_summary_text(get_text_a(no_media_text))
                                      : escape_summary_text(type.get_media_type_text(media_type));
        lines += fmt::sprintf(
            formats.pair_with_label, media,
            escape_summary_text(type.get_page_size_text(printer.get_slot_page_size(index))),
            escape_summary_text(type.get_input_slot_text(slot)));
    }
    return lines;
}

// The calibration lines: each media type's age of calibration, and below it
// its own interval, for each media type has one. interval becomes the
// interval text of the last media type.
std::string calibration_lines(const Printer& printer, PrinterType& type, const LineFormats& formats,
                              std::string& interval) {
    std::string lines;
    std::vector<std::wstring> media_types;
    type.get_media_types(media_types);
    for (const std::wstring& media_type : media_types) {
        // Kept unescaped here: the line below and CALIB_INTERVAL in fill_printer_summary both
        // escape it themselves, and escaping twice would print the backslashes. With no media
        // types it stays as the caller passed it, empty.
        interval = format_text_a1(interval_format,
                                  to_string(printer.get_calibration_interval(media_type)));
        const std::string age = calibration_age_text(printer.days_since_calibration(media_type),
                                                     printer.get_calibration_time(media_type));
        lines += fmt::sprintf(formats.single_with_label, escape_summary_text(age),
                              escape_summary_text(type.get_media_type_text(media_type)));
        lines += fmt::sprintf(single_line, escape_summary_text(interval));
    }
    return lines;
}

// Walks the trays by their number in the PPD. Without PPD information the count is 0 and just the
// closing separator is returned.
std::string alignment_lines(const Printer& printer, PrinterType& type) {
    std::string lines;
    const InterfacePtr<IHvPPDInfo> ppd = type.get_ppd_info();
    const int32_t count = ppd ? ppd->GetInputSlotCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const PageAlignment a = printer.get_slot_alignment(i);
        std::string offsets = fmt::sprintf("Front (X: %d, Y: %d)", a.front.first, a.front.second);
        // Back offsets are added only if the aligned tray, media type and page size together allow
        // duplex. Front 2, -1 and back 0, 3 give "Front (X: 2, Y: -1) / Back (X: 0, Y: 3)", whose
        // brackets are escaped further down.
        if (type.is_duplex_allowed(a.tray, a.media_type, a.page_size))
            offsets += fmt::sprintf(" / Back (X: %d, Y: %d)", a.back.first, a.back.second);
        lines += fmt::sprintf(alignment_line, escape_summary_text(offsets),
                              escape_summary_text(type.get_input_slot_text(a.tray)));
        // Without a time stamp the tray gets its offsets line alone, with neither media nor date.
        if (a.time_stamp > 0) {
            // A manual feed takes any media: the one it was aligned with is shown.
            if (is_manual_slot(a.tray))
                lines += fmt::sprintf(pair_line,
                                      escape_summary_text(type.get_media_type_text(a.media_type)),
                                      escape_summary_text(type.get_page_size_text(a.page_size)));
            lines +=
                fmt::sprintf(single_line, escape_summary_text(summary_date_text(a.time_stamp)));
        }
    }
    return lines + end_of_alignments;
}

} // namespace

// Clears the caller's map, page keys included, so write_printers has to call add_page_keys after
// this and not before.
void fill_printer_summary(TokenMap& tokens, const Printer& printer) {
    tokens.clear();
    add_summary_labels(tokens, section_labels);

    // A printer without a plug-in counts as answering -1, which page_counter_text turns into
    // catalogue text 115.
    const InterfacePtr<IHvPrinter> plugin = printer.get_plugin();
    tokens["CMYK_COUNT"] =
        escape_summary_text(page_counter_text(plugin ? plugin->GetFeature(HvCMYKPageCount) : -1));
    tokens["GREY_COUNT"] =
        escape_summary_text(page_counter_text(plugin ? plugin->GetFeature(HvGrayPageCount) : -1));
    tokens["CONNECTION"] = escape_summary_text(printer.get_plugin_name());

    std::string media_info;
    std::string calibration_info;
    // Stays empty unless the type can be calibrated; CALIB_INTERVAL is then an empty text and its
    // label is absent, which the expander also writes as nothing.
    std::string interval;
    std::string alignment_info;
    PrinterType& type = printer.get_printer_type();
    const LineFormats& formats = prefers_french() ? french_lines : plain_lines;
    media_info = media_lines(printer, type, formats);
    if (type.get_feature(HvHasCalibration) != 0) {
        tokens["LABEL_CALIB_INTERVAL"] = escape_summary_text(get_text_a(interval_label));
        calibration_info = calibration_lines(printer, type, formats, interval);
    }
    if (type.get_feature(HvCanBeAligned) != 0)
        alignment_info = alignment_lines(printer, type);

    tokens["PRINTER"] = escape_summary_text(printer.get_name());
    tokens["PRINTER_TYPE"] = escape_summary_text(printer.get_plugin_type());
    tokens["PROOF_COUNT"] = to_string(printer.get_print_count());
    // Set unescaped, like CALIB_INFO and ALIGN_INFO below: escaping would turn the brackets of
    // their showpair lines into text.
    tokens["MEDIA_INFO"] = media_info;
    tokens["CALIB_INTERVAL"] = escape_summary_text(interval);
    tokens["CALIB_INFO"] = calibration_info;
    tokens["IS_ACTIVE"] = escape_summary_text(yes_no_text(printer.is_active()));
    tokens["ALIGN_INFO"] = alignment_info;
}

} // namespace forms

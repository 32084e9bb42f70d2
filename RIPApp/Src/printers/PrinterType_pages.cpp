// A printer type's page sizes: the lists the slot and the model restriction
// allow, their display texts and dimensions, custom sizes and the sizes'
// option code values.
#include "printers/PrinterType.h"

#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/PPDOptionCode.h"
#include "core/PressModel.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/PPDNames.h"
#include "printers/PPDGroups_private.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <cmath>

namespace {

// One point is 1/72 inch, so a 612 point width becomes 8.5 inches.
constexpr double inch_per_point = 0.013888888888888888;
constexpr double cm_per_inch = 2.54;

constexpr uint32_t choice_format_text = 492;
constexpr uint32_t first_unit_text = 493; // 493 inches, 494 centimetres, 495 dots
constexpr uint32_t bad_display_units_text = 499;
// What a choice fits into.
constexpr size_t choice_capacity = 511;

int32_t display_units() {
    // Without the preferences object the preference's default, inches.
    return the_prefs != nullptr ? the_prefs->get_display_units() : 1;
}

// One choice line: the size's text, its two dimensions and the unit.
std::wstring format_choice(const std::wstring& format, const std::wstring& text, double width,
                           double height, const std::wstring& unit) {
    try {
        // The format is catalogue data, so a placeholder that does not suit its argument shows up
        // only at run time, as a format_error. The cut applies to the finished line, so a long
        // size text can push the dimensions off its end.
        return fmt::sprintf(format, text, width, height, unit).substr(0, choice_capacity);
    } catch (const fmt::format_error&) {
        // A translation whose format does not take a text, two numbers and a text.
        log_error_line(L"The catalogue text " + std::to_wstring(choice_format_text) +
                       L" is not a format for a page size's text, dimensions and unit: " + format);
        // This literal format matches the argument types whatever the translation holds. A size
        // text Letter of 8.5 by 11 gives "Letter (8.50 x 11.00 " followed by the unit text and a
        // closing bracket.
        return fmt::sprintf(L"%s (%.2f x %.2f %s)", text, width, height, unit)
            .substr(0, choice_capacity);
    }
}

// Two decimals go into the name, so 8.5 by 11 with transverse set gives
// Custom8.50x11.00.Transverse, and dimensions that round alike share one name.
std::wstring custom_name(double width, double height, bool transverse) {
    return fmt::sprintf(L"Custom%.2fx%.2f%s", width, height, transverse ? L".Transverse" : L"");
}

} // namespace

// A model without a restriction keyword allows every size. Otherwise that keyword is treated like
// a PPD option whose value is the type's description, and forbids decides whether this pair
// excludes the size.
bool PrinterType::size_allowed_for_model(const std::wstring& page_size) const {
    const char* restriction = press_model().page_size_restriction;
    return restriction == nullptr ||
           !forbids(restriction, get_description(), page_size_group.keyword, page_size);
}

// An empty slot means that no slot is chosen, so just the model restriction counts. With a slot, a
// size must pass both tests.
bool PrinterType::size_offered(const std::wstring& slot, const std::wstring& page_size) const {
    if (!slot.empty() &&
        forbids(input_slot_group.keyword, slot, page_size_group.keyword, page_size))
        return false;
    return size_allowed_for_model(page_size);
}

void PrinterType::get_page_sizes(std::vector<std::wstring>& page_sizes) {
    page_sizes = group_names(ppd(), page_size_group, [this](const std::wstring& size) {
        return size_allowed_for_model(size);
    });
}

void PrinterType::get_page_sizes_for_slot(const std::wstring& slot,
                                          std::vector<std::wstring>& page_sizes) {
    page_sizes = group_names(ppd(), page_size_group,
                             [&](const std::wstring& size) { return size_offered(slot, size); });
}

// Writes one line per size that passes size_offered, the same filter get_page_sizes_for_slot uses.
// The units and catalogue texts are fetched before texts is cleared, so an exception from those
// steps leaves the caller's list as it was.
void PrinterType::get_page_size_choices(double x_resolution, double y_resolution,
                                        std::vector<std::wstring>& texts,
                                        const std::wstring& slot) {
    const int32_t units = display_units();
    if (units < 1 || units > 3)
        throw osl_logic_error(format_text1(bad_display_units_text, std::to_wstring(units)));
    const std::wstring format = get_text(choice_format_text);
    // The unit texts lie in the order of the unit numbers: units 2 gives 493 + 1 = 494,
    // centimetres.
    const std::wstring unit = get_text(first_unit_text + uint32_t(units - 1));
    texts.clear();
    IHvPPDInfo& p = ppd();
    const int32_t count = p.GetPageSizeCount();
    for (int32_t i = 0; i < count; ++i) {
        const std::wstring size = group_name(p, page_size_group, i);
        // A skipped size leaves no gap, so a position in texts is not a PPD index.
        if (!size_offered(slot, size))
            continue;
        double width = 0.0;
        double height = 0.0;
        p.GetPaperDimension(i, &width, &height);
        // Dimensions arrive in points and pass through inches, the base of the other two units. A
        // width of 612 points is 8.5 inches, 21.59 centimetres, or 5100 dots at an x_resolution of
        // 600.
        width *= inch_per_point;
        height *= inch_per_point;
        if (units == 2) {
            width *= cm_per_inch;
            height *= cm_per_inch;
        } else if (units == 3) {
            width *= x_resolution;
            height *= y_resolution;
        }
        const wchar_t* text = p.GetPageSizeText(i);
        texts.push_back(format_choice(format, text != nullptr ? text : L"", width, height, unit));
    }
}

int32_t PrinterType::find_page_size(const std::wstring& page_size) {
    return group_index(ppd(), page_size_group, page_size);
}

// Custom sizes get their label from the name itself; other names are looked up in the PPD's page
// size group.
std::wstring PrinterType::get_page_size_text(const std::wstring& page_size) {
    if (is_custom_page_size(page_size))
        return format_page_size_label(page_size);
    return group_text(ppd(), page_size_group, page_size);
}

std::wstring PrinterType::get_default_page_size() {
    return group_default(ppd(), page_size_group);
}

// Gives inches for both kinds of size. A custom name that cannot be parsed yields 1 by 1.
void PrinterType::get_paper_dimension(const std::wstring& page_size, double& width,
                                      double& height) {
    if (is_custom_page_size(page_size)) {
        if (!parse_custom_page_size(page_size, width, height))
            width = height = 1.0;
        return;
    }
    // Zeroed first, so that a call which writes nothing leaves 0 by 0 and not the caller's old
    // values.
    width = height = 0.0;
    ppd().GetPaperDimension(find_page_size(page_size), &width, &height);
    width *= inch_per_point;
    height *= inch_per_point;
}

// Takes inches and returns the first PPD size that fits, or a custom name when none does. The
// request's orientation does not matter for a match: 11 by 8.5 is compared as 8.5 by 11.
std::wstring PrinterType::find_page_size_by_dimensions(double width, double height,
                                                       bool transverse) {
    const double shorter = std::min(width, height);
    const double longer = std::max(width, height);
    IHvPPDInfo& p = ppd();
    const int32_t count = p.GetPageSizeCount();
    for (int32_t i = 0; i < count; ++i) {
        double pw = 0.0;
        double ph = 0.0;
        p.GetPaperDimension(i, &pw, &ph);
        const std::wstring size = group_name(p, page_size_group, i);
        // Each side must differ by less than one point, which absorbs rounding: 8.49 inches is
        // 611.28 points and still matches 612. The transverse flag must agree too, so two entries
        // of equal dimensions stay distinct.
        if (std::fabs(shorter - pw * inch_per_point) < inch_per_point &&
            std::fabs(longer - ph * inch_per_point) < inch_per_point &&
            transverse == has_transverse_suffix(size))
            return size;
    }
    // The custom name keeps width and height in the order given, not the sorted pair used for
    // matching.
    return custom_name(width, height, transverse);
}

int32_t PrinterType::get_leading_edge(const std::wstring& page_size) {
    return get_page_size_leading_edge(ppd(), narrow(page_size));
}

// An unknown size and a key without a value both give an empty string, so the caller cannot tell
// them apart.
std::wstring PrinterType::get_page_size_info(const std::wstring& page_size,
                                             const std::wstring& key) {
    const int32_t i = find_page_size(page_size);
    const char* value = i >= 0 ? ppd().GetPageSizeInfo(i, narrow(key).c_str()) : nullptr;
    return value != nullptr ? widen(value) : std::wstring();
}

/*
 * Classifies PPD option names by the marks they contain and turns page sizes and number pairs into
 * display text. The name tests look only at the text and ask no PPD. Custom names are taken apart
 * in parse_custom_page_size; format_page_size_label builds on it and falls back to a catalogue
 * text when it reports failure.
 */
#include "jobs/PPDNames.h"

#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "platform/NumberText.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <cwchar>

namespace {

constexpr uint32_t automatic_slot_text = 496;
constexpr uint32_t unreadable_custom_size_text = 497;
constexpr uint32_t size_number_format = 636;
constexpr uint32_t size_pair_text = 637;

constexpr std::wstring_view custom_prefix = L"Custom";
constexpr std::wstring_view transverse_suffix = L".Transverse";

} // namespace

bool is_manual_slot(const std::wstring& slot) {
    return slot.find(L"Manual") != std::wstring::npos;
}

bool is_custom_page_size(const std::wstring& page_size) {
    return page_size.starts_with(custom_prefix);
}

bool has_transverse_suffix(const std::wstring& page_size) {
    return page_size.find(transverse_suffix) != std::wstring::npos;
}

bool parse_custom_page_size(const std::wstring& page_size, double& width, double& height,
                            bool* transverse) {
    constexpr std::wstring_view custom = L"Custom";
    if (page_size.compare(0, custom.size(), custom) != 0)
        return false;
    // The name's numbers are ASCII; anything else ends them.
    std::string text;
    // One char is stored per wide character, so a position in text is the position in page_size
    // less the six of the prefix; the computation of end relies on that.
    for (size_t at = custom.size(); at < page_size.size() && page_size[at] < 0x80; ++at)
        text += char(page_size[at]);
    std::string_view rest = text;
    // Read as single-precision values, as the names were written.
    const std::optional<float> w = platform::take_number<float>(rest);
    if (!w || !rest.starts_with('x'))
        return false;
    rest.remove_prefix(1);
    const std::optional<float> h = platform::take_number<float>(rest);
    if (!h)
        return false;
    // The results are written only after both numbers were read, so a caller's values survive a
    // false return.
    width = *w;
    height = *h;
    // For "Custom8.50x11.00.Transverse" text has 21 characters and rest still holds 11, so end is
    // 6 + 21 - 11 = 16, where the suffix starts. Comparing within the full name makes a non-ASCII
    // tail count as not transverse.
    const size_t end = custom.size() + text.size() - rest.size();
    if (transverse != nullptr)
        *transverse = page_size.compare(end, std::wstring::npos, transverse_suffix) == 0;
    return true;
}

std::wstring format_page_size_label(const std::wstring& page_size) {
    double width = 0;
    double height = 0;
    bool transverse = false;
    if (page_size == custom_prefix ||
        !parse_custom_page_size(page_size, width, height, &transverse))
        return get_text(unreadable_custom_size_text);
    // Long or short edge fed first; a label fits a field of 39 characters.
    return fmt::sprintf(L"%.2f x %.2f%s", width, height, transverse ? L" LEF" : L" SEF")
        .substr(0, 39);
}

std::wstring format_size_text(double x, double y) {
    const std::string number_format = get_text_a(size_number_format);
    return format_text2(size_pair_text, to_wstring_f(x, number_format.c_str()),
                        to_wstring_f(y, number_format.c_str()));
}

std::wstring get_none_text() {
    return get_text(automatic_slot_text);
}

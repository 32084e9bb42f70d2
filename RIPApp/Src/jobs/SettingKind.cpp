/*
 * Turns a setting kind's number into its catalogue name and builds the bracketed placeholder for a
 * stored value that has no matching choice. Names come from a table indexed by kind. Placeholders
 * come from missing_value_text, which brackets what it is given or, for a blank value, falls back
 * to one of two cached texts picked by uses_off_text.
 */
#include "jobs/SettingKind.h"

#include "foundation/TextCatalogue.h"

#include <cwchar>
#include <iterator>

namespace {

// Catalogue ids of the kinds' names, 0 for none.
constexpr uint32_t kind_name_ids[setting_kind::count] = {
    292, 293, 294, 295, 296, 299, 301, 302, 303, 304, // 0..9
    305, 306, 307, 308, 309, 310, 297, 311, 312, 0,   // 10..19
    313, 314, 315, 318, 319, 320, 321, 322, 323, 324, // 20..29
    325, 326, 327, 328, 0,   0,   0,   329, 330, 331, // 30..39
    0,                                                // 40
};
static_assert(std::size(kind_name_ids) == setting_kind::count);

constexpr uint32_t none_text = 612;
constexpr uint32_t unknown_text = 613;

bool is_blank(const wchar_t* text) {
    // A single space counts as no value, just as null and the empty string do.
    return text == nullptr || *text == L'\0' || std::wcscmp(text, L" ") == 0;
}

} // namespace

std::wstring setting_kind_name(int32_t kind) {
    // The range is tested before the table is read, so no kind can index outside it; kind 19 is in
    // range and ends at its 0 entry.
    if (kind < 0 || kind >= setting_kind::count || kind_name_ids[kind] == 0)
        return std::wstring();
    return get_text(kind_name_ids[kind]);
}

const std::wstring& none_choice_text() {
    static const std::wstring text = L"<" + get_text(none_text) + L">";
    return text;
}

const std::wstring& off_choice_text() {
    static const std::wstring text = L"<" + get_text(unknown_text) + L">";
    return text;
}

bool uses_off_text(int32_t kind) {
    using namespace setting_kind;
    return kind == rendering_intent || kind == rotation || kind == anti_aliasing ||
           kind == sharpness || kind == duplexing || kind == stapling;
}

void missing_value_text(int32_t kind, const wchar_t* value, const wchar_t* text,
                        std::wstring& out) {
    if (!is_blank(value)) {
        // With value "3", text "A4" gives "<A4>", a blank text gives "<3>", and "<A4>" is taken as
        // it is so that brackets do not double.
        if (is_blank(text))
            out = std::wstring(L"<") + value + L">";
        else if (*text != L'<')
            out = std::wstring(L"<") + text + L">";
        else
            out = text;
        return;
    }
    out = uses_off_text(kind) ? off_choice_text() : none_choice_text();
}

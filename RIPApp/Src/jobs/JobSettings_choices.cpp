// The fixed choice lists of the enumerated settings, their texts and the way
// back from a text to a value; the page range text.
//
// Each list is made of catalogue texts the first time it is asked for and kept
// for the run; later changes of the catalogue do not reach it.
#include "jobs/JobSettings.h"

#include "foundation/TextCatalogue.h"
#include "jobs/CoreServices_private.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace {

// A field's value is the position in texts plus first_value; reading and setting by text both rely
// on this.
struct ChoiceList {
    std::vector<std::wstring> texts;
    // 1 for the lists whose field counts from 1.
    int32_t first_value;
};

// Each different set of arguments makes its own function with its own static list, built at the
// first call; C++ guarantees that this happens once even when threads arrive together.
template <int32_t FirstValue, uint32_t... Ids>
const ChoiceList& choice_list() {
    static const ChoiceList list{{get_text(Ids)...}, FirstValue};
    return list;
}

// These constants point to functions, not lists, so the catalogue is not asked for texts at
// program start. The position of an id fixes the stored value: anti-aliasing 1 shows text 405 and
// 3 shows 407. Reordering a list would change the meaning of records already stored.
constexpr auto anti_aliasing_list = &choice_list<1, 405, 406, 407>;
constexpr auto sharpness_list = &choice_list<1, 408, 409, 410>;
constexpr auto rotation_list = &choice_list<1, 411, 412, 413>;
constexpr auto rendering_intent_list = &choice_list<0, 414, 415, 416, 417>;
constexpr auto colour_mode_list = &choice_list<1, 402, 403, 404>;
// The ids are out of numerical order on purpose of the values: 0 shows text 418, 1 shows 420 and 2
// shows 419.
constexpr auto duplexing_list = &choice_list<0, 418, 420, 419>;
constexpr auto stapling_list = &choice_list<0, 612, 423, 424, 425>;

// Stored values are not checked when a record is read, so any number can arrive. The subtraction
// is done in 64 bits, where even the lowest int32_t cannot overflow. In a list of three that
// counts from 1, value 0 gives index -1 and value 4 gives index 3; both return a space.
std::wstring choice_text(const ChoiceList& list, int32_t value) {
    const int64_t index = int64_t(value) - list.first_value;
    if (index < 0 || index >= int64_t(list.texts.size()))
        return L" ";
    return list.texts[size_t(index)];
}

// The fallback is set first and stays when nothing matches, so the field's old value is lost even
// for an unknown text. The comparison is exact, and the first of two equal texts wins; a text in a
// language other than the list's therefore ends at the fallback.
void set_from_text(int32_t& field, const ChoiceList& list, const std::wstring& text,
                   int32_t fallback) {
    field = fallback;
    for (size_t i = 0; i < list.texts.size(); ++i) {
        if (list.texts[i] == text) {
            // The third anti-aliasing text has i = 2 and gives 2 + 1 = 3.
            field = int32_t(i) + list.first_value;
            return;
        }
    }
}

constexpr uint32_t all_pages_text = 421;
constexpr uint32_t page_range_format = 422;
constexpr size_t max_pages_text = 32;

} // namespace

std::wstring JobSettings::get_anti_aliasing_text() const {
    return choice_text(anti_aliasing_list(), anti_aliasing);
}
std::wstring JobSettings::get_sharpness_text() const {
    return choice_text(sharpness_list(), sharpness);
}
std::wstring JobSettings::get_rotation_text() const {
    return choice_text(rotation_list(), rotation);
}
std::wstring JobSettings::get_rendering_intent_text() const {
    return choice_text(rendering_intent_list(), rendering_intent);
}
std::wstring JobSettings::get_colour_mode_text() const {
    return choice_text(colour_mode_list(), colour_mode);
}
std::wstring JobSettings::get_duplexing_text() const {
    return choice_text(duplexing_list(), duplexing);
}
std::wstring JobSettings::get_stapling_text() const {
    return choice_text(stapling_list(), stapling);
}

// The reference stays valid for the run, as the list is static. A position is not always the
// field's value: anti-aliasing, sharpness and rotation need 1 added, rendering intent and
// duplexing do not.
const std::vector<std::wstring>& JobSettings::anti_aliasing_texts() {
    return anti_aliasing_list().texts;
}
const std::vector<std::wstring>& JobSettings::sharpness_texts() {
    return sharpness_list().texts;
}
const std::vector<std::wstring>& JobSettings::rotation_texts() {
    return rotation_list().texts;
}
const std::vector<std::wstring>& JobSettings::rendering_intent_texts() {
    return rendering_intent_list().texts;
}
const std::vector<std::wstring>& JobSettings::duplexing_texts() {
    return duplexing_list().texts;
}

// An unknown text gives 2, upright, not the 3 (automatic) that a new record starts with.
void JobSettings::set_rotation_from_text(const std::wstring& text) {
    set_from_text(rotation, rotation_list(), text, 2);
}
void JobSettings::set_anti_aliasing_from_text(const std::wstring& text) {
    set_from_text(anti_aliasing, anti_aliasing_list(), text, 1);
}
void JobSettings::set_sharpness_from_text(const std::wstring& text) {
    set_from_text(sharpness, sharpness_list(), text, 1);
}
void JobSettings::set_rendering_intent_from_text(const std::wstring& text) {
    set_from_text(rendering_intent, rendering_intent_list(), text, 0);
}
void JobSettings::set_duplexing_from_text(const std::wstring& text) {
    set_from_text(duplexing, duplexing_list(), text, 0);
}
void JobSettings::set_stapling_from_text(const std::wstring& text) {
    set_from_text(stapling, stapling_list(), text, 0);
}

// Without page_range the two page numbers are ignored, whatever they hold.
std::wstring JobSettings::get_pages_text() const {
    if (!page_range)
        return get_text(all_pages_text);
    const std::wstring format = get_text(page_range_format);
    std::wstring text;
    try {
        // The format comes from the catalogue at run time, so a mismatch shows only here, as an
        // exception. The fixed format then stands in and pages 3 and 7 read "3 - 7".
        text = fmt::sprintf(format, first_page, last_page);
    } catch (const fmt::format_error&) {
        // A translation whose format does not take two numbers.
        log_system_error(L"The catalogue text " + std::to_wstring(page_range_format) +
                         L" is not a format for two page numbers: " + format);
        text = fmt::sprintf(L"%d - %d", first_page, last_page);
    }
    // The fixed format needs at most 25 characters, two numbers of 11 and the 3 between them, so
    // only a long catalogue text is ever cut.
    if (text.size() > max_pages_text)
        text.resize(max_pages_text);
    return text;
}

/*
 * Turns a control's state word into one catalogue text. The bits are tested in a fixed order and
 * the first one set decides, so a word with several bits still gives a single reason. For some
 * bits the setting kind then picks the wording through a helper. Nothing is kept between calls.
 */
#include "jobs/OptionLockReason.h"

#include "foundation/TextCatalogue.h"
#include "jobs/OptionModel.h"
#include "jobs/SettingKind.h"

#include <initializer_list>

namespace {

namespace kind = setting_kind;

// Catalogue texts of the reasons.
namespace reason {
constexpr uint32_t no_right = 1400;
constexpr uint32_t locked = 1401;
constexpr uint32_t input_type = 1402;
constexpr uint32_t pdf_only = 1403;
constexpr uint32_t converted_one_sided = 1404;
constexpr uint32_t duplex_not_anti_aliased = 1405;
constexpr uint32_t press_one_sided = 1406;
constexpr uint32_t no_stapler = 1407;
constexpr uint32_t add_on_missing = 1408;
constexpr uint32_t from_source = 1409;
constexpr uint32_t archive_off = 1410;
constexpr uint32_t no_calibration = 1411;
constexpr uint32_t nothing_to_choose = 1412;
constexpr uint32_t not_on_press = 1413;
constexpr uint32_t spooled_copy_only = 1414;
constexpr uint32_t reprint_keeps_pages = 1415;
constexpr uint32_t grey_job = 1416;
} // namespace reason

bool is_one_of(int32_t k, std::initializer_list<int32_t> kinds) {
    for (const int32_t one : kinds)
        if (one == k)
            return true;
    return false;
}

// Password and duplexing have their own texts; kinds outside the colour group fall back to the
// input type reason.
uint32_t unavailable_reason(int32_t k) {
    if (k == kind::pdf_password)
        return reason::pdf_only;
    if (k == kind::duplexing)
        return reason::converted_one_sided;
    // A grey job has no colour path: its colour choices and proof mark are off.
    if (is_one_of(k, {kind::colour_mode, kind::rgb_source, kind::cmyk_link, kind::cmyk_source,
                      kind::destination_profile, kind::rendering_intent, kind::proof_mark,
                      kind::control_scale}))
        return reason::grey_job;
    return reason::input_type;
}

// Only four kinds have a forcing cause of their own; other forced kinds are explained by the input
// type.
uint32_t forced_reason(int32_t k) {
    switch (k) {
    case kind::anti_aliasing:
        return reason::duplex_not_anti_aliased;
    case kind::duplexing:
        return reason::press_one_sided;
    case kind::stapling:
        return reason::no_stapler;
    case kind::varl_proof:
        return reason::add_on_missing;
    default:
        return reason::input_type;
    }
}

uint32_t held_reason(int32_t k) {
    if (k == kind::delete_input)
        return reason::spooled_copy_only;
    if (k == kind::keep_ripped)
        return reason::reprint_keeps_pages;
    return reason::from_source;
}

// The order of the tests is the priority: state 0x41 (locked and unavailable) answers 1401, and
// adding no_right (0x10) makes it 1400. The caller has already handled 0.
uint32_t reason_for(int32_t k, int32_t state) {
    if (state & OptionState::no_right)
        return reason::no_right;
    if (state & OptionState::locked)
        return reason::locked;
    if (state & OptionState::unavailable)
        return unavailable_reason(k);
    if (state & OptionState::forced)
        return forced_reason(k);
    if (state & OptionState::held_by_source)
        return held_reason(k);
    // The master switch is the calibration for require_calibration and archiving for the other
    // kinds.
    if (state & OptionState::master_off)
        return k == kind::require_calibration ? reason::no_calibration : reason::archive_off;
    if (state & OptionState::few_choices)
        return reason::nothing_to_choose;
    // Reached when none of the tested bits is set, as with placeholder (0x80) alone.
    return reason::not_on_press;
}

} // namespace

std::wstring option_lock_reason(int32_t kind, int32_t state) {
    if (state == 0)
        return {};
    return get_text(reason_for(kind, state));
}

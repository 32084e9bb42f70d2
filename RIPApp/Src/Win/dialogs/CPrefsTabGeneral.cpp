/*
 * Moves the general preferences between the stored settings and the page's controls. Most choices
 * pass through members that init_page fills and update_data exchanges, while the job slug boxes
 * are set and read directly on the controls as a bit mask. check_page has to succeed before
 * apply_page, because it refreshes those members and refuses an empty slug. Languages are stored
 * by key but shown by catalogue name, so two lookups convert between the forms.
 */
#include "Win/dialogs/CPrefsTabGeneral.h"

#include "Win/layer/ComboBox.h"
#include "Win/layer/MessageBox.h"
#include "core/HalvionPrefs.h"
#include "core/LanguageSelector.h"
#include "foundation/TextCatalogue.h"
#include "platform/Unicode.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

using namespace prefs_general_id;

constexpr int page_template = 526;
constexpr uint32_t language_changed_text = 478;
constexpr uint32_t no_slug_item_text = 484;
constexpr int32_t slug_page_bits = 0xFF;

// The job slug's boxes by bit, in two columns of four rows; the boxes not
// shown stand last in the second column.
struct SlugBox {
    int id;
    const wchar_t* text;
    bool shown;
    int column, row;
};
// The index in this table is the bit number in the stored slug, so entries must not be reordered;
// only column and row decide where a box stands. Job ID is bit 7, for example, yet sits at x 90, y
// 72, directly under Page Number.
constexpr SlugBox slug_boxes[8] = {
    {document_name, L"&Document Name", true, 0, 0}, {user_name, L"&User Name", true, 0, 1},
    {media_type, L"&Media Type", true, 0, 2},       {colour_target, L"&Color Target", true, 0, 3},
    {page_number, L"Page &Number", true, 1, 0},     {date_and_time, L"Date and &Time", false, 1, 2},
    {printer_name, L"&Printer Name", false, 1, 3},  {job_id, L"&Job ID", true, 1, 1},
};

// The media size conversions, one a row, in the order of the stored choice.
struct ConversionChoice {
    int id;
    const char* text;
};
// The index is both the stored value and the radio index in do_data_exchange, so this order and
// the id list there have to agree.
constexpr ConversionChoice conversion_choices[] = {
    {convert_none, "None"},
    {convert_metric_to_english, "Convert Metric to English"},
    {convert_english_to_metric, "Convert English to Metric"},
};

struct LanguageName {
    const wchar_t* key;
    uint32_t text;
};
constexpr LanguageName language_names[] = {
    {L"English", 479}, {L"French", 480}, {L"Italian", 481}, {L"German", 482}, {L"Spanish", 483},
};

} // namespace

CPrefsTabGeneral::CPrefsTabGeneral() : PrefsPage(page_template, L"General", 276, 150) {
    label(L"Display Units:", 10, 12, 60, 8);
    place(display_units, new ui::ComboBox, 75, 10, 90, 12);
    label(L"Language:", 10, 30, 60, 8);
    place(language, new ui::ComboBox, 75, 28, 90, 12);

    group(L"Job Slug", 7, 48, 146, 68);
    for (const SlugBox& box : slug_boxes)
        place(box.id, new QCheckBox(QString::fromWCharArray(box.text)), 14 + 76 * box.column,
              60 + 12 * box.row, box.column == 0 ? 74 : 60, 10);

    group(L"Media Size Conversion", 158, 48, 112, 54);
    int row = 0;
    for (const ConversionChoice& choice : conversion_choices)
        place(choice.id, new QRadioButton(QString::fromLatin1(choice.text)), 164, 60 + 12 * row++,
              104, 10);
    place(best_media, new QCheckBox(QStringLiteral("Print on Best Available Media")), 10, 124, 150,
          10);
}

std::wstring CPrefsTabGeneral::language_display_name(const std::wstring& key) {
    for (const LanguageName& name : language_names)
        if (platform::equal_no_case(key, name.key))
            return get_text(name.text);
    return {};
}

// Unlike the key lookup above, this one compares exactly, since the text comes back from a combo
// box that was filled with the same catalogue names.
std::wstring CPrefsTabGeneral::language_key(const std::wstring& display_name) {
    for (const LanguageName& name : language_names)
        if (get_text(name.text) == display_name)
            return name.key;
    return {};
}

void CPrefsTabGeneral::init_page() {
    prefs_ = the_prefs;
    if (prefs_ == nullptr)
        return;
    ui::ControlMap& c = controls();
    for (const std::wstring& name : HalvionPrefs::get_display_unit_names())
        c.add_item(display_units, name);
    const int32_t units = prefs_->get_display_units();
    // The name is looked up only for 1 to 3; another stored number leaves the combo text empty.
    display_units_ =
        units >= 1 && units <= 3 ? HalvionPrefs::get_display_unit_name(units) : std::wstring();

    const std::vector<std::wstring> languages = find_available_languages();
    for (const std::wstring& key : languages)
        c.add_item(language, language_display_name(key));
    language_ = language_display_name(prefs_->get_language());
    c.enable(language, !languages.empty());

    const int32_t slug = prefs_->get_job_slug_setup();
    for (int bit = 0; bit < 8; ++bit) {
        const SlugBox& box = slug_boxes[bit];
        // Hidden boxes are cleared even when their bit is stored.
        c.set_check(box.id, box.shown && (slug & (1 << bit)) != 0 ? 1 : 0);
        c.show(box.id, box.shown);
    }
    const int32_t convert = prefs_->get_auto_convert();
    // A stored value outside the three choices falls back to 0, None, so the radio group gets a
    // valid index.
    auto_convert_ = convert >= 0 && convert <= 2 ? convert : 0;
    best_media_ = prefs_->get_use_best_media() ? 1 : 0;
    update_data(false);
}

void CPrefsTabGeneral::do_data_exchange(ui::DataExchange& dx) {
    dx.combo_text(display_units, display_units_);
    dx.combo_text(language, language_);
    dx.radio({convert_none, convert_metric_to_english, convert_english_to_metric}, auto_convert_);
    dx.check(best_media, best_media_);
}

// Builds the mask from the controls as they stand now and skips hidden boxes, so bits 5 and 6 come
// back as 0. Document Name and Page Number checked give 0x01 | 0x10 = 0x11.
int32_t CPrefsTabGeneral::slug_bits() {
    int32_t bits = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (slug_boxes[bit].shown && controls().get_check(slug_boxes[bit].id))
            bits |= 1 << bit;
    return bits;
}

bool CPrefsTabGeneral::check_page() {
    if (!was_shown() || prefs_ == nullptr)
        return true;
    if (!update_data(true))
        return false;
    if (slug_bits() == 0) {
        ui::message_box(this, get_text(no_slug_item_text), L"",
                        {ui::Buttons::ok, ui::Icon::warning, 0});
        controls().focus(document_name);
        return false;
    }
    return true;
}

void CPrefsTabGeneral::apply_page() {
    if (!was_shown() || prefs_ == nullptr)
        return;
    prefs_->set_display_units_by_name(display_units_);
    // Only the low eight bits belong to this page. A stored 0x123 with a slug of 0x11 becomes
    // 0x100 | 0x11 = 0x111.
    prefs_->set_job_slug_setup((prefs_->get_job_slug_setup() & ~slug_page_bits) | slug_bits());
    // A choice that names no known language keeps the stored one: clearing
    // it would lose the language of the next start.
    const std::wstring key = language_key(language_);
    // Comparing with the stored key first keeps the notice from appearing when the language was
    // left as it was.
    if (!key.empty() && !platform::equal_no_case(key, prefs_->get_language())) {
        prefs_->set_language(key);
        ui::message_box(this, format_text1(language_changed_text, language_), L"",
                        {ui::Buttons::ok, ui::Icon::information, 0});
    }
    prefs_->set_auto_convert(auto_convert_);
    prefs_->set_use_best_media(best_media_ != 0);
    update_data(false);
}

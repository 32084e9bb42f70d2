/*
 * Builds and runs the controls that both forms of the colour page share. The table in lists_
 * drives most of the work, and texts_ runs parallel to it, so index i means the same list in both.
 * load_page brings model and settings into the members and then into the controls; a list choice
 * travels back at once through on_selection_change, while save_page writes the proof mark alone.
 * The page holds a view of the table, not a copy, so the table must outlive the page.
 */
#include "Win/dialogs/ColourPage.h"

#include "Win/dialogs/PageHandlerGuard.h"
#include "Win/dialogs/WinTabbedJobDialog.h"
#include "Win/layer/ComboBox.h"
#include "Win/layer/DialogUnits.h"
#include "Win/layer/QtRect.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"
#include "jobs/ProofMarkRefusal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <functional>

namespace {

using namespace colour_page_id;

// The template's frame, in dialog units.
constexpr int page_width = 282;
constexpr int page_height = 263;
constexpr int group_left = 7;
constexpr int group_top = 24;
constexpr int group_width = 268;
constexpr int label_left = 14;
constexpr int label_width = 70;
constexpr int list_left = 86;
constexpr int list_width = 182;
constexpr int row_height = 12;
constexpr int note_top = 14;
constexpr int note_height = 18;
constexpr int first_row = group_top + 12;
constexpr int row_step = 38;

// Rows begin at 36 units and lie 38 apart, so row 2 starts at 112.
int row_top(int row) {
    return first_row + row * row_step;
}

// Needs static lifetime, because shown_text returns a reference to it for an id outside the table.
const std::wstring no_text;

} // namespace

ColourPage::ColourPage(int template_id, std::span<const List> lists, int own_mode_button)
    : WinRIPPropertyPage(template_id, L"Color", page_width, page_height), lists_(lists),
      own_mode_button_(own_mode_button), texts_(lists.size()) {
    place_label(L"Mode:", 10, 10, 30, 10);
    place(basic, new QRadioButton(QStringLiteral("Basic"), this), 42, 9, 50, 12);
    place(advanced, new QRadioButton(QStringLiteral("Advanced"), this), 96, 9, 60, 12);

    const int group = group_height(int(lists.size()));
    auto* box = new QGroupBox(QStringLiteral("Settings"), this);
    box->setGeometry(ui::to_qrect(
        ui::dialog_rect(group_left, group_top, group_width, group, ui::base_units(font()))));
    // Goes to the bottom of the stacking order so that the frame does not cover the controls lying
    // inside it.
    box->lower();
    // The check box's text is longer than the page is wide: it breaks at a
    // word, as the template's multi-line box does.
    place(proof_mark,
          new QCheckBox(QStringLiteral("Print a small \"proof mark\" when Varonyx-approved\n"
                                       "color settings are used"),
                        this),
          group_left + 4, group_top + group + 6, group_width - 8, 20);
}

// Measures from the group's top to 6 units below the last note. For three rows, row_top(3) is 150;
// less one step the last row is at 112, its note ends at 144, the margin makes 150, and taking off
// the top of 24 leaves 126.
int ColourPage::group_height(int rows) {
    return row_top(rows) - row_step + note_top + note_height + 6 - group_top;
}

void ColourPage::place_list(int row, int id, const wchar_t* label, const wchar_t* note) {
    place_label(label, label_left, row_top(row) + 2, label_width, row_height - 2);
    place(id, new ui::ComboBox(this, {.sorted = true}), list_left, row_top(row), list_width,
          row_height);
    auto* text = static_cast<QLabel*>(
        place_label(note, list_left, row_top(row) + note_top, list_width, note_height));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps the label's first wording, because load_page may overwrite the label with a reason and
    // later has to put the note back.
    notes_.push_back({id, text, text->text()});
}

const std::wstring& ColourPage::shown_text(int id) const {
    for (size_t i = 0; i < lists_.size(); ++i)
        if (lists_[i].id == id)
            return texts_[i];
    return no_text;
}

void ColourPage::reset_page() {
    WinRIPPropertyPage::reset_page();
    // mode_ is an index into the pair of buttons given to dx.radio, so 0 must stay basic and 1
    // advanced.
    mode_ = own_mode_button_ == basic ? 0 : 1;
    controls().set_check(basic, mode_ == 0 ? 1 : 0);
    controls().set_check(advanced, mode_ == 1 ? 1 : 0);
}

void ColourPage::load_page() {
    if (model_ != nullptr) {
        for (const List& list : lists_)
            fill_option_list(controls(), *model_, list.kind, list.id, !filled_);
        // Set after the loop, so that each list of the first pass is filled with the same flag.
        filled_ = true;
        for (size_t i = 0; i < lists_.size(); ++i)
            texts_[i] = model_->get_choice_text(lists_[i].kind, -1);
    }
    if (settings_ != nullptr)
        proof_mark_ = settings_->proof_mark ? 1 : 0;
    if (model_ != nullptr) {
        for (const List& list : lists_)
            enable_for_state(list.id, list.kind);
        for (const Note& note : notes_)
            for (const List& list : lists_)
                if (list.id == note.id) {
                    // State 0 leaves the reason empty, which restores the ordinary note once a
                    // list becomes usable again.
                    const std::wstring reason = model_->get_state(list.kind) != 0
                                                    ? model_->get_reason(list.kind)
                                                    : std::wstring();
                    note.label->setText(reason.empty() ? note.text
                                                       : QString::fromStdWString(reason));
                }
        enable_for_state(basic, setting_kind::colour_mode);
        enable_for_state(advanced, setting_kind::colour_mode);
        enable_for_state(proof_mark, setting_kind::proof_mark);
    }
    // A mark the proof will not carry stays a choice, with the reason beside it.
    if (settings_ != nullptr && controls().is_enabled(proof_mark))
        controls().set_tip(proof_mark, proof_mark_refusal(*settings_));
    // Has to come last: it moves texts_ and proof_mark_ into the controls, so the lists must be
    // filled and both members loaded by now.
    update_data(false);
}

// Having nothing to save counts as success; false means that the exchange from the controls
// failed, and then the settings stay untouched. List choices are not written here, as
// on_selection_change has already stored them.
bool ColourPage::save_page() {
    if (!may_edit_ || settings_ == nullptr)
        return true;
    if (!update_data(true))
        return false;
    // A read-only look at a job's settings never changes them.
    if (job_ == nullptr || !read_only_)
        settings_->proof_mark = proof_mark_ == 1;
    return true;
}

void ColourPage::do_data_exchange(ui::DataExchange& dx) {
    dx.radio({basic, advanced}, mode_);
    for (size_t i = 0; i < lists_.size(); ++i)
        dx.combo_text(lists_[i].id, texts_[i]);
    dx.check(proof_mark, proof_mark_);
}

// The page's own mode button is ignored because its form is already showing; the other button asks
// the owner for the exchange.
void ColourPage::on_command(int id) {
    if ((id != basic && id != advanced) || id == own_mode_button_ || owner_ == nullptr)
        return;
    run_page_handler(this, [this, id] {
        owner_->switch_colour_page(id == basic ? colour_page_type::basic
                                               : colour_page_type::advanced);
    });
}

void ColourPage::on_selection_change(int id) {
    if (settings_ == nullptr || model_ == nullptr)
        return;
    for (size_t i = 0; i < lists_.size(); ++i) {
        const List& list = lists_[i];
        if (list.id != id)
            continue;
        // shown refers to the element of texts_ that update_data(true) refreshes, so the exchange
        // must run before the text is turned into a value. The setter then stores that value, the
        // model update follows from it, and after_choice runs last, when the choice is already in
        // the settings.
        run_page_handler(this, [this, &list, &shown = texts_[i], id] {
            update_data(true);
            const std::wstring value = model_->value_for_text(list.kind, shown);
            std::invoke(list.write, *settings_, value);
            update_from_model();
            after_choice(id);
        });
        return;
    }
}

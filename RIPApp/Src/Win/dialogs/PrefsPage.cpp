/*
 * Gives the preferences pages their shared life cycle and control placement. The first activation
 * fills the page through init_page, and SavePage runs check_page before apply_page, so nothing is
 * applied after a refused check.
 */
#include "Win/dialogs/PrefsPage.h"

#include "Win/layer/MessageBox.h"
#include "foundation/osl_exception.h"

#include <QString>

PrefsPage::PrefsPage(int template_id, const wchar_t* title, int width_units, int height_units)
    : ui::PropertyPage(title), layout_(*this, width_units, height_units) {
    setObjectName(QStringLiteral("page %1").arg(template_id));
}

bool PrefsPage::on_set_active() {
    // The flag is set before init_page runs, so was_shown already answers true while the page
    // fills, and a nested activation does not fill it again.
    if (shown_)
        return true;
    shown_ = true;
    init_page();
    return true;
}

bool PrefsPage::SavePage() {
    if (!check_page())
        return false;
    try {
        apply_page();
    } catch (const osl_exception& e) {
        ui::message_box(this, e.what(), L"", {ui::Buttons::ok, ui::Icon::error, 0});
        return false;
    }
    return true;
}

QWidget* PrefsPage::place(int id, QWidget* control, int left, int top, int width, int height) {
    layout_.place(control, left, top, width, height);
    // An id of 0 means the control is only laid out and not registered with the page.
    if (id != 0)
        add_control(id, control);
    return control;
}

QWidget* PrefsPage::label(const wchar_t* text, int left, int top, int width, int height, int id) {
    QWidget* label = layout_.label(text, left, top, width, height);
    if (id != 0)
        add_control(id, label);
    return label;
}

QWidget* PrefsPage::group(const wchar_t* text, int left, int top, int width, int height) {
    return layout_.group(text, left, top, width, height);
}

/*
 * Shows four preference pages as tabs and stores them together on OK. The constructor builds the
 * frame with the sheet hidden, on_init_dialog adds the pages and puts the sheet over the
 * placeholder, and on_ok checks, applies and commits in that order. The page order is shared
 * knowledge: on_ok's indices must match the order in which on_init_dialog adds the tabs.
 */
#include "Win/dialogs/CTabbedPrefsDialog.h"

#include "Win/layer/DialogTemplate.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/PropertySheet.h"
#include "core/HalvionPrefs.h"
#include "foundation/osl_exception.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace prefs_dialog_id;

// The tabs' inset in the sheet's window: the top inset takes back the rise.
constexpr int sheet_margin = 6;

} // namespace

// tabs_ is created inside sheet_, so sheet_ has to stay declared before it.
CTabbedPrefsDialog::CTabbedPrefsDialog(QWidget* parent)
    : ui::Dialog(parent), sheet_(new QWidget(this)), tabs_(new ui::PageTabs(sheet_)) {
    setObjectName(QStringLiteral("dialog 528"));
    setWindowTitle(QStringLiteral("Preferences"));
    const ui::DialogTemplate layout(*this, 297, 210);
    auto* placeholder_label = new QLabel;
    add_control(placeholder, layout.place(placeholder_label, 2, 6, 287, 178));
    placeholder_label->hide();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    add_control(ui::id_ok, layout.place(ok, 180, 190, 50, 14));
    add_control(ui::id_cancel,
                layout.place(new QPushButton(QStringLiteral("Cancel")), 240, 190, 50, 14));
    auto* inset = new QVBoxLayout(sheet_);
    inset->setContentsMargins(sheet_margin, sheet_rise, sheet_margin, sheet_margin);
    inset->addWidget(tabs_);
    sheet_->hide();
}

CTabbedPrefsDialog::~CTabbedPrefsDialog() {
    // The pages are members: they leave the tabs before they go.
    tabs_->remove_pages_from(0);
}

void CTabbedPrefsDialog::on_init_dialog() {
    for (ui::PropertyPage* page :
         {static_cast<ui::PropertyPage*>(&general_), static_cast<ui::PropertyPage*>(&cache_),
          static_cast<ui::PropertyPage*>(&paths_), static_cast<ui::PropertyPage*>(&roles_)})
        tabs_->add_page(page);
    sheet_->setFocusPolicy(Qt::TabFocus);
    // Sized only after the pages are in, so that the size hint can take them into account.
    sheet_->resize(sheet_->sizeHint());
    const QWidget* place = controls().control(placeholder);
    // With the placeholder at y = 20 the sheet starts at 8, and its top inset of 12 brings the
    // tabs back to 20.
    sheet_->move(place->x(), place->y() - sheet_rise);
    sheet_->show();
    tabs_->setCurrentIndex(0);
    tabs_->activate_current();
    update_data(false);
}

void CTabbedPrefsDialog::on_ok() {
    PrefsPage* const pages[] = {&general_, &cache_, &paths_, &roles_};
    for (int index = 0; index < 4; ++index) {
        // A page that was never opened cannot hold an edit, so it is neither checked nor brought
        // to the front.
        if (!pages[index]->was_shown())
            continue;
        // In front, so that its message and the focus are seen on it.
        tabs_->show_page(index);
        if (!pages[index]->check_page())
            return;
    }
    try {
        paths_.apply_page();
    } catch (const osl_exception& e) {
        // Index 2 is the Paths page, brought forward so that the error appears over the page that
        // caused it.
        tabs_->show_page(2);
        ui::message_box(this, e.what(), L"", {ui::Buttons::ok, ui::Icon::error, 0});
        return;
    }
    general_.apply_page();
    cache_.apply_page();
    roles_.apply_page();
    // Written once, after all four pages have applied their values; without a preferences object
    // the dialog still closes.
    if (the_prefs != nullptr)
        the_prefs->commit();
    end_dialog(ui::id_ok);
}

/*
 * Turns between tabbed pages by asking the page being left and then activating the one entered,
 * and closes the sheet around them. The tab widget reports a change only after it has happened, so
 * shown_index_ remembers which page was last activated and is the one to ask. reverting_ mutes
 * on_current_changed while the code itself changes tabs. Inserting and removing pages must keep
 * shown_index_ in step, or the wrong page would be asked.
 */
#include "Win/layer/PropertySheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

bool PropertyPage::update_data(bool save) {
    return update_window_data(this, controls_, save,
                              [this](DataExchange& dx) { do_data_exchange(dx); });
}

void PropertyPage::add_control(int id, QWidget* control) {
    controls_.add(id, control);
    connect_control(
        this, id, control, [this](int i) { on_command(i); },
        [this](int i) { on_selection_change(i); });
}

PageTabs::PageTabs(QWidget* parent) : QTabWidget(parent) {
    // Every tab whole and in view: the sheet takes the width its tabs need
    // rather than hiding some behind arrows or cutting their titles.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    connect(this, &QTabWidget::currentChanged, this,
            [this](int index) { on_current_changed(index); });
}

PageTabs::~PageTabs() {
    reverting_ = true;
    while (count() > 0)
        remove_page(0);
}

void PageTabs::add_page(PropertyPage* page) {
    insert_page(count(), page);
}

void PageTabs::insert_page(int index, PropertyPage* page) {
    const bool was_empty = count() == 0;
    reverting_ = true; // adding a page is not the user turning to it
    insertTab(index, page, QString::fromStdWString(page->title()));
    reverting_ = false;
    // The first page comes to the front while the handler is muted, so it is not activated yet and
    // -1 records that. Otherwise a page put at or before the shown one pushes it along: inserting
    // at 1 with 2 shown makes it 3.
    if (was_empty)
        shown_index_ = -1;
    else if (index <= shown_index_)
        ++shown_index_;
}

void PageTabs::remove_page(int index) {
    if (index < 0 || index >= count())
        return;
    QWidget* w = widget(index);
    reverting_ = true;
    removeTab(index);
    reverting_ = false;
    // removeTab leaves the page a child inside the tab widget, which would destroy it along with
    // itself; clearing the parent hands it back to its owner.
    w->setParent(nullptr);
    // With the shown page gone, -1 means the next turn asks nobody. The tab that moves to the
    // front in its place is not activated here.
    if (index == shown_index_)
        shown_index_ = -1;
    else if (index < shown_index_)
        --shown_index_;
}

void PageTabs::remove_pages_from(int index) {
    // Runs backwards so that a removal does not shift the indexes still to be removed.
    for (int i = count() - 1; i >= index && i >= 0; --i)
        remove_page(i);
}

PropertyPage* PageTabs::page(int index) const {
    // Null for an index without a page, -1 included; on_current_changed and activate_current count
    // on that.
    return dynamic_cast<PropertyPage*>(widget(index));
}

bool PageTabs::set_active_page(int index) {
    if (index < 0 || index >= count())
        return false;
    if (index == currentIndex()) {
        // A tab can be in front without having been activated, after the first insert or a
        // removal. setCurrentIndex would signal nothing for the same index, so the page is
        // activated directly.
        if (shown_index_ != index)
            activate_current();
        return true;
    }
    setCurrentIndex(index);
    // on_current_changed has already run inside setCurrentIndex, and a refusal has put the old tab
    // back, so comparing the index tells whether the turn held.
    return currentIndex() == index;
}

void PageTabs::activate_current() {
    shown_index_ = currentIndex();
    if (PropertyPage* p = page(shown_index_))
        p->on_set_active();
}

void PageTabs::show_page(int index) {
    if (index < 0 || index >= count())
        return;
    if (index != currentIndex()) {
        reverting_ = true;
        setCurrentIndex(index);
        reverting_ = false;
    }
    if (shown_index_ != index)
        activate_current();
}

void PageTabs::on_current_changed(int index) {
    if (reverting_)
        return;
    if (PropertyPage* leaving = page(shown_index_); leaving != nullptr && shown_index_ != index) {
        if (!leaving->on_kill_active()) {
            // Unmuted, the turn back would come through here again and reach activate_current,
            // whose on_set_active by default reloads the page over the entries it has just
            // refused.
            reverting_ = true;
            setCurrentIndex(shown_index_);
            reverting_ = false;
            return;
        }
    }
    activate_current();
}

PropertySheet::PropertySheet(const std::wstring& caption, QWidget* parent)
    : Dialog(parent), tabs_(new PageTabs(this)) {
    setWindowTitle(QString::fromStdWString(caption));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    add_control(id_ok, ok);
    add_control(id_cancel, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void PropertySheet::on_ok() {
    if (PropertyPage* active = tabs_->active_page(); active != nullptr && !active->on_kill_active())
        return;
    for (int i = 0; i < tabs_->page_count(); ++i)
        tabs_->page(i)->on_ok();
    end_dialog(id_ok);
}

void PropertySheet::on_cancel() {
    for (int i = 0; i < tabs_->page_count(); ++i)
        tabs_->page(i)->on_cancel();
    end_dialog(id_cancel);
}

} // namespace ui

#pragma once
// Property sheets as tabbed pages. A PropertyPage is one tab: its controls by
// id and their data exchange, as a dialog has them. Turning to a page runs
// its on_set_active (by default: load its values); leaving it runs
// on_kill_active (by default: save and check them), and a false answer keeps
// the page in front. PageTabs holds the pages, as a child of any window;
// PropertySheet is the modal dialog of pages with OK and Cancel: OK first
// leaves the page in front (which may refuse), then tells every page, and
// ends with 1; Cancel tells every page and ends with 2.
//
// The pages are not owned by the tabs: their owner keeps them and may put
// one back after taking it out. User-interface thread only.

#include "Win/layer/ControlMap.h"
#include "Win/layer/DataExchange.h"
#include "Win/layer/Dialog.h"

#include <QTabWidget>

#include <string>

namespace ui {

class PropertyPage : public QWidget {
public:
    explicit PropertyPage(std::wstring title) : title_(std::move(title)) {}

    const std::wstring& title() const { return title_; }
    ControlMap& controls() { return controls_; }
    // A button's clicks become on_command(id), a combo box's entry chosen
    // by the user on_selection_change(id).
    void add_control(int id, QWidget* control);
    bool update_data(bool save);

    virtual bool on_set_active() { return update_data(false); }
    virtual bool on_kill_active() { return update_data(true); }
    virtual void on_ok() {}
    virtual void on_cancel() {}

protected:
    virtual void do_data_exchange(DataExchange& /*dx*/) {}
    virtual void on_command(int /*id*/) {}
    virtual void on_selection_change(int /*id*/) {}

private:
    std::wstring title_;
    ControlMap controls_;
};

class PageTabs : public QTabWidget {
public:
    explicit PageTabs(QWidget* parent = nullptr);
    // Gives back the pages still inside, so the toolkit does not destroy them.
    ~PageTabs() override;

    // At the end, or before index.
    void add_page(PropertyPage* page);
    void insert_page(int index, PropertyPage* page);
    // Takes the page out; the page stays its owner's.
    void remove_page(int index);
    // Takes every page out from index to the end, the page in front
    // leaving without being asked (as when the owner rebuilds the tabs).
    void remove_pages_from(int index);
    int page_count() const { return count(); }
    PropertyPage* page(int index) const;
    int active_index() const { return currentIndex(); }
    PropertyPage* active_page() const { return page(currentIndex()); }
    // Leaves the page in front as the user's turning would; false when it refused.
    bool set_active_page(int index);
    // The page in front gets on_set_active, as when the sheet first shows.
    void activate_current();
    // Brings the page to the front without asking the one in front to leave,
    // as when the owner shows a page that refused its values; the page gets
    // on_set_active.
    void show_page(int index);

private:
    void on_current_changed(int index);

    int shown_index_ = -1;   // the page whose on_set_active ran last
    bool reverting_ = false; // set while a refused turn is undone
};

class PropertySheet : public Dialog {
public:
    explicit PropertySheet(const std::wstring& caption, QWidget* parent = nullptr);

    PageTabs& tabs() { return *tabs_; }
    void add_page(PropertyPage* page) { tabs_->add_page(page); }

protected:
    void on_init_dialog() override { tabs_->activate_current(); }
    void on_ok() override;
    void on_cancel() override;

private:
    PageTabs* tabs_; // child of the dialog
};

} // namespace ui

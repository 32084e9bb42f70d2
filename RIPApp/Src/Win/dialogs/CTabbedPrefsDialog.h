#pragma once
// CTabbedPrefsDialog: "Preferences", the General, Cache, Paths and Roles
// pages in a sheet over the hidden placeholder 1195, opening on General.
//
// OK first has every page that was shown check its values, turning to each
// in turn, and stops at the first that refuses (its own message, the page in
// front); only then are the values stored, the folders first since their
// store is the one that can refuse (text 1051, the dialog stays open and
// nothing is stored), then the other pages, and the preferences written.
// Cancel stores nothing.
//
// User-interface thread only.

#include "Win/dialogs/CPrefsTabCache.h"
#include "Win/dialogs/CPrefsTabGeneral.h"
#include "Win/dialogs/CPrefsTabPaths.h"
#include "Win/dialogs/CPrefsTabRoles.h"
#include "Win/layer/Dialog.h"

namespace ui {
class PageTabs;
}

namespace prefs_dialog_id {
constexpr int placeholder = 1195;
} // namespace prefs_dialog_id

class CTabbedPrefsDialog : public ui::Dialog {
public:
    // How far the sheet sits above the placeholder's top, in pixels.
    static constexpr int sheet_rise = 12;

    explicit CTabbedPrefsDialog(QWidget* parent);
    ~CTabbedPrefsDialog() override;

    // The sheet's window and its tabs.
    QWidget& sheet() { return *sheet_; }
    ui::PageTabs& tabs() { return *tabs_; }
    CPrefsTabGeneral& general() { return general_; }
    CPrefsTabCache& cache() { return cache_; }
    CPrefsTabPaths& paths() { return paths_; }
    CPrefsTabRoles& roles() { return roles_; }

protected:
    void on_init_dialog() override;
    void on_ok() override;

private:
    QWidget* sheet_;
    ui::PageTabs* tabs_;
    CPrefsTabGeneral general_;
    CPrefsTabCache cache_;
    CPrefsTabPaths paths_;
    CPrefsTabRoles roles_;
};

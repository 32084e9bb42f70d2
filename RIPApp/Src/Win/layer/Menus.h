#pragma once
// Menus over the toolkit's menus, as the window code uses them: popups found
// by position, items by command id, built from a MenuTemplate or item by item
// at run time. Choosing an item runs its command through the window's
// CommandRouter; before a popup shows, every item of it is updated through
// the router (enabled, checked, text).
//
// A Menu is a handle: copying it copies the reference, and the toolkit's menu
// belongs to its menu bar or parent menu. The router must outlive the menus.
// User-interface thread only.

#include "Win/layer/Commands.h"
#include "Win/layer/MenuTemplate.h"

#include <QIcon>

#include <cstdint>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace ui {

class Menu {
public:
    Menu() = default;
    Menu(QMenu* menu, CommandRouter* router) : menu_(menu), router_(router) {}

    bool is_null() const { return menu_ == nullptr; }
    QMenu* qmenu() const { return menu_; }

    int item_count() const;
    // 0 for a popup, a separator without id or a position outside the menu.
    uint32_t item_id(int position) const;
    // A null menu unless the item at position is a popup.
    Menu sub_menu(int position) const;
    std::wstring item_text(int position) const;

    void append(const MenuItem& item);
    void append_item(uint32_t id, const std::wstring& text);
    void append_separator(uint32_t id = 0);
    bool delete_at(int position);
    // The first item with the command id, in this popup or below it.
    bool delete_item(uint32_t id);

    bool enable_item(uint32_t id, bool on);
    bool check_item(uint32_t id, bool on);
    bool set_item_text(uint32_t id, const std::wstring& text);
    bool is_enabled(uint32_t id) const;
    bool is_checked(uint32_t id) const;
    // What a checked and an unchecked item show in place of the check mark.
    bool set_check_icons(uint32_t id, const QIcon& unchecked, const QIcon& checked);

    // Runs the update handlers of this popup's items, as showing it does.
    void update_items() const;

private:
    QAction* find(uint32_t id) const;

    QMenu* menu_ = nullptr;
    CommandRouter* router_ = nullptr;
};

class MenuBar {
public:
    MenuBar() = default;
    MenuBar(QMenuBar* bar, CommandRouter* router) : bar_(bar), router_(router) {}

    // Replaces the bar's menus with the template's popups.
    void build(const MenuTemplate& menus);
    int popup_count() const;
    Menu popup(int position) const;

private:
    QMenuBar* bar_ = nullptr;
    CommandRouter* router_ = nullptr;
};

// A context menu of the template's items, shown at a global point; the
// chosen command runs before it returns.
void track_popup_menu(const MenuTemplate& items, CommandRouter& router, int x, int y);

} // namespace ui

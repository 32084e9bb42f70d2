/*
 * Builds Qt menus from MenuItem data and connects them to a CommandRouter. Each command's QAction
 * carries its id; choosing it runs that id through the router, and a popup about to show first has
 * its items updated by the router. Menu handles keep no copy of the items: they read the live
 * QMenu by position or search it by id, so handles to the same menu agree. A null handle answers
 * 0, false or an empty value.
 */
#include "Win/layer/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>

namespace ui {
namespace {

// The action's command id is kept in its data; icons in place of the check
// mark in two properties.
constexpr const char* unchecked_icon_property = "varonyx_unchecked_icon";
constexpr const char* checked_icon_property = "varonyx_checked_icon";

// Gives 0 for an action without data, such as the one that stands for a popup.
uint32_t id_of(const QAction* action) {
    return action->data().toUInt();
}

// set_check_icons sets both icon properties together, so testing one is enough.
bool has_check_icons(const QAction* action) {
    return action->property(checked_icon_property).isValid();
}

void show_check(QAction* action, bool on) {
    if (has_check_icons(action)) {
        // With icons the action must not be checkable, or Qt would toggle it and draw a mark of
        // its own; the state is kept in a property instead.
        action->setCheckable(false);
        action->setIcon(
            action->property(on ? checked_icon_property : unchecked_icon_property).value<QIcon>());
        action->setProperty("varonyx_checked", on);
    } else {
        // Only a checkable action can be checked, so this comes first.
        action->setCheckable(true);
        action->setChecked(on);
    }
}

bool shows_check(const QAction* action) {
    return has_check_icons(action) ? action->property("varonyx_checked").toBool()
                                   : action->isChecked();
}

void update_action(QAction* action, const CommandRouter& router) {
    // Separators are passed over even with an id, and popups update their own items when they
    // open.
    if (action->isSeparator() || action->menu() != nullptr || id_of(action) == 0)
        return;
    CommandUi ui(id_of(action));
    router.update(ui);
    // The enabled state is written at every update and replaces what enable_item set; check mark
    // and text change only if the router supplied them.
    action->setEnabled(ui.enabled());
    if (ui.checked())
        show_check(action, *ui.checked());
    if (ui.text())
        action->setText(QString::fromStdWString(*ui.text()));
}

// Every popup updates its items before it shows.
void connect_updates(QMenu* menu, CommandRouter* router) {
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, router] {
        if (router != nullptr)
            for (QAction* action : menu->actions())
                update_action(action, *router);
    });
}

// The lambda holds the router given here, so a choice goes to that router even if a later handle
// to the menu carries another. The menu owns the action, which delete_at relies on.
QAction* make_command(QMenu* menu, uint32_t id, const std::wstring& text, CommandRouter* router) {
    QAction* action = menu->addAction(QString::fromStdWString(text));
    action->setData(id);
    QObject::connect(action, &QAction::triggered, menu, [router, id] {
        if (router != nullptr)
            router->run(id);
    });
    return action;
}

// Recurses through Menu::append for nested popups, so each level gets its own update connection.
QMenu* make_popup(QWidget* parent, const MenuItem& item, CommandRouter* router) {
    auto* menu = new QMenu(QString::fromStdWString(item.text), parent);
    connect_updates(menu, router);
    Menu handle(menu, router);
    for (const MenuItem& child : item.popup)
        handle.append(child);
    return menu;
}

} // namespace

int Menu::item_count() const {
    return menu_ != nullptr ? static_cast<int>(menu_->actions().size()) : 0;
}

uint32_t Menu::item_id(int position) const {
    if (position < 0 || position >= item_count())
        return 0;
    const QAction* action = menu_->actions().at(position);
    return action->menu() != nullptr ? 0 : id_of(action);
}

Menu Menu::sub_menu(int position) const {
    if (position < 0 || position >= item_count())
        return {};
    return Menu(menu_->actions().at(position)->menu(), router_);
}

std::wstring Menu::item_text(int position) const {
    if (position < 0 || position >= item_count())
        return {};
    return menu_->actions().at(position)->text().toStdWString();
}

void Menu::append(const MenuItem& item) {
    if (menu_ == nullptr)
        return;
    // The content decides the kind: an item with text but an empty popup list becomes a command,
    // even if popup() made it.
    if (item.is_popup())
        menu_->addMenu(make_popup(menu_, item, router_));
    else if (item.is_separator())
        append_separator(item.id);
    else
        make_command(menu_, item.id, item.text, router_);
}

void Menu::append_item(uint32_t id, const std::wstring& text) {
    // An empty text gives a separator that keeps the id, because append goes by content.
    append(command(id, text));
}

// The id lets a popup number its items by position: in a range starting at 500, a separator at
// position 2 carries 502 and the next item 503.
void Menu::append_separator(uint32_t id) {
    if (menu_ != nullptr)
        menu_->addSeparator()->setData(id);
}

bool Menu::delete_at(int position) {
    if (position < 0 || position >= item_count())
        return false;
    QAction* action = menu_->actions().at(position);
    menu_->removeAction(action);
    // A popup's menu is the parent menu's child: it goes with its item.
    if (QMenu* sub = action->menu())
        sub->deleteLater();
    // Commands and separators belong to the menu and are deleted here. A popup's action belongs to
    // its own sub menu and goes with that.
    if (action->parent() == menu_)
        delete action;
    return true;
}

bool Menu::delete_item(uint32_t id) {
    for (int i = 0; i < item_count(); ++i) {
        // item_id also reports the ids of separators, so they have to be ruled out here.
        if (item_id(i) == id && !menu_->actions().at(i)->isSeparator())
            return delete_at(i);
        if (Menu sub = sub_menu(i); !sub.is_null() && sub.delete_item(id))
            return true;
    }
    return false;
}

// Searches depth first, so with duplicate ids the first in display order wins, including one
// inside an earlier popup. Popups themselves never match.
QAction* Menu::find(uint32_t id) const {
    for (int i = 0; i < item_count(); ++i) {
        QAction* action = menu_->actions().at(i);
        if (action->menu() != nullptr) {
            if (QAction* found = Menu(action->menu(), router_).find(id))
                return found;
        } else if (!action->isSeparator() && id_of(action) == id) {
            return action;
        }
    }
    return nullptr;
}

// With a router this lasts until the popup is next updated, when update_action sets the state
// again.
bool Menu::enable_item(uint32_t id, bool on) {
    QAction* action = find(id);
    if (action != nullptr)
        action->setEnabled(on);
    return action != nullptr;
}

bool Menu::check_item(uint32_t id, bool on) {
    QAction* action = find(id);
    if (action != nullptr)
        show_check(action, on);
    return action != nullptr;
}

bool Menu::set_item_text(uint32_t id, const std::wstring& text) {
    QAction* action = find(id);
    if (action != nullptr)
        action->setText(QString::fromStdWString(text));
    return action != nullptr;
}

bool Menu::is_enabled(uint32_t id) const {
    const QAction* action = find(id);
    return action != nullptr && action->isEnabled();
}

bool Menu::is_checked(uint32_t id) const {
    const QAction* action = find(id);
    return action != nullptr && shows_check(action);
}

bool Menu::set_check_icons(uint32_t id, const QIcon& unchecked, const QIcon& checked) {
    QAction* action = find(id);
    if (action == nullptr)
        return false;
    // Read the state before the properties are set: from then on shows_check looks at the icon
    // state, which a plain checked item does not have yet, and the check would be lost.
    const bool on = shows_check(action);
    action->setProperty(unchecked_icon_property, unchecked);
    action->setProperty(checked_icon_property, checked);
    show_check(action, on);
    return true;
}

// Covers this level only; popups below are updated when they open.
void Menu::update_items() const {
    if (menu_ != nullptr && router_ != nullptr)
        for (QAction* action : menu_->actions())
            update_action(action, *router_);
}

void MenuBar::build(const MenuTemplate& menus) {
    if (bar_ == nullptr)
        return;
    bar_->clear();
    // Unlike append, this makes a menu of each item whatever its content, so positions on the bar
    // match those in the template.
    for (const MenuItem& item : menus)
        bar_->addMenu(make_popup(bar_, item, router_));
}

int MenuBar::popup_count() const {
    return bar_ != nullptr ? static_cast<int>(bar_->actions().size()) : 0;
}

Menu MenuBar::popup(int position) const {
    if (position < 0 || position >= popup_count())
        return {};
    return Menu(bar_->actions().at(position)->menu(), router_);
}

void track_popup_menu(const MenuTemplate& items, CommandRouter& router, int x, int y) {
    QMenu menu;
    // make_popup connects the popups below; the top menu is created here and needs its own
    // connection before exec shows it.
    connect_updates(&menu, &router);
    Menu handle(&menu, &router);
    for (const MenuItem& item : items)
        handle.append(item);
    // exec blocks until the menu closes, so the menu on the stack outlives the choice made in it.
    menu.exec(QPoint(x, y));
}

} // namespace ui

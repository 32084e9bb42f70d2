// The queue view's menus made at run time: the File menu from the
// preferences, and the Input and Printer menus from the core's lists, which
// are one algorithm over a table of two rows (runtime_menus): each menu's
// items, what choosing one does, and which role's right enables it.

#include "Win/views/CHalvion6View.h"

#include "Win/views/CommandRights.h"
#include "Win/views/QueueCommandIds.h"
#include "Win/views/QueueMenus.h"
#include "Win/views/QueueStrings.h"
#include "core/CRoles.h"
#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "foundation/osl_exception.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"
#include "printers/PrinterTypes.h"

#include <QPainter>
#include <QPixmap>

#include <optional>

// A menu of run-time items: the types of its list first (each adds a new
// entry of that type), a separator, then the list's entries (each opens its
// entry's dialog).
struct CHalvion6View::RuntimeMenu {
    int popup;
    ui::MenuIdRange range;
    // The list as log_missing_list names it.
    const wchar_t* list_name;
    // The errors of a menu bar without the popup, of an id below the range,
    // of a type not registered, of a missing list and of an item past the
    // list's end.
    const wchar_t* no_popup;
    const wchar_t* id_too_small;
    const wchar_t* no_type;
    const wchar_t* no_list;
    const wchar_t* item_too_large;
    // The rights that enable a type's item and an entry's.
    int32_t add_right;
    int32_t edit_right;
    std::vector<std::wstring> CHalvion6View::*type_names;
    std::vector<RuntimeMenuItem> (CHalvion6View::*items)() const;
    // Whether a new entry may be added at all.
    bool (*may_add)();
    // Adds a new entry of the type through its dialog; false when no such
    // type is registered.
    bool (CHalvion6View::*add)(const std::wstring& type_name);
    // The list's entries in menu order; none without the list.
    std::optional<std::vector<int32_t>> (*order)();
    // Opens the dialog of the entry.
    void (*edit)(int32_t id);
};

namespace {

// The check-mark pictures of the run-time items: a folder, a spooler's
// tray and a printer, each green when on and grey when off.
QIcon menu_picture(int bitmap) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const bool on = bitmap == menu_bitmap::hot_folder_on || bitmap == menu_bitmap::spooler_on ||
                    bitmap == menu_bitmap::printer_on;
    painter.setPen(Qt::black);
    painter.setBrush(on ? QColor(0, 160, 0) : QColor(192, 192, 192));
    if (bitmap == menu_bitmap::hot_folder_on || bitmap == menu_bitmap::hot_folder_off) {
        painter.drawRect(1, 5, 13, 9);
        painter.drawRect(1, 3, 5, 2);
    } else if (bitmap == menu_bitmap::spooler_on || bitmap == menu_bitmap::spooler_off) {
        painter.drawRect(2, 2, 11, 11);
        painter.drawLine(4, 6, 11, 6);
        painter.drawLine(4, 9, 11, 9);
    } else {
        painter.drawRect(1, 6, 13, 6);
        painter.drawRect(4, 2, 7, 4);
    }
    return QIcon(pixmap);
}

void fill_popup(ui::Menu popup, const std::vector<RuntimeMenuItem>& items) {
    for (int i = 0; i < 100 && popup.item_count() > 0; ++i)
        popup.delete_at(0);
    for (const RuntimeMenuItem& item : items) {
        if (item.separator) {
            popup.append_separator(item.id);
            continue;
        }
        popup.append_item(item.id, item.text);
        popup.check_item(item.id, item.checked);
        if (item.checked_bitmap != 0)
            popup.set_check_icons(item.id, menu_picture(item.unchecked_bitmap),
                                  menu_picture(item.checked_bitmap));
    }
}

// This server drives one press: a printer is added only while none is
// defined.
int defined_printer_count() {
    PrinterList* printers = get_the_printer_list();
    return printers != nullptr ? static_cast<int>(printers->get_order().size()) : 0;
}

std::optional<std::vector<int32_t>> input_order() {
    if (InputList* inputs = get_the_input_list())
        return inputs->get_order();
    return std::nullopt;
}

std::optional<std::vector<int32_t>> printer_order() {
    if (PrinterList* printers = get_the_printer_list())
        return printers->get_order();
    return std::nullopt;
}

// Another dialog has it open: that one edits it. The dialog gives the copy
// back to the list, whatever its answer.
void edit_input_method(int32_t id) {
    if (InputMethod* copy = get_the_input_list()->checkout(id))
        copy->edit(0, false);
}

// A checked-out copy goes back to the list with the dialog's close.
void edit_printer(int32_t id) {
    bool copy_only = false;
    Printer* printer = get_the_printer_list()->find_or_default(id, copy_only);
    if (printer == nullptr)
        return;
    printer->edit_settings(0, false, !copy_only);
    if (copy_only)
        delete printer;
}

// The rows of runtime_menus.
constexpr size_t input_row = 0;
constexpr size_t printer_row = 1;

} // namespace

const std::array<CHalvion6View::RuntimeMenu, 2>& CHalvion6View::runtime_menus() {
    static const std::array<RuntimeMenu, 2> menus{{
        {queue_cmd::input_popup, queue_cmd::input_items, L"Input List", queue_text::no_input_menu,
         queue_text::input_id_too_small, queue_text::no_input_type, queue_text::no_input_list,
         queue_text::input_item_too_large, 24, 25, &CHalvion6View::input_method_type_names_,
         &CHalvion6View::input_menu_items_now, [] { return true; },
         &CHalvion6View::add_input_method, input_order, edit_input_method},
        {queue_cmd::printer_popup, queue_cmd::printer_items, L"Printer List",
         queue_text::no_printer_menu, queue_text::printer_id_too_small, queue_text::no_printer_type,
         queue_text::no_printer_list, queue_text::printer_item_too_large, 26, 27,
         &CHalvion6View::printer_type_names_, &CHalvion6View::printer_menu_items_now,
         [] { return defined_printer_count() == 0; }, &CHalvion6View::add_printer, printer_order,
         edit_printer},
    }};
    return menus;
}

const CHalvion6View::RuntimeMenu* CHalvion6View::runtime_menu_of(uint32_t id) {
    for (const RuntimeMenu& menu : runtime_menus())
        if (menu.range.contains(id))
            return &menu;
    return nullptr;
}

std::vector<RuntimeMenuItem> CHalvion6View::input_menu_items_now() const {
    std::vector<InputMenuEntry> methods;
    if (InputList* inputs = get_the_input_list()) {
        for (int32_t id : inputs->get_order()) {
            std::unique_ptr<InputMethod> method{inputs->get(id)};
            if (!method)
                continue;
            const InputMethodType& type = method->get_type();
            methods.push_back({method->get_name(), method->is_enabled(),
                               type.has_feature(IHvInputMethodType::feature_watches_folder),
                               type.has_feature(IHvInputMethodType::feature_spooler)});
        }
    }
    return input_menu_items(input_method_type_names_, methods);
}

std::vector<RuntimeMenuItem> CHalvion6View::printer_menu_items_now() const {
    std::vector<PrinterTypeEntry> types;
    for (const std::wstring& name : printer_type_names_)
        types.push_back({name, find_printer_type(name) != nullptr});
    std::vector<PrinterMenuEntry> printers;
    if (PrinterList* list = get_the_printer_list()) {
        for (int32_t id : list->get_order()) {
            std::unique_ptr<Printer> printer{list->get_copy(id)};
            if (printer)
                printers.push_back(
                    {printer->get_name(),
                     find_printer_type(printer->get_type_name()) == &printer->get_printer_type(),
                     printer->is_active()});
        }
    }
    return printer_menu_items(types, printers).items;
}

bool CHalvion6View::add_input_method(const std::wstring& type_name) {
    InputMethodType* type = find_input_method_type(type_name);
    if (type == nullptr)
        return false;
    if (get_the_input_list() == nullptr) {
        log_missing_list(L"Input List");
        return true;
    }
    std::unique_ptr<InputMethod> method{type->create_input_method()};
    // Accepted, the input list has taken it.
    if (method && method->show_plugin_settings() && method->edit(0, true))
        method.release();
    return true;
}

bool CHalvion6View::add_printer(const std::wstring& type_name) {
    PrinterType* type = find_printer_type(type_name);
    if (type == nullptr)
        return false;
    auto printer = std::make_unique<Printer>(*type);
    if (defined_printer_count() > 0)
        return true;
    if (!printer->edit_settings(0, true, false))
        return true;
    PrinterList* printers = get_the_printer_list();
    if (printers == nullptr) {
        log_missing_list(L"Printer List");
        return true;
    }
    const int32_t printer_id = printer->get_id();
    printers->add(printer_id, printer.release());
    printers->save();
    return true;
}

void CHalvion6View::fix_runtime_menu(const RuntimeMenu& menu) {
    if (menus_.popup_count() == 0)
        return;
    ui::Menu popup = menus_.popup(menu.popup);
    if (popup.is_null())
        throw osl_runtime_error(menu.no_popup);
    fill_popup(popup, (this->*menu.items)());
}

void CHalvion6View::run_runtime_item(const RuntimeMenu& menu, uint32_t id) {
    const std::vector<std::wstring>& type_names = this->*menu.type_names;
    const int type_count = static_cast<int>(type_names.size());
    const RuntimeMenuPick pick = pick_runtime_item(menu.range, id, type_count);
    if (pick.kind == RuntimeMenuPick::below_range)
        throw osl_runtime_error(menu.id_too_small);
    if (pick.kind == RuntimeMenuPick::type_item) {
        if (pick.index >= type_count || !(this->*menu.add)(type_names[pick.index]))
            throw osl_runtime_error(menu.no_type);
        return;
    }
    const std::optional<std::vector<int32_t>> ids = menu.order();
    if (!ids) {
        log_missing_list(menu.list_name);
        throw osl_runtime_error(menu.no_list);
    }
    if (pick.index >= static_cast<int>(ids->size())) {
        fix_runtime_menu(menu);
        throw osl_runtime_error(menu.item_too_large);
    }
    menu.edit((*ids)[pick.index]);
}

bool CHalvion6View::update_runtime_item(const RuntimeMenu& menu, ui::CommandUi& ui) const {
    const int type_count = static_cast<int>((this->*menu.type_names).size());
    const RuntimeMenuPick pick = pick_runtime_item(menu.range, ui.id(), type_count);
    const int32_t role = get_roles().get_current_role();
    if (pick.kind == RuntimeMenuPick::type_item)
        ui.enable(has_permission(menu.add_right, role) && menu.may_add());
    else
        ui.enable(has_permission(menu.edit_right, role));
    return true;
}

void CHalvion6View::FixFileMenu() {
    if (menus_.popup_count() == 0)
        return;
    ui::Menu file = menus_.popup(queue_cmd::file_popup);
    if (file.is_null())
        throw osl_runtime_error(queue_text::no_main_menu);
    if (the_prefs == nullptr || !the_prefs->get_use_cid_fonts())
        file.delete_item(queue_cmd::download_cid_font);
}

void CHalvion6View::FixInputMenu() {
    fix_runtime_menu(runtime_menus()[input_row]);
}

void CHalvion6View::FixPrinterMenu() {
    fix_runtime_menu(runtime_menus()[printer_row]);
}

/*
 * Builds the fixed menus as templates and the run-time items of the Input and Printer popups as
 * plain lists. For those lists a RangeFiller derives each id from the item's position: first the
 * types, then a separator, then the existing entries. pick_runtime_item undoes this numbering when
 * an item is chosen, so the order here and the arithmetic there must change together.
 */
#include "Win/views/QueueMenus.h"

#include "Win/views/QueueCommandIds.h"
#include "core/CoreLog.h"
#include "foundation/TextCatalogue.h"

using ui::command;
using ui::popup;
using ui::separator;

// The popups' order must match the positions in queue_cmd, from file_popup to help_popup. Hold,
// Edit Parameters and the three Resume items carry starting texts only, since queue_command_state
// can give others.
ui::MenuTemplate queue_main_menu() {
    using namespace queue_cmd;
    return {
        popup(L"&File",
              {command(print_file, L"&Print File ...\tCtrl+P"), separator(),
               command(import_archive, L"&Import Job Archive ..."),
               command(download_cid_font, L"&Download CID Font ..."), separator(),
               popup(L"&Options", {command(preferences, L"&Preferences ..."),
                                   command(named_job_sets, L"&Named Job Sets ..."),
                                   command(colour_target, L"&Color Target Adjustment ..."),
                                   command(grey_target, L"&Grayscale Target Adjustment ..."),
                                   command(separations, L"&Separation Management ...")}),
               popup(L"&Log Files", {command(clear_job_log, L"Clear &Job Log ..."),
                                     command(clear_system_log, L"Clear &System Log ..."),
                                     separator(), command(export_job_log, L"&Export Job Log ..."),
                                     command(export_system_log, L"E&xport System Log ...")}),
               popup(L"&Switch Roles",
                     {command(role_administrator, L"&Administrator"),
                      command(role_operator, L"&Operator"), command(role_guest, L"&Guest")}),
               separator(), command(print_summary, L"Print Su&mmary Info"), separator(),
               command(exit_program, L"E&xit")}),
        popup(L"&Queue",
              {command(print_next, L"Print &Next\tCtrl+N"),
               command(delete_jobs, L"&Delete\t   Del"), command(hold, L"&Hold"),
               command(edit_parameters, L"&Edit Parameters"), separator(),
               command(spooling, L"Resume &Spooling"), command(ripping, L"Resume &RIP'ing"),
               command(printing, L"Resume &Printing")}),
        popup(L"&View",
              {command(status_bar, L"Status &Bar"), separator(),
               command(rip_status, L"&RIP Status"), command(printer_status, L"&Printer Status"),
               separator(), command(job_log, L"&Job Log"), command(system_log, L"&System Log")}),
        // The placeholders go when the menus are made from the lists.
        popup(L"&Input", {command(input_items.first(), L"(none)")}),
        popup(L"&Printer", {command(printer_items.first(), L"(none)")}),
        popup(L"&Help", {command(about, L"&About Varonyx Professional Server ..."), separator(),
                         command(users_guide, L"Read the &User's Guide"),
                         command(networking_guide, L"Read the &Networking Guide")}),
    };
}

// Print Next, Delete, Hold and Edit Parameters share their ids with the main menu. Repurpose Job
// stands only in this menu, and context_command_state has no rule for it.
ui::MenuTemplate queue_context_menu() {
    using namespace queue_cmd;
    return {command(print_next, L"Print &Next"), command(delete_jobs, L"&Delete"),
            command(hold, L"&Hold"), command(edit_parameters, L"&Edit Parameters ..."),
            command(repurpose_job, L"Re&purpose Job ...")};
}

std::wstring menu_escaped(const std::wstring& name) {
    std::wstring escaped;
    escaped.reserve(name.size());
    for (wchar_t c : name) {
        escaped += c;
        // "R&D" becomes "R&&D", since a single "&" would mark the next letter as the item's key
        // and not show.
        if (c == L'&')
            escaped += L'&';
    }
    return escaped;
}

namespace {

// Adds the item at the next position while the range has one; false once it is full.
class RangeFiller {
public:
    // Keeps references and the bare menu pointer, so the range, the list and the text must outlive
    // the filler. Its callers declare the list first for that reason.
    RangeFiller(const ui::MenuIdRange& range, std::vector<RuntimeMenuItem>& items,
                const wchar_t* menu)
        : range_(range), items_(items), menu_(menu) {}
    // Writes one line for all the items that did not fit, when the filler goes out of scope, so an
    // early return reports them too.
    ~RangeFiller() {
        if (left_out_ > 0)
            log_error_line(std::wstring(menu_) + L": the menu has room for " +
                           std::to_wstring(range_.count()) + L" items; " +
                           std::to_wstring(left_out_) + L" left out.");
    }
    RangeFiller(const RangeFiller&) = delete;
    RangeFiller& operator=(const RangeFiller&) = delete;

    void add(RuntimeMenuItem item) {
        // The list's size is the next position, so the third item of the input range gets 32806 +
        // 2 = 32808. Once the range is full the size stands still, and each later item is counted
        // as left out.
        const int position = static_cast<int>(items_.size());
        if (!range_.has_position(position)) {
            ++left_out_;
            return;
        }
        item.id = range_.id_at(position);
        items_.push_back(std::move(item));
    }
    // The separator uses up a position and an id like any other item; pick_runtime_item relies on
    // that.
    void add_separator() {
        RuntimeMenuItem item;
        item.separator = true;
        add(std::move(item));
    }

private:
    const ui::MenuIdRange& range_;
    std::vector<RuntimeMenuItem>& items_;
    const wchar_t* menu_;
    int left_out_ = 0;
};

} // namespace

std::vector<RuntimeMenuItem> input_menu_items(const std::vector<std::wstring>& type_names,
                                              const std::vector<InputMenuEntry>& methods) {
    std::vector<RuntimeMenuItem> items;
    RangeFiller filler(queue_cmd::input_items, items, L"FixInputMenu");
    for (const std::wstring& type : type_names)
        filler.add({0, format_text1(586, type)});
    if (methods.empty())
        return items;
    filler.add_separator();
    for (const InputMenuEntry& method : methods) {
        RuntimeMenuItem item{0, menu_escaped(method.name)};
        item.checked = method.active;
        // A method with both flags set gets the hot-folder pictures; with neither, both bitmaps
        // stay 0.
        if (method.hot_folder) {
            item.unchecked_bitmap = menu_bitmap::hot_folder_off;
            item.checked_bitmap = menu_bitmap::hot_folder_on;
        } else if (method.spooler) {
            item.unchecked_bitmap = menu_bitmap::spooler_off;
            item.checked_bitmap = menu_bitmap::spooler_on;
        }
        filler.add(std::move(item));
    }
    return items;
}

PrinterMenuItems printer_menu_items(const std::vector<PrinterTypeEntry>& types,
                                    const std::vector<PrinterMenuEntry>& printers) {
    PrinterMenuItems menu;
    RangeFiller filler(queue_cmd::printer_items, menu.items, L"FixPrinterMenu");
    for (const PrinterTypeEntry& type : types)
        filler.add({0, format_text1(type.registered ? 582 : 583, type.name)});
    // Counted whether or not they fit, so that no second printer is offered.
    menu.defined_printer_count = static_cast<int>(printers.size());
    // Without printers no separator is added, and the list ends with the types.
    if (printers.empty())
        return menu;
    filler.add_separator();
    for (const PrinterMenuEntry& printer : printers) {
        RuntimeMenuItem item{0, format_text1(printer.type_registered ? 584 : 585, printer.name)};
        item.checked = printer.active;
        item.unchecked_bitmap = menu_bitmap::printer_off;
        item.checked_bitmap = menu_bitmap::printer_on;
        filler.add(std::move(item));
    }
    return menu;
}

// type_count must be the count the menu was built with. With 3 types in the input range, 32808 has
// offset 2 and means type 2, 32809 is the separator and gives type index 3, and 32810 gives 4 - 3
// - 1 = 0, the first existing entry. The index has no upper check here, so the caller has to
// compare it with its list.
RuntimeMenuPick pick_runtime_item(const ui::MenuIdRange& range, uint32_t id, int type_count) {
    const int64_t k = range.offset_of(id);
    if (k < 0)
        return {RuntimeMenuPick::below_range, 0};
    if (k <= type_count)
        return {RuntimeMenuPick::type_item, static_cast<int>(k)};
    return {RuntimeMenuPick::existing_item, static_cast<int>(k - type_count - 1)};
}

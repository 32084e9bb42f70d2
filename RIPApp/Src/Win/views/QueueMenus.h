#pragma once
// The job-queue window's menus as data: the main menu, the queue's context
// menu, and the run-time items of the Input and Printer menus made from the
// input-method types and input methods, and from the printer types and
// printers. An item's id is its range's first id plus its position in the
// popup; items past the end of the range are left out, with an error line
// in the system log, so that no id of another command is ever taken.

#include "Win/layer/MenuTemplate.h"

#include <cstdint>
#include <string>
#include <vector>

// Check-mark pictures of the run-time items.
namespace menu_bitmap {
inline constexpr int hot_folder_off = 187;
inline constexpr int spooler_on = 188;
inline constexpr int printer_off = 189;
inline constexpr int printer_on = 190;
inline constexpr int hot_folder_on = 191;
inline constexpr int spooler_off = 192;
} // namespace menu_bitmap

struct RuntimeMenuItem {
    uint32_t id = 0;
    std::wstring text; // empty for a separator
    bool separator = false;
    bool checked = false;
    int unchecked_bitmap = 0; // 0: the plain check mark
    int checked_bitmap = 0;
};

struct InputMenuEntry {
    std::wstring name;
    bool active = false;
    bool hot_folder = false; // the type watches a folder
    bool spooler = false;
};

struct PrinterTypeEntry {
    std::wstring name;
    bool registered = true;
};

struct PrinterMenuEntry {
    std::wstring name;
    bool type_registered = true;
    bool active = false;
};

struct PrinterMenuItems {
    std::vector<RuntimeMenuItem> items;
    int defined_printer_count = 0;
};

ui::MenuTemplate queue_main_menu();
ui::MenuTemplate queue_context_menu();

// "&" doubled, so a name shows as it is written.
std::wstring menu_escaped(const std::wstring& name);

std::vector<RuntimeMenuItem> input_menu_items(const std::vector<std::wstring>& type_names,
                                              const std::vector<InputMenuEntry>& methods);
PrinterMenuItems printer_menu_items(const std::vector<PrinterTypeEntry>& types,
                                    const std::vector<PrinterMenuEntry>& printers);

// What a chosen run-time item stands for: below the range, the type at
// index (a new input method or printer of it; the separator's position
// gives index == type count), or the existing entry at index of its list.
struct RuntimeMenuPick {
    enum Kind { below_range, type_item, existing_item } kind = below_range;
    int index = 0;
};
RuntimeMenuPick pick_runtime_item(const ui::MenuIdRange& range, uint32_t id, int type_count);

#pragma once
// What the two halves of CAdjustColorBox share: the catalogue ids of its
// messages and its own fixed texts (the program's string table).

#include <cstdint>

namespace adjust_color_text {

// Catalogue texts.
constexpr uint32_t save_changes = 1; // \@01 the file
constexpr uint32_t delete_file = 2;  // \@01 the file
constexpr uint32_t not_saved = 3;    // \@01 the file
constexpr uint32_t illegal_name = 4;
constexpr uint32_t illegal_name_caption = 5;
constexpr uint32_t name_used = 6; // \@01 the name
constexpr uint32_t name_used_caption = 7;
constexpr uint32_t file_suffix = 8;
constexpr uint32_t grayscale_title = 9;
constexpr uint32_t not_deleted = 25; // \@01 the file

// The string table.
inline constexpr const wchar_t* colour_title = L"Color Target Adjustment";
inline constexpr const wchar_t* no_targets =
    L"No color targets were found in the 'ICC Device Links' folder.\nTo fix, reinstall the "
    L"contents of this folder.";
inline constexpr const wchar_t* new_name_prompt = L"Enter a new file name:";
inline constexpr const wchar_t* new_tip = L"Start a new adjustment file";
inline constexpr const wchar_t* save_tip = L"Save the changes to this adjustment file";
inline constexpr const wchar_t* reset_tip = L"Undo the changes since the file was last saved";
inline constexpr const wchar_t* cyan_tip = L"Show the cyan curve";
inline constexpr const wchar_t* magenta_tip = L"Show the magenta curve";
inline constexpr const wchar_t* yellow_tip = L"Show the yellow curve";
inline constexpr const wchar_t* black_tip = L"Show the black curve";

} // namespace adjust_color_text

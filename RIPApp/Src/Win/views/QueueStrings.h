/*
 * Holds fixed wide-character texts: menu wordings, file filters, titles and error messages.
 * queue_command_state answers with some of the menu wordings, copied into a CommandState. In a
 * menu wording "&" stands before the letter that is the item's key, and in a message \r\n starts a
 * new line.
 */
#pragma once
// The job-queue window's own texts for its menu items and boxes (its string
// table), as against the catalogue texts of the chosen language.

namespace queue_text {

// For one selected job the state rules choose between these two by its finished flag: Release when
// it is set, Hold when it is not.
inline constexpr const wchar_t* hold = L"&Hold";      // 184
inline constexpr const wchar_t* release = L"Release"; // 185
// Pairs of a label and its patterns, parted by bars and closed by two: the second pair is "PDF
// Files (*.pdf)" with *.pdf. Semicolons part the patterns within a pair, as in *.ps;*.eps.
inline constexpr const wchar_t* filter_all_files =
    L"PostScript Files (*.ps;*.eps)|*.ps;*.eps|PDF Files (*.pdf)|*.pdf|All "
    L"Files (*.*)|*.*||";                                                               // 188
inline constexpr const wchar_t* select_file_to_print = L"Select File To Print";         // 189
// The Stop and Resume wordings of a switch keep the same key letter, P here, R for RIP'ing and S
// for Spooling, so the key stays the same when the switch changes.
inline constexpr const wchar_t* stop_printing = L"Stop &Printing";                      // 327
inline constexpr const wchar_t* resume_printing = L"Resume &Printing";                  // 328
inline constexpr const wchar_t* rip_status_title = L"RIP Status";                       // 329
inline constexpr const wchar_t* print_status_title = L"Print Status";                   // 330
inline constexpr const wchar_t* no_main_menu = L"Unable to get main application menu."; // 332
inline constexpr const wchar_t* no_printer_menu =
    L"FixPrinterMenu: Unable to get Printer submenu."; // 333
inline constexpr const wchar_t* no_input_menu =
    L"FixInputMenu: Unable to get Input submenu."; // 334
inline constexpr const wchar_t* input_id_too_small =
    L"OnInputMenuItem: Invalid small nID received.\r\nCommand aborted."; // 335
inline constexpr const wchar_t* no_input_type =
    L"OnInputMenuItem: unable to get_input_method_type for selected item to add."; // 336
// Words the case of an index past the end of the list, which pick_runtime_item does not test for.
inline constexpr const wchar_t* input_item_too_large =
    L"CHalvion6View::OnInputMenuItem() passed item number is greater than menu list."; // 337
inline constexpr const wchar_t* no_input_list =
    L"Initializer::GetInputList() failed in CHalvion6View::OnInputMenuItem()."; // 338
inline constexpr const wchar_t* printer_id_too_small =
    L"OnPrinterMenuItem: Invalid small nID received.\r\nCommand aborted."; // 339
inline constexpr const wchar_t* no_printer_type =
    L"OnPrinterMenuItem: unable to get_printer_type for selected item to add."; // 340
inline constexpr const wchar_t* printer_item_too_large =
    L"CHalvion6View::OnPrinterMenuItem() passed item number is greater than menu list."; // 341
inline constexpr const wchar_t* no_printer_list =
    L"Initializer::GetPrinterList() failed in CHalvion6View::OnPrinterMenuItem().";
// edit_state gives this wording for an active job and edit_parameters for one that is not active.
inline constexpr const wchar_t* view_parameters = L"&View Parameters"; // 344
inline constexpr const wchar_t* edit_parameters = L"&Edit Parameters"; // 345
inline constexpr const wchar_t* stop_ripping = L"Stop &RIP'ing";       // 349
inline constexpr const wchar_t* resume_ripping = L"Resume &RIP'ing";   // 350
inline constexpr const wchar_t* stop_spooling = L"Stop &Spooling";     // 351
inline constexpr const wchar_t* resume_spooling = L"Resume &Spooling"; // 352
// Includes the dot, and has to agree with the *.hva pattern in archive_filter.
inline constexpr const wchar_t* archive_extension = L".hva";           // 801
inline constexpr const wchar_t* archive_filter =
    L"Varonyx Job Archive (*.hva)|*.hva|All Files (*.*)|*.*||"; // 802
inline constexpr const wchar_t* not_an_archive =
    L"The selected file is not a valid job archive.";                                  // 808
// Ends with a line break, so that details added to it start on a line of their own.
inline constexpr const wchar_t* exception_detected = L"Exception error detected:\r\n"; // 33816

} // namespace queue_text

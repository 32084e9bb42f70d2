#pragma once
// The set-up of a program folder that nobody has set up yet, and the lines
// that tell a person where files go in and where proofs come out.
//
// set_up_first_start makes what an operator makes from the queue window's
// menus on a new server, with the answers the menus' dialogs propose: a
// press of the printer type named (named after its type, as the Printer
// menu's dialog names it) and a hot folder watching the program folder's
// "Hot Folder" (named after its folder, switched on, with the default job
// settings, its files removed once taken). Both go into the printer and
// input lists and their files as those dialogs put them there, so that the
// operator changes or deletes them from the window as any other. Switching
// spooling on is the caller's, as the Queue menu's. Throws what the lists,
// the plug-ins and the folder's creation throw.
//
// Both run on the user-interface thread after the core's start-up.

#include <string>
#include <vector>

void set_up_first_start(const std::wstring& printer_type_name);

// One line for each folder input ("Hot folder "Hot Folder" takes files
// from <folder>.", with "(switched off)" when it is) and each printer (its
// name, its type and what its plug-in says of it, where the virtual press
// names the folder of its proofs).
std::vector<std::wstring> where_files_go();

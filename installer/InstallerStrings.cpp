/*
 * Answers the installer's texts by number from a constant table, searched from the top until an id
 * matches.
 */
#include "InstallerStrings.h"

#include <iterator>

namespace mendrel {
namespace {

struct Entry {
    int id;
    const char* text;
};

// Rows may stand in any order, but of two rows with the same id only the first would be found.
// Marks such as %1 are returned unfilled; folders_in_place_text puts the values in.
constexpr Entry english[] = {
    {ids_frame_title, "Install Mendrel"},
    {ids_not_completed, "Varonyx Professional Server mendrel installation not completed."},
    {ids_not_installed, "Varonyx Professional Server version 3.1 is not installed."},
    {ids_already_present, "Varonyx Professional Server mendrel is already present."},
    {ids_close_server,
     "Please close the Varonyx Professional Server application before installing mendrel."},
    {ids_install_button, "Install Mendrel 3.1.1"},
    {ids_exit_button, "Exit"},
    {ids_intro_redorudar,
     "\nTo install a mendrel to Varonyx Professional Server for Reved RedoRudar12 "
     "version 3.1, please click the corresponding button below."},
    {ids_intro_dud, "\nTo install a mendrel to Varonyx Professional Server for Didav 11x0 version "
                    "3.1, please click the corresponding button below."},
    {ids_app_title, "InstallMendrel"},
    // %1: the folders found, one a line; %2: where the install takes them from.
    {ids_folders_in_place,
     "The Mendrel cannot be applied: the control-scale folders are already in the PostScript "
     "folder:\r\n%1\r\nNothing was changed. To install the Mendrel, move these folders, with any "
     "custom control scales in them, into\r\n    %2\r\n(making that folder if need be) and run the "
     "installer again: it moves "
     "them back into the PostScript folder with the fix.\r\n\r\nSelecting OK will quit the "
     "Mendrel Installer."},
};

} // namespace

// The text is copied into a new string, so a caller may edit the result, as the filling of the
// marks does, without touching the table.
std::string installer_string(int id) {
    for (const Entry& entry : english)
        if (entry.id == id)
            return entry.text;
    // An unknown id gives an empty text instead of an error, so a forgotten row would show up as a
    // blank message or label.
    return {};
}

} // namespace mendrel

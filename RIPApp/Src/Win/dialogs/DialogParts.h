#pragma once
// Puts the dialogs that are built in place of the queue window's stand-ins
// (CHalvion6View::Dialogs): the CID-font download, the colour target
// adjustment, the preferences, the system parameters, the role password of
// a switch to a more privileged role, the printer settings dialog of the
// Printer menu, and the job archive export and import. The server program
// calls it once, before its window is made.

void install_dialog_parts();

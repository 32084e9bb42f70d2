#pragma once
// The hot folder's own settings dialog: the folder it watches (typed, or
// chosen with Browse ...) and whether the files it takes are kept (moved to
// the folder's "Processed" subfolder) or removed. OK takes a folder that
// exists and that the server's check accepts; a refusal keeps the dialog
// open. The parent handle is the server's window (a widget's address).
//
// Runs on the server's user-interface thread, which has the toolkit.

#include "HotFolderSettings.h"

#include "core/contract/IHvInputMethodUI.h"

namespace hot_folder {

// True when the user confirmed; settings then hold the folder and the
// keep switch.
bool edit_settings(HvWindow parent, Settings& settings, HvCheckCallback check);

} // namespace hot_folder

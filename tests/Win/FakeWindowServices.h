#pragma once
// Window services for tests that make the main frame or the application
// without the dialogs' library: every part present, each answering as a
// user who cancels. The file choosers choose nothing, the dialogs show
// nothing, the job sheet, the input method and printer settings dialogs
// answer Cancel (a checked-out copy goes back to its list, as the real
// dialogs do), and the colour engine cannot be loaded. The windows and the
// not-built box are the views' own. A test changes the parts it watches.

#include "Win/views/WindowServices.h"

namespace test_support {

WindowServices fake_window_services();

} // namespace test_support

#pragma once
// The window messages the server posts to its own windows
// (platform/UiPost.h). Only wm_server_message carries anything: its lParam is
// a Message* that the receiving window owns from the moment the post
// succeeds; the others carry 0 in both parameters.

#include "platform/UiPost.h"

#include <cstdint>

namespace ui {

// A Message from a server thread to the queue view (or to whoever the
// destination names), handled and destroyed on the user-interface thread.
inline constexpr uint32_t wm_server_message = platform::WM_USER + 1;
// A window's work that waits until it is shown: the queue view's start-up,
// the first fill of the status and log windows.
inline constexpr uint32_t wm_deferred_start = platform::WM_USER + 2;
// The main frame saves its placement and closes without asking.
inline constexpr uint32_t wm_forced_close = platform::WM_USER + 3;

} // namespace ui

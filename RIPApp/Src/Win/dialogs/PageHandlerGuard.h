#pragma once
// Runs a page's control handler so that a failure of the option model or of
// the settings it calls does not end the program: the event loop cannot
// carry an exception. The failure's text is shown in an error box over the
// page and written to the system log as an error line; the copy keeps what
// the handler wrote before it failed.
//
// User-interface thread only.

#include <functional>

class QWidget;

// False when the handler failed.
bool run_page_handler(QWidget* page, const std::function<void()>& handler);

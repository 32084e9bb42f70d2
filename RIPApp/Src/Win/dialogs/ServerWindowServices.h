#pragma once
// The server's window services (Win/views/WindowServices.h): every dialog
// its windows open, the colour engine's factory, and nothing left empty.
// The server program builds them once at start-up and hands them to its
// application; tests that run the real dialogs build them too.
//
// User-interface thread only.

#include "Win/views/WindowServices.h"

WindowServices server_window_services();

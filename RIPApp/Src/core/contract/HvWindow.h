#pragma once
// A window of the server's user interface as plug-ins are handed it: the
// parent of their dialogs. Opaque to the plug-in beyond that; 0 is none.

#include <cstdint>

using HvWindow = uintptr_t;

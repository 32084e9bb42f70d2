#pragma once
// The server's table of plug-in registrations, in registration order. It is
// written only while plug-ins load, on the user-interface thread, and read
// without a lock afterwards.

#include "core/contract/HvRegistration.h"

#include <vector>

using RegistrationTable = std::vector<HvRegistration>;

#pragma once
// The host whose services the plug-in tests' own copy of the kit holds for
// the whole run (HostServicesEnvironment.cpp); a test that detaches them
// attaches this one again.

#include "foundation/IHvUnknown.h"

IHvUnknown* test_host();

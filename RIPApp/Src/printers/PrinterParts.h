#pragma once
// The parts of the server's printer side that the core's start-up and
// shut-down use in place of their stand-ins: loading the printer types of
// the build's press model, making the printer list (PrinterList.h) that
// start-up loads after them, and unloading the types.
//
// The program puts them in before it starts the core.

struct CoreParts;

void install_printer_parts(CoreParts& parts);

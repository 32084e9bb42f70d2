#pragma once
// The server's own parts put in place of the core's stand-ins, in the order
// they build on each other: the converters, the job engine, the job input,
// the built-in input types, the printers and the PostScript environment. The
// server program installs them at start; the road tests and the road
// benchmark run the same server core. The colour engine comes with the
// window services (Win/views/WindowServices.h).

void install_server_parts();

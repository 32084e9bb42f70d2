#pragma once
// The server's own parts put in place of the core's stand-ins, in the order
// they build on each other: the converters, the job engine, the job input,
// the built-in input types, the printers, the PostScript environment and the
// colour engine. The server program installs them at start; the road tests
// and the road benchmark run the same server core.

void install_server_parts();

#pragma once
// Where the CID-font receiver's PAP stand-in listens and who may reach it,
// read from the server's settings in the registry store:
//   "CIDDownloadPort"  (32-bit) the TCP port; 0 lets the system choose.
//   "CIDDownloadPeers" (string) the remote peers allowed, as PeerList reads
//                      them; empty or absent: the local host only.
// A missing value takes its default; a wrong one gets an error line in the
// system log and its default (an address that is no address is left out).

#include "rip/pap/PapSocket.h"

namespace pap {

constexpr uint16_t default_port = 9180;

// Any thread; never throws.
Listener::Where read_server_settings();

} // namespace pap

/*
 * Reads the port and the peer list from the registry store into a Listener::Where that starts out
 * with the defaults, so whatever can't be read keeps its default.
 */
#include "rip/pap/PapServerSettings.h"

#include "core/CoreLog.h"
#include "core/WinPrefImp.h"
#include "foundation/CKey.h"

#include <fmt/xchar.h>

#include <vector>

namespace pap {

Listener::Where read_server_settings() {
    Listener::Where where;
    where.port = default_port;
    try {
        // The server's settings key, where the preferences live too.
        CKey settings;
        settings.open(platform::HKEY_LOCAL_MACHINE, WinPrefImp::settings_key);
        int32_t port = default_port;
        if (settings.get_value(L"CIDDownloadPort", port)) {
            // Checked before the cast, which would turn 65536 into 0.
            if (port >= 0 && port <= 0xFFFF)
                where.port = static_cast<uint16_t>(port);
            else
                log_error_line(fmt::format(
                    L"CIDDownloadPort {} is no TCP port; the CID-font download uses port {}.", port,
                    default_port));
        }
        std::vector<std::wstring> rejected;
        std::wstring peers;
        settings.get_string(L"CIDDownloadPeers", peers);
        where.peers = PeerList::parse(peers, &rejected);
        // Bad entries are logged one by one; the good ones are already in where.peers.
        for (const std::wstring& entry : rejected)
            log_error_line(
                fmt::format(L"CIDDownloadPeers: \"{}\" is no address and is left out.", entry));
    } catch (...) {
        // Without the settings the receiver serves the local host only.
    }
    // After an exception this still holds what was stored before it, such as a port already read.
    return where;
}

} // namespace pap

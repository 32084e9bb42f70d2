/*
 * Turns numeric addresses into one canonical spelling and checks peers against a list of them.
 * PeerList::parse and PeerList::allows both go through canonical_address, so plain string
 * comparison is enough.
 */
#include "rip/pap/PapPeers.h"

#include "foundation/StringConversion.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

namespace pap {

// Parsing to binary and printing again removes differences of spelling: 0:0:0:0:0:0:0:1 becomes
// ::1. Host names fail both parses and give an empty string.
std::string canonical_address(const std::string& text) {
    std::array<char, INET6_ADDRSTRLEN> buffer{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return inet_ntop(AF_INET, &v4, buffer.data(), buffer.size()) != nullptr ? buffer.data()
                                                                                : "";
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            std::copy_n(&v6.s6_addr[12], 4, reinterpret_cast<uint8_t*>(&v4.s_addr));
            return inet_ntop(AF_INET, &v4, buffer.data(), buffer.size()) != nullptr ? buffer.data()
                                                                                    : "";
        }
        return inet_ntop(AF_INET6, &v6, buffer.data(), buffer.size()) != nullptr ? buffer.data()
                                                                                 : "";
    }
    return {};
}

PeerList PeerList::parse(const std::wstring& text, std::vector<std::wstring>* rejected) {
    PeerList list;
    const std::string narrow_text = narrow(text);
    size_t at = 0;
    while (at < narrow_text.size()) {
        const size_t end = narrow_text.find_first_of(",; \t", at);
        const std::string entry =
            narrow_text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Steps past the separator; a comma followed by a blank therefore yields an empty entry,
        // which is skipped.
        at = end == std::string::npos ? narrow_text.size() : end + 1;
        if (entry.empty())
            continue;
        // Compared in canonical form, two spellings of one address are kept once.
        const std::string address = canonical_address(entry);
        if (address.empty()) {
            if (rejected != nullptr)
                rejected->push_back(widen(entry));
        } else if (std::find(list.addresses_.begin(), list.addresses_.end(), address) ==
                   list.addresses_.end()) {
            list.addresses_.push_back(address);
        }
    }
    return list;
}

bool PeerList::allows(const std::string& address) const {
    const std::string peer = canonical_address(address);
    if (peer.empty())
        return false;
    if (peer == "127.0.0.1" || peer == "::1")
        return true;
    return std::find(addresses_.begin(), addresses_.end(), peer) != addresses_.end();
}

} // namespace pap

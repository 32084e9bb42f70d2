#pragma once
// The remote peers allowed to reach the PAP stand-in. The local host (the
// loopback addresses 127.0.0.1 and ::1) may always connect; anyone else only
// when the setting names its address. Addresses are compared as the kernel
// reports them, an IPv4 peer reaching an IPv6 socket in its IPv4 form.
//
// A value object; parse it once, read it from any thread.

#include <string>
#include <vector>

namespace pap {

// The numeric form the kernel writes (an IPv4-mapped IPv6 address in its
// IPv4 form); empty when text is no address.
std::string canonical_address(const std::string& text);

class PeerList {
public:
    // The list from the setting's text: numeric IPv4 or IPv6 addresses
    // separated by commas, semicolons or blanks. An entry that is no address
    // goes to rejected and is left out.
    static PeerList parse(const std::wstring& text, std::vector<std::wstring>* rejected = nullptr);

    // Whether a peer at this numeric address may connect.
    bool allows(const std::string& address) const;
    // Whether any address beside the local host's is allowed.
    bool has_remote_peers() const { return !addresses_.empty(); }

private:
    std::vector<std::string> addresses_; // in the kernel's numeric form
};

} // namespace pap

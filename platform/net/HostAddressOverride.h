#pragma once

#include <cstdint>
#include <string>

namespace net {

// Loads to host:port connect to address:addressPort instead. TLS (name check, SNI) and the Host field
// still name the host, so a named host can be served from elsewhere, e.g. loopback.
struct HostAddressOverride {
    std::string host;  // lower case
    std::uint16_t port = 0;
    std::string address;
    std::uint16_t addressPort = 0;

    bool operator==(const HostAddressOverride&) const = default;
};

}  // namespace net

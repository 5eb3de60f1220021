#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/ObserverToken.h"

namespace sys {

// Reachability flag bits, as the platform reports them.
enum ReachabilityFlag : std::uint32_t {
    kReachabilityTransientConnection = 1u << 0,
    kReachabilityReachable = 1u << 1,
    kReachabilityConnectionRequired = 1u << 2,
    kReachabilityConnectionOnTraffic = 1u << 3,
    kReachabilityInterventionRequired = 1u << 4,
    kReachabilityConnectionOnDemand = 1u << 5,
    kReachabilityIsLocalAddress = 1u << 16,
    kReachabilityIsDirect = 1u << 17,
};

// What a reachability object asks about: a host name or an IPv4 address (host byte order).
struct ReachabilityTarget {
    enum class Kind { HostName, Address };
    Kind kind = Kind::Address;
    std::string hostName;
    std::uint32_t address = 0;

    // The host name, or the address as dotted text ("0.0.0.0", "169.254.0.0").
    std::string key() const;
};

// Where reachability answers come from: the system (LinuxReachabilityBackend) or a test script
// (ScriptableReachabilityBackend).
class ReachabilityBackend {
public:
    virtual ~ReachabilityBackend() = default;
    // The flags now; none when they cannot be read.
    virtual std::optional<std::uint32_t> flags(const ReachabilityTarget& target) = 0;
    // Calls changed (on any thread) whenever the flags of some target may have changed, until the token
    // ends. An empty token: changes cannot be watched.
    virtual base::ObserverToken watch(std::function<void()> changed) = 0;
};

}  // namespace sys

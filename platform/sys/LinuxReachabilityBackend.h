#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/ReachabilityBackend.h"

namespace sys {

// The system's interfaces and IPv4 routes at one moment.
struct NetworkSnapshot {
    struct Interface {
        std::string name;
        bool up = false;  // up and running
        bool loopback = false;
        std::vector<std::uint32_t> addresses;  // IPv4, host byte order
        bool operator==(const Interface&) const = default;
    };
    struct Route {
        std::string interfaceName;
        std::uint32_t destination = 0;  // host byte order
        std::uint32_t mask = 0;
        bool up = false;
        bool viaGateway = false;
        bool operator==(const Route&) const = default;
    };
    std::vector<Interface> interfaces;
    std::vector<Route> routes;
    bool routesReadable = false;

    bool operator==(const NetworkSnapshot&) const = default;

    // The table of /proc/net/route (header line first); unparsable lines are skipped.
    static std::vector<Route> parseRoutes(std::string_view table);
    // Interfaces from getifaddrs and routes from /proc/net/route.
    static NetworkSnapshot current();
};

// Reachability from the interfaces and the IPv4 routing table, watched by polling both every two
// seconds on a background thread while anyone watches.
//   - loopback and this machine's own addresses: reachable, local address, direct;
//   - the link-local network 169.254/16: reachable and direct while an interface other than loopback is up
//     with an IPv4 address;
//   - any other address: the longest matching route on an up interface, reachable (and direct when it
//     has no gateway); 0.0.0.0 asks for the default route;
//   - a host name: "localhost" as loopback, a dotted address as that address, any other name as the
//     default route (no name lookup: asking never blocks).
class LinuxReachabilityBackend : public ReachabilityBackend {
public:
    explicit LinuxReachabilityBackend(double pollIntervalSeconds = 2.0);
    ~LinuxReachabilityBackend() override;

    static std::shared_ptr<LinuxReachabilityBackend> shared();
    // The flags of a target in a snapshot; none when the routes could not be read.
    static std::optional<std::uint32_t> flagsIn(const NetworkSnapshot& snapshot, const ReachabilityTarget& target);

    std::optional<std::uint32_t> flags(const ReachabilityTarget& target) override;
    base::ObserverToken watch(std::function<void()> changed) override;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace sys

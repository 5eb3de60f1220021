#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Object.h"

namespace sys {
class Reachability;
}

// Posted on the default centre, on the run loop that started the notifier, with the ZKPReachability whose
// status changed as object and no user info.
inline constexpr std::string_view kReachabilityChangedNotification =
    "kNetworkReachabilityChangedNotification";

// Network status: kNotReachable or kReachable.
using NetworkStatus = std::int64_t;
inline constexpr NetworkStatus kNotReachable = 0;
inline constexpr NetworkStatus kReachable = 1;

// Whether a host, the internet route or the link-local network (local Wi-Fi) can be reached, over
// sys::Reachability. The status may be read on any thread; notifications arrive on the thread that
// started the notifier.
class ZKPReachability : public base::Object, public std::enable_shared_from_this<ZKPReachability> {
public:
    std::string className() const override { return "ZKPReachability"; }

    // None when no handle can be made (an empty host name, an address that is not IPv4).
    static std::shared_ptr<ZKPReachability> reachabilityWithHostName(const std::string& hostName);
    static std::shared_ptr<ZKPReachability> reachabilityWithAddress(const sockaddr_in& address);
    // The zero address 0.0.0.0: any internet connection.
    static std::shared_ptr<ZKPReachability> reachabilityForInternetConnection();
    // The link-local network 169.254.0.0, whose status follows localWiFiStatusForFlags.
    static std::shared_ptr<ZKPReachability> reachabilityForLocalWiFi();

    ~ZKPReachability() override;

    bool localWiFiRef() const { return localWiFiRef_; }

    // Posts kReachabilityChangedNotification after every change, on the current thread's run loop in the
    // default mode, until stopNotifier or the object's end. False, with nothing scheduled, when changes
    // cannot be watched.
    [[nodiscard]] bool startNotifier();
    void stopNotifier();

    // kNotReachable when the flags cannot be read.
    NetworkStatus currentReachabilityStatus() const;
    // The flags can be read and hold the connection-required flag.
    bool connectionRequired() const;

    // Reachable, and either on demand or on traffic without intervention, or without a required connection.
    static NetworkStatus networkStatusForFlags(std::uint32_t flags);
    // Reachable and direct.
    static NetworkStatus localWiFiStatusForFlags(std::uint32_t flags);

private:
    ZKPReachability(std::shared_ptr<sys::Reachability> reachabilityRef, bool localWiFiRef);
    static std::shared_ptr<ZKPReachability> make(std::shared_ptr<sys::Reachability> reachabilityRef,
                                                 bool localWiFiRef);

    std::shared_ptr<sys::Reachability> reachabilityRef_;
    bool localWiFiRef_;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "sys/ReachabilityBackend.h"

namespace base {
class RunLoop;
}

namespace sys {

// The reachability of one target (a host name, an IPv4 address, the internet route or the link-local
// network), read from the installed backend, with a notifier that calls back on the run loop of the
// thread that started it.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    using Callback = std::function<void(const std::shared_ptr<Reachability>&)>;

    // Network status: 0 not reachable, 1 reachable.
    static constexpr std::int64_t kNotReachable = 0;
    static constexpr std::int64_t kReachable = 1;

    // None for an empty host name.
    static std::shared_ptr<Reachability> withHostName(const std::string& hostName);
    // ipv4: host byte order.
    static std::shared_ptr<Reachability> withAddress(std::uint32_t ipv4);
    // The address 0.0.0.0: any internet connection.
    static std::shared_ptr<Reachability> forInternetConnection();
    // The link-local network 169.254.0.0; its status follows the link-local rule.
    static std::shared_ptr<Reachability> forLinkLocalNetwork();

    // The backend of objects made from now on (nullptr: the system's).
    static void setBackend(std::shared_ptr<ReachabilityBackend> backend);
    static std::shared_ptr<ReachabilityBackend> backend();

    ~Reachability();

    const ReachabilityTarget& target() const { return target_; }
    bool isLinkLocal() const { return linkLocal_; }
    // The flags now; none when they cannot be read. Any thread.
    std::optional<std::uint32_t> flags() const;
    // 0 when the flags cannot be read, else the rule for this object's kind.
    std::int64_t currentStatus() const;
    bool connectionRequired() const;

    // Reachable, and either reached on demand or on traffic without intervention, or needing no connection.
    static std::int64_t networkStatusForFlags(std::uint32_t flags);
    // Reachable and direct.
    static std::int64_t linkLocalStatusForFlags(std::uint32_t flags);

    // Calls callback on the current thread's run loop (default mode) after every change, until
    // stopNotifier or the object's end. False, with nothing scheduled, when changes cannot be watched.
    // A second start replaces the first.
    bool startNotifier(Callback callback);
    void stopNotifier();
    bool isNotifying() const;

private:
    Reachability(ReachabilityTarget target, bool linkLocal, std::shared_ptr<ReachabilityBackend> backend);
    void changed(std::uint64_t generation);

    ReachabilityTarget target_;
    bool linkLocal_;
    std::shared_ptr<ReachabilityBackend> backend_;
    mutable base::Mutex mutex_;
    Callback callback_;
    base::ObserverToken watch_;
    std::uint64_t generation_ = 0;
};

}  // namespace sys

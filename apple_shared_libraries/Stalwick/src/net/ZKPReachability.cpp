#include "net/ZKPReachability.h"

#include <arpa/inet.h>

#include "base/NotificationCenter.h"
#include "sys/Reachability.h"

ZKPReachability::ZKPReachability(std::shared_ptr<sys::Reachability> reachabilityRef, bool localWiFiRef)
    : reachabilityRef_(std::move(reachabilityRef)), localWiFiRef_(localWiFiRef) {}

ZKPReachability::~ZKPReachability() { stopNotifier(); }

std::shared_ptr<ZKPReachability> ZKPReachability::make(std::shared_ptr<sys::Reachability> reachabilityRef,
                                                       bool localWiFiRef) {
    if (!reachabilityRef) return nullptr;
    return std::shared_ptr<ZKPReachability>(new ZKPReachability(std::move(reachabilityRef), localWiFiRef));
}

std::shared_ptr<ZKPReachability> ZKPReachability::reachabilityWithHostName(const std::string& hostName) {
    return make(sys::Reachability::withHostName(hostName), false);
}

std::shared_ptr<ZKPReachability> ZKPReachability::reachabilityWithAddress(const sockaddr_in& address) {
    if (address.sin_family != AF_INET) return nullptr;
    return make(sys::Reachability::withAddress(ntohl(address.sin_addr.s_addr)), false);
}

std::shared_ptr<ZKPReachability> ZKPReachability::reachabilityForInternetConnection() {
    sockaddr_in zero{};
    zero.sin_family = AF_INET;
    return reachabilityWithAddress(zero);
}

std::shared_ptr<ZKPReachability> ZKPReachability::reachabilityForLocalWiFi() {
    sockaddr_in linkLocal{};
    linkLocal.sin_family = AF_INET;
    linkLocal.sin_addr.s_addr = htonl(0xA9FE0000u);  // 169.254.0.0
    auto reachability = reachabilityWithAddress(linkLocal);
    if (reachability) reachability->localWiFiRef_ = true;
    return reachability;
}

bool ZKPReachability::startNotifier() {
    std::weak_ptr<ZKPReachability> weakSelf = weak_from_this();
    return reachabilityRef_->startNotifier([weakSelf](const std::shared_ptr<sys::Reachability>&) {
        if (auto self = weakSelf.lock())
            base::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, self);
    });
}

void ZKPReachability::stopNotifier() {
    if (reachabilityRef_) reachabilityRef_->stopNotifier();
}

NetworkStatus ZKPReachability::currentReachabilityStatus() const {
    const auto flags = reachabilityRef_->flags();
    if (!flags) return kNotReachable;
    return localWiFiRef_ ? localWiFiStatusForFlags(*flags) : networkStatusForFlags(*flags);
}

bool ZKPReachability::connectionRequired() const { return reachabilityRef_->connectionRequired(); }

NetworkStatus ZKPReachability::networkStatusForFlags(std::uint32_t flags) {
    return sys::Reachability::networkStatusForFlags(flags);
}

NetworkStatus ZKPReachability::localWiFiStatusForFlags(std::uint32_t flags) {
    return sys::Reachability::linkLocalStatusForFlags(flags);
}

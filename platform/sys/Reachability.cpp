#include "sys/Reachability.h"

#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "sys/LinuxReachabilityBackend.h"

namespace sys {
namespace {

base::Mutex gBackendMutex;
std::shared_ptr<ReachabilityBackend> gBackend;

}  // namespace

void Reachability::setBackend(std::shared_ptr<ReachabilityBackend> backend) {
    std::lock_guard lock(gBackendMutex);
    gBackend = std::move(backend);
}

std::shared_ptr<ReachabilityBackend> Reachability::backend() {
    std::lock_guard lock(gBackendMutex);
    if (gBackend) return gBackend;
    return LinuxReachabilityBackend::shared();
}

Reachability::Reachability(ReachabilityTarget target, bool linkLocal, std::shared_ptr<ReachabilityBackend> backend)
    : target_(std::move(target)), linkLocal_(linkLocal), backend_(std::move(backend)) {}

Reachability::~Reachability() { stopNotifier(); }

std::shared_ptr<Reachability> Reachability::withHostName(const std::string& hostName) {
    if (hostName.empty()) return nullptr;
    ReachabilityTarget t;
    t.kind = ReachabilityTarget::Kind::HostName;
    t.hostName = hostName;
    return std::shared_ptr<Reachability>(new Reachability(std::move(t), false, backend()));
}

std::shared_ptr<Reachability> Reachability::withAddress(std::uint32_t ipv4) {
    ReachabilityTarget t;
    t.address = ipv4;
    return std::shared_ptr<Reachability>(new Reachability(std::move(t), false, backend()));
}

std::shared_ptr<Reachability> Reachability::forInternetConnection() { return withAddress(0); }

std::shared_ptr<Reachability> Reachability::forLinkLocalNetwork() {
    ReachabilityTarget t;
    t.address = 0xa9fe0000u;  // 169.254.0.0
    return std::shared_ptr<Reachability>(new Reachability(std::move(t), true, backend()));
}

std::optional<std::uint32_t> Reachability::flags() const { return backend_->flags(target_); }

std::int64_t Reachability::currentStatus() const {
    auto f = flags();
    if (!f) return kNotReachable;
    return linkLocal_ ? linkLocalStatusForFlags(*f) : networkStatusForFlags(*f);
}

bool Reachability::connectionRequired() const {
    auto f = flags();
    return f && (*f & kReachabilityConnectionRequired);
}

std::int64_t Reachability::networkStatusForFlags(std::uint32_t f) {
    if (!(f & kReachabilityReachable)) return kNotReachable;
    if ((f & (kReachabilityConnectionOnDemand | kReachabilityConnectionOnTraffic)) &&
        !(f & kReachabilityInterventionRequired))
        return kReachable;
    if (!(f & kReachabilityConnectionRequired)) return kReachable;
    return kNotReachable;
}

std::int64_t Reachability::linkLocalStatusForFlags(std::uint32_t f) {
    return (f & kReachabilityReachable) && (f & kReachabilityIsDirect) ? kReachable : kNotReachable;
}

bool Reachability::startNotifier(Callback callback) {
    stopNotifier();
    std::weak_ptr<base::RunLoop> loop = base::RunLoop::current().shared_from_this();
    std::weak_ptr<Reachability> weakSelf = weak_from_this();
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = ++generation_;
    }
    base::ObserverToken token = backend_->watch([loop, weakSelf, generation] {
        if (auto runLoop = loop.lock()) {
            runLoop->perform(
                [weakSelf, generation] {
                    if (auto self = weakSelf.lock()) self->changed(generation);
                },
                base::kDefaultRunLoopMode);
        }
    });
    if (!token) return false;
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
    watch_ = std::move(token);
    return true;
}

void Reachability::stopNotifier() {
    base::ObserverToken token;
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        callback_ = nullptr;
        token = std::move(watch_);
    }
    token.reset();
}

bool Reachability::isNotifying() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(watch_);
}

void Reachability::changed(std::uint64_t generation) {
    Callback callback;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_ || !callback_) return;
        callback = callback_;
    }
    callback(shared_from_this());
}

}  // namespace sys

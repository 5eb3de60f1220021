/*
 * Answers whether an IPv4 target can be reached by reading the machine's interfaces and routes,
 * without sending anything. NetworkSnapshot::current gathers both, and flagsIn decides from such a
 * snapshot alone, so the same snapshot and target give the same answer. Watching starts one poller
 * thread with the first watcher; it compares successive snapshots and calls the watchers when they
 * differ. The poller, the backend and the tokens meet in State, whose mutex guards the watchers,
 * the thread handle, the generation and the stop flag.
 */
#include "base/SequenceChecker.h"
#include "sys/LinuxReachabilityBackend.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace sys {
namespace {

constexpr std::uint32_t kLoopbackNet = 0x7f000000u, kLoopbackMask = 0xff000000u;
constexpr std::uint32_t kLinkLocalNet = 0xa9fe0000u, kLinkLocalMask = 0xffff0000u;

// inet_pton needs a terminated string, hence the copy, and accepts only the full four-part form;
// anything else, such as a host name, gives none.
std::optional<std::uint32_t> parseDotted(std::string_view text) {
    in_addr a{};
    if (::inet_pton(AF_INET, std::string(text).c_str(), &a) != 1) return std::nullopt;
    return ntohl(a.s_addr);
}

std::uint32_t parseHexWord(const std::string& field, bool& ok) {
    char* end = nullptr;
    unsigned long v = std::strtoul(field.c_str(), &end, 16);
    ok = end && *end == '\0' && !field.empty();
    // The table prints each address as the 32-bit word holding its network-order bytes.
    return ntohl(static_cast<std::uint32_t>(v));
}

}  // namespace

std::string ReachabilityTarget::key() const {
    if (kind == Kind::HostName) return hostName;
    in_addr a{};
    a.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

std::vector<NetworkSnapshot::Route> NetworkSnapshot::parseRoutes(std::string_view table) {
    std::vector<Route> routes;
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
        // The mask is the eighth column, so the unused ones before it are read just to get there;
        // a shorter line is skipped.
        if (!(fields >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        bool ok1, ok2, ok3;
        Route r;
        r.interfaceName = iface;
        r.destination = parseHexWord(dest, ok1);
        r.mask = parseHexWord(mask, ok2);
        char* end = nullptr;
        unsigned long f = std::strtoul(flags.c_str(), &end, 16);
        ok3 = end && *end == '\0';
        if (!ok1 || !ok2 || !ok3) continue;
        r.up = (f & 0x1) != 0;          // RTF_UP
        r.viaGateway = (f & 0x2) != 0;  // RTF_GATEWAY
        routes.push_back(r);
    }
    return routes;
}

NetworkSnapshot NetworkSnapshot::current() {
    NetworkSnapshot s;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            if (!a->ifa_name) continue;
            // getifaddrs gives one entry per address, so an interface can turn up several times;
            // entries are merged by name, and the up and loopback flags come from the first.
            auto it = std::find_if(s.interfaces.begin(), s.interfaces.end(),
                                   [&](const Interface& i) { return i.name == a->ifa_name; });
            if (it == s.interfaces.end()) {
                Interface i;
                i.name = a->ifa_name;
                i.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
                i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
                s.interfaces.push_back(i);
                it = s.interfaces.end() - 1;
            }
            // ifa_addr may be null for an interface without an address; such an interface stays
            // listed with no addresses.
            if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET)
                it->addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr));
        }
        ::freeifaddrs(list);
    }
    std::ifstream in("/proc/net/route");
    if (in) {
        // Tells an empty table from one that could not be opened: flagsIn answers 0 (not
        // reachable) for the first and none (unknown) for the second.
        s.routesReadable = true;
        s.routes = parseRoutes(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    return s;
}

// The order of the tests matters: loopback, own addresses and link-local targets are settled
// before the routes are needed, so they get an answer even when the routing table is unreadable.
std::optional<std::uint32_t> LinuxReachabilityBackend::flagsIn(const NetworkSnapshot& s,
                                                               const ReachabilityTarget& target) {
    constexpr std::uint32_t kLocal = kReachabilityReachable | kReachabilityIsLocalAddress | kReachabilityIsDirect;
    std::uint32_t address = 0;
    if (target.kind == ReachabilityTarget::Kind::HostName) {
        if (target.hostName.empty()) return std::nullopt;
        if (target.hostName == "localhost") return kLocal;
        // From here on address 0 stands for the default route, whether it came from a name or from
        // 0.0.0.0.
        address = parseDotted(target.hostName).value_or(0);  // a name asks for the default route
    } else {
        address = target.address;
    }
    if ((address & kLoopbackMask) == kLoopbackNet) return kLocal;
    auto interfaceUp = [&](const std::string& name) {
        for (const auto& i : s.interfaces)
            if (i.name == name) return i.up;
        return false;
    };
    if (address != 0) {
        for (const auto& i : s.interfaces)
            if (i.up && std::find(i.addresses.begin(), i.addresses.end(), address) != i.addresses.end())
                return kLocal;
    }
    if ((address & kLinkLocalMask) == kLinkLocalNet) {
        for (const auto& i : s.interfaces)
            if (i.up && !i.loopback && !i.addresses.empty())
                return kReachabilityReachable | kReachabilityIsDirect;
    }
    if (!s.routesReadable) return std::nullopt;
    const NetworkSnapshot::Route* best = nullptr;
    for (const auto& r : s.routes) {
        if (!r.up || !interfaceUp(r.interfaceName)) continue;
        if (address == 0 ? r.mask != 0 : (address & r.mask) != r.destination) continue;
        if (address == 0 && r.destination != 0) continue;
        // The number of set mask bits is the prefix length, so a /24 route beats the default route
        // with its 0 bits. On a tie the earlier row stays.
        if (!best || __builtin_popcount(r.mask) > __builtin_popcount(best->mask)) best = &r;
    }
    if (!best) return 0u;
    return best->viaGateway ? kReachabilityReachable : kReachabilityReachable | kReachabilityIsDirect;
}

// Held by the backend and by the running poller, but only weakly by the tokens, so a token may
// outlive the backend and then does nothing.
struct LinuxReachabilityBackend::State {
    double interval;
    base::Mutex mutex;
    std::condition_variable_any wake;
    std::map<std::uint64_t, std::function<void()>> watchers;
    std::uint64_t nextId = 1;
    std::thread poller;
    std::uint64_t generation = 0;  // moves on when the last watcher goes; an older poller then ends
    bool stopping = false;

    // Runs on the poller thread until the backend stops or the generation moves past mine. The
    // mutex is released while a snapshot is read and while watchers are called, so neither holds
    // up watch or a token's release.
    void poll(std::uint64_t mine) {
        NetworkSnapshot last = NetworkSnapshot::current();
        std::unique_lock lock(mutex);
        while (!stopping && generation == mine) {
            // Waking early does no harm: the snapshots are just compared sooner.
            wake.wait_for(lock, std::chrono::duration<double>(interval));
            if (stopping || generation != mine) break;
            lock.unlock();
            NetworkSnapshot now = NetworkSnapshot::current();
            lock.lock();
            if (now == last) continue;
            last = std::move(now);
            // Copied because a callback may add or remove watchers, which would change the map
            // during the loop. A watcher removed after the copy may still be called in this round.
            std::vector<std::function<void()>> calls;
            for (const auto& [id, fn] : watchers) calls.push_back(fn);
            lock.unlock();
            for (auto& call : calls) call();
            lock.lock();
        }
    }
};

LinuxReachabilityBackend::LinuxReachabilityBackend(double pollIntervalSeconds) : state_(std::make_shared<State>()) {
    state_->interval = pollIntervalSeconds;
}

LinuxReachabilityBackend::~LinuxReachabilityBackend() {
    std::thread poller;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        // Taken out under the lock so that either this or a token's release joins the thread, not
        // both. The join comes after unlocking, since the poller needs the mutex to see the stop
        // flag.
        poller = std::move(state_->poller);
    }
    state_->wake.notify_all();
    if (poller.joinable()) poller.join();
}

std::shared_ptr<LinuxReachabilityBackend> LinuxReachabilityBackend::shared() {
    static auto backend = std::make_shared<LinuxReachabilityBackend>();
    return backend;
}

std::optional<std::uint32_t> LinuxReachabilityBackend::flags(const ReachabilityTarget& target) {
    return flagsIn(NetworkSnapshot::current(), target);
}

base::ObserverToken LinuxReachabilityBackend::watch(std::function<void()> changed) {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) return {};
    const std::uint64_t id = state_->nextId++;
    state_->watchers[id] = std::move(changed);
    // The handle is moved out when the last watcher goes, so a joinable one means a poller of the
    // current generation is running.
    if (!state_->poller.joinable()) {
        state_->poller = std::thread([state = state_, generation = state_->generation] { state->poll(generation); });
    }
    std::weak_ptr<State> weak = state_;
    return base::ObserverToken([weak, id] {
        auto state = weak.lock();
        if (!state) return;
        std::thread poller;
        {
            std::lock_guard lock(state->mutex);
            state->watchers.erase(id);
            if (state->watchers.empty()) {
                // If a new watcher arrives before the old poller ends, it starts one with
                // generation 1 while the old one still holds 0; the mismatch ends the old one.
                ++state->generation;
                poller = std::move(state->poller);
            }
        }
        state->wake.notify_all();
        // The last watcher gone: the poller ends at once. Joined unless this runs on the poller itself.
        if (poller.joinable()) {
            // A thread cannot join itself. Once detached it still owns State through its captured
            // pointer and leaves its loop at the next check.
            if (poller.get_id() == std::this_thread::get_id()) poller.detach();
            else poller.join();
        }
    });
}

}  // namespace sys

#include "base/SequenceChecker.h"
#include "sys/SystemInfo.h"

#include <arpa/inet.h>
#include <cxxabi.h>
#include <execinfo.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace sys {
namespace {

base::Mutex gMutex;

std::shared_ptr<SystemInfo::Provider>& providerSlot() {
    static std::shared_ptr<SystemInfo::Provider> provider = std::make_shared<SystemInfo::Provider>();
    return provider;
}

std::map<std::string, std::string>& aliasSlot() {
    static std::map<std::string, std::string> aliases;
    return aliases;
}

std::string trim(std::string s) {
    const char* space = " \t\r\n";
    s.erase(0, s.find_first_not_of(space));
    auto end = s.find_last_not_of(space);
    s.erase(end == std::string::npos ? 0 : end + 1);
    return s;
}

// A value of an os-release style file: quotes removed, backslash escapes resolved.
std::string unquote(std::string value) {
    value = trim(std::move(value));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        const char quote = value.front();
        std::string out;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            if (quote == '"' && value[i] == '\\' && i + 2 < value.size()) ++i;
            out.push_back(value[i]);
        }
        return out;
    }
    return value;
}

struct passwd* userEntry() { return ::getpwuid(::geteuid()); }

std::string demangleFrame(const char* symbol) {
    // "module(function+0x1f) [0x…]"
    std::string text(symbol);
    auto open = text.find('(');
    auto plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status == 0 && demangled) {
        text.replace(open + 1, plus - open - 1, demangled);
    }
    std::free(demangled);
    return text;
}

}  // namespace

SystemInfo::Provider::Provider(std::string root) : root_(std::move(root)) {}

std::optional<std::string> SystemInfo::Provider::readText(std::string_view path) const {
    std::ifstream in(root_ + std::string(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> SystemInfo::Provider::readKeyValues(std::string_view path) const {
    std::map<std::string, std::string> values;
    auto text = readText(path);
    if (!text) return values;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        values[trim(line.substr(0, eq))] = unquote(line.substr(eq + 1));
    }
    return values;
}

std::string SystemInfo::Provider::userName() {
    if (auto* pw = userEntry(); pw && pw->pw_name) return pw->pw_name;
    if (const char* user = std::getenv("USER")) return user;
    return std::to_string(::geteuid());
}

std::optional<std::string> SystemInfo::Provider::fullUserName() {
    auto* pw = userEntry();
    if (!pw || !pw->pw_gecos) return std::nullopt;
    std::string gecos = pw->pw_gecos;
    gecos = trim(gecos.substr(0, gecos.find(',')));
    if (gecos.empty()) return std::nullopt;
    return gecos;
}

std::string SystemInfo::Provider::computerName() {
    auto info = readKeyValues("/etc/machine-info");
    if (auto it = info.find("PRETTY_HOSTNAME"); it != info.end() && !it->second.empty()) return it->second;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
    return "localhost";
}

std::optional<std::string> SystemInfo::Provider::hardwareModel() {
    for (const char* path : {"/sys/devices/virtual/dmi/id/product_name", "/proc/device-tree/model"}) {
        if (auto text = readText(path)) {
            std::string model = *text;
            model.erase(std::find(model.begin(), model.end(), '\0'), model.end());
            model = trim(model);
            if (!model.empty()) return model;
        }
    }
    return std::nullopt;
}

std::string SystemInfo::Provider::osName() {
    auto release = readKeyValues("/etc/os-release");
    if (auto it = release.find("NAME"); it != release.end() && !it->second.empty()) return it->second;
    utsname u{};
    return ::uname(&u) == 0 ? u.sysname : "Linux";
}

std::string SystemInfo::Provider::osVersion() {
    auto release = readKeyValues("/etc/os-release");
    if (auto it = release.find("VERSION_ID"); it != release.end() && !it->second.empty()) return it->second;
    utsname u{};
    return ::uname(&u) == 0 ? u.release : "";
}

double SystemInfo::Provider::uptime() {
    timespec ts{};
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

unsigned SystemInfo::Provider::processorCount() {
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1u;
}

std::vector<SystemInfo::NetworkInterface> SystemInfo::Provider::networkInterfaces() {
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& i) { return i.name == a->ifa_name; });
        if (it == out.end()) {
            out.push_back({a->ifa_name, {}, (a->ifa_flags & IFF_UP) != 0, (a->ifa_flags & IFF_LOOPBACK) != 0});
            it = out.end() - 1;
        }
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET) {
            char text[INET_ADDRSTRLEN] = {};
            auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) it->ipv4Addresses.push_back(text);
        }
    }
    ::freeifaddrs(list);
    return out;
}

bool SystemInfo::Provider::isDebuggerAttached() {
    auto status = readText("/proc/self/status");
    if (!status) return false;
    std::istringstream lines(*status);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("TracerPid:", 0) == 0) return std::atol(line.c_str() + 10) != 0;
    }
    return false;
}

std::shared_ptr<SystemInfo::Provider> SystemInfo::provider() {
    std::lock_guard lock(gMutex);
    return providerSlot();
}

void SystemInfo::setProvider(std::shared_ptr<Provider> provider) {
    std::lock_guard lock(gMutex);
    providerSlot() = provider ? std::move(provider) : std::make_shared<Provider>();
}

void SystemInfo::setInterfaceAliases(std::map<std::string, std::string> aliases) {
    std::lock_guard lock(gMutex);
    aliasSlot() = std::move(aliases);
}

std::string SystemInfo::userName() { return provider()->userName(); }
std::optional<std::string> SystemInfo::fullUserName() { return provider()->fullUserName(); }
std::string SystemInfo::computerName() { return provider()->computerName(); }
std::optional<std::string> SystemInfo::hardwareModel() { return provider()->hardwareModel(); }
std::string SystemInfo::osName() { return provider()->osName(); }
std::string SystemInfo::osVersion() { return provider()->osVersion(); }
double SystemInfo::uptime() { return provider()->uptime(); }
unsigned SystemInfo::processorCount() { return provider()->processorCount(); }
bool SystemInfo::isDebuggerAttached() { return provider()->isDebuggerAttached(); }

std::vector<SystemInfo::NetworkInterface> SystemInfo::networkInterfaces() {
    auto interfaces = provider()->networkInterfaces();
    std::map<std::string, std::string> aliases;
    {
        std::lock_guard lock(gMutex);
        aliases = aliasSlot();
    }
    for (auto& i : interfaces) {
        if (auto it = aliases.find(i.name); it != aliases.end()) i.name = it->second;
    }
    return interfaces;
}

std::optional<std::string> SystemInfo::ipv4Address(std::string_view interfaceName) {
    std::optional<std::string> found;
    for (const auto& i : networkInterfaces()) {
        if (i.name == interfaceName && !i.ipv4Addresses.empty()) found = i.ipv4Addresses.back();
    }
    return found;
}

std::vector<std::string> SystemInfo::callStack(std::size_t maxFrames) {
    constexpr std::size_t kSpare = 4;  // this function's frame and any of an instrumentation layer
    std::vector<void*> frames(maxFrames + kSpare);
    const int count = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    // The caller's frame is the one that returns to where this function was called from.
    void* caller = __builtin_return_address(0);
    int first = 1;
    for (int i = 0; i < count && i < static_cast<int>(kSpare); ++i) {
        if (frames[static_cast<std::size_t>(i)] == caller) {
            first = i;
            break;
        }
    }
    std::vector<std::string> out;
    if (count <= first || maxFrames == 0) return out;
    char** symbols = ::backtrace_symbols(frames.data(), count);
    for (int i = first; i < count && out.size() < maxFrames; ++i) {
        if (symbols) {
            out.push_back(demangleFrame(symbols[i]));
        } else {
            std::ostringstream address;
            address << frames[static_cast<std::size_t>(i)];
            out.push_back(address.str());
        }
    }
    std::free(symbols);
    return out;
}

}  // namespace sys

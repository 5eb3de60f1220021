#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// Facts about the machine, the user and the process. Real Linux answers by default; tests install a
// provider that answers what they need. Any thread.
class SystemInfo {
public:
    struct NetworkInterface {
        std::string name;
        std::vector<std::string> ipv4Addresses;  // dotted text, in the order the system lists them
        bool up = false;
        bool loopback = false;

        bool operator==(const NetworkInterface&) const = default;
    };

    // Where the facts come from. The base class reads the real system; files are read below `root`
    // ("" for the real root), so that a test can point it at a folder of fixtures.
    class Provider {
    public:
        explicit Provider(std::string root = {});
        virtual ~Provider() = default;
        // Login name of the effective user.
        virtual std::string userName();
        // The first field of the user's full-name entry; none when empty.
        virtual std::optional<std::string> fullUserName();
        // PRETTY_HOSTNAME of /etc/machine-info, else the host name.
        virtual std::string computerName();
        // The board's product name (/sys/devices/virtual/dmi/id/product_name) or the device-tree model;
        // none when the system gives neither.
        virtual std::optional<std::string> hardwareModel();
        // NAME and VERSION_ID of /etc/os-release, else the kernel's name and release.
        virtual std::string osName();
        virtual std::string osVersion();
        // Seconds since boot.
        virtual double uptime();
        virtual unsigned processorCount();
        virtual std::vector<NetworkInterface> networkInterfaces();
        // TracerPid of /proc/self/status is not 0.
        virtual bool isDebuggerAttached();

    protected:
        std::optional<std::string> readText(std::string_view path) const;
        std::map<std::string, std::string> readKeyValues(std::string_view path) const;

    private:
        std::string root_;
    };

    static std::string userName();
    static std::optional<std::string> fullUserName();
    static std::string computerName();
    static std::optional<std::string> hardwareModel();
    static std::string osName();
    static std::string osVersion();
    static double uptime();
    static unsigned processorCount();
    // The interfaces, each renamed by the alias table when it has an entry.
    static std::vector<NetworkInterface> networkInterfaces();
    // The last IPv4 address listed for the interface (after aliasing); none when it has none.
    static std::optional<std::string> ipv4Address(std::string_view interfaceName);
    static bool isDebuggerAttached();
    // The calling thread's stack, innermost frame first, this function's own frame left out: up to
    // maxFrames texts "<module>(<function>+<offset>) [<address>]" with demangled C++ names.
    static std::vector<std::string> callStack(std::size_t maxFrames);

    // Installs the provider (nullptr: the real system again).
    static void setProvider(std::shared_ptr<Provider> provider);
    static std::shared_ptr<Provider> provider();
    // Names under which system interfaces are reported ({"eth0", "en0"} reports eth0 as en0).
    static void setInterfaceAliases(std::map<std::string, std::string> aliases);
};

}  // namespace sys

#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/SequenceChecker.h"

namespace base {

// Facts about the running process and the system it runs on.
class ProcessInfo {
public:
    static ProcessInfo& shared();

    // The command line (from /proc/self/cmdline) unless set.
    std::vector<std::string> arguments() const;
    void setArguments(std::optional<std::vector<std::string>> arguments);

    // The live environment.
    std::map<std::string, std::string> environment() const;
    int processIdentifier() const;
    // The program's file name.
    std::string processName() const;

    // "<PRETTY_NAME of /etc/os-release>; Linux <kernel release>", unless set for a test.
    std::string operatingSystemVersionString() const;
    void setOperatingSystemVersionForTesting(std::optional<std::string> text);

    // The version text for the given /etc/os-release content and kernel release.
    static std::string operatingSystemVersionString(std::string_view osRelease, std::string_view kernelRelease);

private:
    ProcessInfo() = default;

    mutable base::Mutex lock_;
    std::optional<std::vector<std::string>> arguments_;
    std::optional<std::string> osVersion_;
};

}  // namespace base

#include "DebugUtility.h"

#include <fstream>
#include <string>

bool DebugUtility::isDebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    constexpr std::string_view kTracer = "TracerPid:";
    while (std::getline(status, line)) {
        if (line.compare(0, kTracer.size(), kTracer) != 0) continue;
        const std::size_t digit = line.find_first_not_of(" \t", kTracer.size());
        return digit != std::string::npos && line[digit] != '0';
    }
    return false;
}

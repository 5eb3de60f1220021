#include "net/TrustSettings.h"

#include <cstdlib>
#include <mutex>

namespace net {
namespace {
std::mutex gMutex;
std::optional<std::string> gExtraCAFile;
}  // namespace

void TrustSettings::setExtraCAFile(std::optional<std::string> path) {
    std::lock_guard lock(gMutex);
    gExtraCAFile = std::move(path);
}

std::optional<std::string> TrustSettings::extraCAFile() {
    std::lock_guard lock(gMutex);
    if (gExtraCAFile) return gExtraCAFile;
    if (const char* env = std::getenv("ZK_EXTRA_CA_FILE"); env && *env) return std::string(env);
    return std::nullopt;
}

}  // namespace net

/*
 * Holds an optional path to an extra CA file and, beside it, a shared copy that is set only if the
 * path was readable when it was given.
 */
#include "net/TrustSettings.h"

#include <unistd.h>

#include <cstdlib>

namespace net {

TrustSettings::TrustSettings() {
    if (const char* env = std::getenv("ZK_EXTRA_CA_FILE"); env && *env) setExtraCAFile(std::string(env));
}

TrustSettings& TrustSettings::shared() {
    static TrustSettings* settings = new TrustSettings;
    return *settings;
}

void TrustSettings::setExtraCAFile(std::optional<std::string> path) {
    // The file is probed before the lock is taken, so readers do not wait on the disk.
    std::shared_ptr<const std::string> readable;
    if (path && ::access(path->c_str(), R_OK) == 0) readable = std::make_shared<const std::string>(*path);
    std::lock_guard lock(mutex_);
    file_ = std::move(path);
    readable_ = std::move(readable);
}

std::optional<std::string> TrustSettings::extraCAFile() const {
    std::lock_guard lock(mutex_);
    return file_;
}

std::shared_ptr<const std::string> TrustSettings::readableExtraCAFile() const {
    std::lock_guard lock(mutex_);
    return readable_;
}

}  // namespace net

#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/SequenceChecker.h"

namespace net {

// TLS trust of a loading context: peer and host verification are always on; an extra CA file (PEM) may
// be trusted beside the system's store. The setting wins; without one the environment variable
// ZK_EXTRA_CA_FILE, read when the settings are made, names the file. Thread-safe.
class TrustSettings {
public:
    TrustSettings();
    // The shared loading context's trust.
    static TrustSettings& shared();

    void setExtraCAFile(std::optional<std::string> path);
    std::optional<std::string> extraCAFile() const;
    // The file loads use: the extra CA file when it could be read at the time it was named (a file that
    // is not there adds nothing). Checked once per change, not per load.
    std::shared_ptr<const std::string> readableExtraCAFile() const;

private:
    mutable base::Mutex mutex_;
    std::optional<std::string> file_;
    std::shared_ptr<const std::string> readable_;
};

}  // namespace net

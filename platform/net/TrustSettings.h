#pragma once

#include <optional>
#include <string>

namespace net {

// TLS trust: peer and host verification are always on; an extra CA file (PEM) may be trusted beside the
// system's store. The setting wins; without it the environment variable ZK_EXTRA_CA_FILE names the file.
class TrustSettings {
public:
    static void setExtraCAFile(std::optional<std::string> path);
    static std::optional<std::string> extraCAFile();
};

}  // namespace net

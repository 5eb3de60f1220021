/*
 * Builds a text key such as "example.com:443/https/Staff/1" for HTTPBasic, with "/proxy" added for
 * a proxy.
 */
#include "net/ProtectionSpace.h"

namespace net {

std::string ProtectionSpace::key() const {
    return host_ + ":" + std::to_string(port_) + "/" + protocol_ + "/" + realm_.value_or("") + "/" +
           std::to_string(static_cast<int>(method_)) + (isProxy_ ? "/proxy" : "");
}

}  // namespace net

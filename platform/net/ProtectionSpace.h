/*
 * Describes the reach of a credential as a plain value: the constructor takes every field and
 * const accessors read them back. Two spaces can be compared directly or through the text that
 * key() makes.
 */
#pragma once

#include <optional>
#include <string>

namespace net {

// Where a credential applies: host, port, protocol, realm and authentication method.
class ProtectionSpace {
public:
    // key() writes the numeric value, so reordering these or inserting one before the end changes
    // existing keys.
    enum class AuthenticationMethod { Default, HTTPBasic, HTTPDigest, ServerTrust, ClientCertificate };

    ProtectionSpace(std::string host, int port, std::string protocol, std::optional<std::string> realm,
                    AuthenticationMethod method, bool isProxy = false)
        : host_(std::move(host)), port_(port), protocol_(std::move(protocol)), realm_(std::move(realm)),
          method_(method), isProxy_(isProxy) {}

    const std::string& host() const { return host_; }
    int port() const { return port_; }
    const std::string& protocol() const { return protocol_; }
    const std::optional<std::string>& realm() const { return realm_; }
    AuthenticationMethod authenticationMethod() const { return method_; }
    bool isProxy() const { return isProxy_; }
    bool receivesCredentialSecurely() const { return protocol_ == "https"; }

    bool operator==(const ProtectionSpace&) const = default;
    // "host:port/protocol/realm/method", a stable key for credential tables.
    std::string key() const;

private:
    std::string host_;
    int port_;
    std::string protocol_;
    std::optional<std::string> realm_;
    AuthenticationMethod method_;
    // Counts in both equality and key(), so a proxy and a server at the same host and port stay
    // apart.
    bool isProxy_;
};

}  // namespace net

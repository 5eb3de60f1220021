#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class OAuthRealmInfo;
class ZKPSignOnManagerProtocol;

namespace base {
class Operation;
}

// The sign-in state that every subsystem reads: current realm and user, login status and expiry,
// reachability, the sign-on manager and the running background database operation.
class ZKPAppContextProtocol {
public:
    virtual ~ZKPAppContextProtocol() = default;

    virtual bool hasCurrentLoginExpired() const = 0;
    virtual void resetCurrentLoginExpiration() = 0;
    virtual std::int64_t getNumLogins() const = 0;
    virtual void setNumLogins(std::int64_t count) = 0;
    virtual std::shared_ptr<OAuthRealmInfo> currentRealm() const = 0;
    virtual void setCurrentRealm(std::shared_ptr<OAuthRealmInfo> realm) = 0;
    virtual std::optional<std::string> currentUserName() const = 0;
    virtual void setCurrentUserName(std::optional<std::string> name) = 0;
    virtual std::optional<std::string> currentAuthId() const = 0;
    virtual void setCurrentAuthId(std::optional<std::string> authId) = 0;
    virtual bool isInternetReachable() const = 0;
    virtual bool isInternetReachableOnWiFi() const = 0;
    virtual bool isRunningDemo() const = 0;
    virtual void setIsRunningDemo(bool running) = 0;
    virtual std::int64_t loginStatus() const = 0;
    virtual void setLoginStatus(std::int64_t status) = 0;
    virtual std::int64_t currentLoginExpirationTime() const = 0;
    virtual void setCurrentLoginExpirationTime(std::int64_t time) = 0;
    virtual std::shared_ptr<ZKPSignOnManagerProtocol> signOnManager() const = 0;
    virtual void setSignOnManager(const std::shared_ptr<ZKPSignOnManagerProtocol>& manager) = 0;
    virtual std::shared_ptr<base::Operation> currentBackgroundDBOperation() const = 0;
    virtual void setCurrentBackgroundDBOperation(const std::shared_ptr<base::Operation>& operation) = 0;
};

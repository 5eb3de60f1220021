#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"

class OAuthRealmInfo;

// A company controller's view of the application context. Every realm, user and status value is the
// shared ZKPAppContext's, so all such contexts report the same current company and folder. Any thread.
class ZKPUserCompanyContext : public base::Object {
public:
    std::string className() const override { return "ZKPUserCompanyContext"; }
    std::string description() const override;

    explicit ZKPUserCompanyContext(const std::shared_ptr<base::Object>& controller = nullptr);

    // The owning company controller (weak); cleared when its company closes.
    std::shared_ptr<base::Object> controller() const;
    void setController(const std::shared_ptr<base::Object>& controller);

    std::shared_ptr<OAuthRealmInfo> currentRealm() const;
    void setCurrentRealm(std::shared_ptr<OAuthRealmInfo> realm);
    std::optional<std::string> currentUserName() const;
    void setCurrentUserName(std::optional<std::string> name);
    std::optional<std::string> currentAuthId() const;
    void setCurrentAuthId(std::optional<std::string> authId);
    bool isRunningDemo() const;
    void setIsRunningDemo(bool running);
    std::int64_t loginStatus() const;
    void setLoginStatus(std::int64_t status);
    std::int64_t currentLoginExpirationTime() const;
    void setCurrentLoginExpirationTime(std::int64_t time);
    bool isDataInConflict() const;
    void setIsDataInConflict(bool conflict);

    // "<auth id>/<realm id>".
    static std::string stringIdForAuthId(const std::optional<std::string>& authId,
                                         const std::optional<std::string>& realmId);
    std::string stringId() const;
    std::string realmOfferingHash() const;
    // The company folder, made with its parents; none before sign-in or when it cannot be made.
    std::optional<std::string> supportDirectory() const;
    std::optional<std::string> userCompanyDataPath() const;
    // Sets (or, for a null value, removes) the key in the company's "appData.plist".
    [[nodiscard]] std::expected<void, base::Error> writeUserCompanyData(const base::Value& value,
                                                                        std::string_view key) const;
    // Null when the file or the key is missing.
    base::Value readUserCompanyData(std::string_view key) const;

private:
    mutable base::Mutex mutex_;  // controller_
    std::weak_ptr<base::Object> controller_;
};

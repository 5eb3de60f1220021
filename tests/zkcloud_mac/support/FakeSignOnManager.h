#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"

namespace zktest {

// The sign-on manager of a test. Its operations are gmock methods: a test that checks them sets what they
// do (ON_CALL) or expects them (EXPECT_CALL); make it as testing::NiceMock<FakeSignOnManager> so that the
// others pass silently. Its questions answer the fields below.
class FakeSignOnManager : public ZKNSingleSignOnManagerInterface {
public:
    MOCK_METHOD(void, setupLoginWithDelegate, (const std::shared_ptr<ZKPSignOnDelegate>& delegate), (override));
    MOCK_METHOD(void, login, (const std::shared_ptr<ZKPSignOnDelegate>& delegate), (override));
    MOCK_METHOD(void, loginAfterClearingToken, (const std::shared_ptr<ZKPSignOnDelegate>& delegate), (override));
    MOCK_METHOD(void, relogin, (const std::shared_ptr<ZKPSignOnDelegate>& delegate), (override));
    MOCK_METHOD(void, reloginWithPinFailure, (const std::shared_ptr<ZKPSignOnDelegate>& delegate), (override));
    MOCK_METHOD(void, logout, (), (override));
    MOCK_METHOD(void, activateLoginWindow, (), (override));
    MOCK_METHOD(void, signin,
                (const std::shared_ptr<ZKPSignOnDelegate>& delegate, const std::string& userId,
                 const std::string& password),
                (override));
    MOCK_METHOD(void, refreshRealms, (), (override));
    MOCK_METHOD(void, switchRealm, (const std::shared_ptr<OAuthRealmInfo>& realm), (override));
    MOCK_METHOD(void, cleanup, (), (override));
    MOCK_METHOD(void, startZKTSwitchRealm, (const std::string& realmId), (override));
    MOCK_METHOD(std::shared_ptr<OAuthManager>, oAuthManager, (), (const, override));

    void setUserCompanyContext(const std::shared_ptr<ZKPUserCompanyContext>& c) override { context = c; }
    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext() const override { return context; }
    bool loginInProgress() const override { return signingIn; }
    bool inRelogin() const override { return relogging; }

    std::shared_ptr<ZKPUserCompanyContext> context;
    // The sign-in window is up.
    bool signingIn = false;
    bool relogging = false;
};

using NiceSignOnManager = testing::NiceMock<FakeSignOnManager>;

}  // namespace zktest

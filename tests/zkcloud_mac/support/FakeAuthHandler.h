#pragma once

#include <gmock/gmock.h>

#include "uiNavigation/ZKWAuthHandlerInterface.h"

namespace zktest {

// The web session's hydration of a test: answers `hydrated`, counts the rehydrations it is asked for and
// answers them `rehydrateAnswer`; signOut is a gmock method (make it as testing::NiceMock<FakeAuthHandler>
// unless a test expects it).
class FakeAuthHandler : public ZKWAuthHandlerInterface {
public:
    bool isSessionHydrated() const override { return hydrated; }
    bool rehydrate() override {
        ++rehydrations;
        return rehydrateAnswer;
    }
    MOCK_METHOD(void, signOut, (), (override));

    bool hydrated = false;
    bool rehydrateAnswer = true;
    int rehydrations = 0;
};

using NiceAuthHandler = testing::NiceMock<FakeAuthHandler>;

}  // namespace zktest

#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "uiNavigation/ZKNPreferencesWindowControllerInterface.h"

namespace zktest {

// The preferences window of a test: records each opening ("general", "favorites") and counts as loaded
// once opened or when `loaded` is set; `close` is a gmock method (make it as
// testing::NiceMock<FakePreferencesWindow> unless a test expects it).
class FakePreferencesWindow : public ZKNPreferencesWindowControllerInterface {
public:
    void openPreferencesWindow() override { opened.push_back("general"); }
    void openFavoritesPreferences() override { opened.push_back("favorites"); }
    bool isWindowLoaded() const override { return loaded || !opened.empty(); }
    MOCK_METHOD(void, close, (), (override));

    std::vector<std::string> opened;
    bool loaded = false;
};

using NicePreferencesWindow = testing::NiceMock<FakePreferencesWindow>;

}  // namespace zktest

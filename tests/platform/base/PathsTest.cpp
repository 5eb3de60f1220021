#include "base/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TestHome.h"

using base::Paths;

TEST(PathsTest, FoldersFollowHomeAndXdg) {
    const std::string& home = zktest::testHome();
    EXPECT_EQ(Paths::home(), home);
    EXPECT_EQ(Paths::applicationSupport(), home + "/.local/share");
    EXPECT_EQ(Paths::caches(), home + "/.cache");
    EXPECT_EQ(Paths::documents(), home + "/Documents");
    EXPECT_EQ(Paths::downloads(), home + "/Downloads");
    EXPECT_EQ(Paths::temporary(), home + "/tmp");

    setenv("XDG_DATA_HOME", "/data/x", 1);
    setenv("XDG_CACHE_HOME", "/cache/y", 1);
    EXPECT_EQ(Paths::applicationSupport(), "/data/x");
    EXPECT_EQ(Paths::caches(), "/cache/y");
    // Relative XDG values are ignored.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(Paths::applicationSupport(), home + "/.local/share");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");

    setenv("HOME", "/elsewhere", 1);
    EXPECT_EQ(Paths::documents(), "/elsewhere/Documents");
    setenv("HOME", home.c_str(), 1);
}

TEST(PathsTest, GroupContainerIsOneNamedFolderInApplicationSupport) {
    const std::string support = zktest::testHome() + "/.local/share";
    EXPECT_EQ(Paths::groupContainer("com.example.group"), support + "/Group Containers/com.example.group");
    EXPECT_EQ(Paths::sharedGroupContainer(), support + "/Group Containers/" + std::string(base::kSharedApplicationGroupIdentifier));
    for (std::string_view bad : std::initializer_list<std::string_view>{"", ".", "..", "../x", "a/b", "/abs", std::string_view("a\0b", 3)})
        EXPECT_EQ(Paths::groupContainer(bad), std::nullopt) << bad;
}

#include "sys/LoginItems.h"

#include <gtest/gtest.h>

#include "base/Files.h"
#include "support/TestHome.h"

namespace {

using namespace sys;

TEST(LoginItemsTest, AutostartEntryIsWrittenAndRemoved) {
    LoginItems::Item item{"com.example.zelkara.launcher", "ZKW Launcher", "/opt/Zelkara/ZKW Launcher", {"--from", "100%"}};
    EXPECT_FALSE(LoginItems::isEnabled(item.identifier));
    ASSERT_TRUE(LoginItems::setEnabled(item, true));
    std::string path = zktest::testHome() + "/.config/autostart/com.example.zelkara.launcher.desktop";
    EXPECT_EQ(LoginItems::entryPath(item.identifier), path);
    auto text = base::Files::readFile(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toString(),
              "[Desktop Entry]\nType=Application\nName=ZKW Launcher\nExec=\"/opt/Zelkara/ZKW Launcher\" --from 100%%\n"
              "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(LoginItems::isEnabled(item.identifier));
    ASSERT_TRUE(LoginItems::setEnabled(item, false));
    EXPECT_FALSE(base::Files::exists(path));
    EXPECT_FALSE(LoginItems::isEnabled(item.identifier));
    EXPECT_TRUE(LoginItems::setEnabled(item, false)) << "off twice is fine";
}

TEST(LoginItemsTest, QuotingAndRefusals) {
    LoginItems::Item item{"id", "", "/bin/x", {"a b", "$HOME", "q\"uote", "back\\slash", ""}};
    EXPECT_EQ(LoginItems::execLine(item), R"(/bin/x "a b" "\\$HOME" "q\\"uote" "back\\\\slash" "")");
    EXPECT_FALSE(LoginItems::setEnabled({"../../evil", "", "/bin/x", {}}, true));
    EXPECT_FALSE(LoginItems::setEnabled({"id", "", "relative", {}}, true));
    EXPECT_FALSE(LoginItems::setEnabled({"id", "Name\nExec=/bin/evil", "/bin/x", {}}, true));
}

}  // namespace

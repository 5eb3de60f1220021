#include "sys/SystemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestHome.h"

namespace {

using sys::SystemInfo;

class SystemInfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        SystemInfo::setProvider(nullptr);
        SystemInfo::setInterfaceAliases({});
    }
};

TEST_F(SystemInfoTest, RealAnswersAreSane) {
    EXPECT_FALSE(SystemInfo::userName().empty());
    EXPECT_FALSE(SystemInfo::computerName().empty());
    EXPECT_FALSE(SystemInfo::osName().empty());
    EXPECT_GE(SystemInfo::processorCount(), 1u);
    EXPECT_GT(SystemInfo::uptime(), 0);
    EXPECT_FALSE(SystemInfo::isDebuggerAttached() && std::getenv("ZK_RESOURCES_DIR"));  // ctest runs untraced
    bool loopback = false;
    for (const auto& i : SystemInfo::networkInterfaces()) {
        if (i.loopback && !i.ipv4Addresses.empty()) {
            loopback = true;
            EXPECT_EQ(i.ipv4Addresses.front(), "127.0.0.1");
            EXPECT_EQ(SystemInfo::ipv4Address(i.name), "127.0.0.1");
        }
    }
    EXPECT_TRUE(loopback);
}

void __attribute__((noinline)) innermostFrame(std::vector<std::string>& out) { out = SystemInfo::callStack(10); }

TEST_F(SystemInfoTest, CallStackStartsAtTheCaller) {
    std::vector<std::string> frames;
    innermostFrame(frames);
    ASSERT_FALSE(frames.empty());
    EXPECT_LE(frames.size(), 10u);
    EXPECT_EQ(frames.front().find("callStack"), std::string::npos);
    EXPECT_EQ(SystemInfo::callStack(2).size(), 2u);
    EXPECT_TRUE(SystemInfo::callStack(0).empty());
}

void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(SystemInfoTest, FilesAreReadBelowTheProvidersRoot) {
    const std::filesystem::path root = zktest::testHome() + "/root";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> files;
        std::string osName, osVersion, computer;
        std::optional<std::string> model;
        bool traced;
    };
    const Case cases[] = {
        {"quoted values",
         {{"/etc/os-release", "# comment\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n"},
          {"/etc/machine-info", "PRETTY_HOSTNAME='Ann\\'s Laptop'\n"},
          {"/sys/devices/virtual/dmi/id/product_name", "ThinkBox 7\n"},
          {"/proc/self/status", "Name:\ttest\nTracerPid:\t0\n"}},
         "Debian GNU/Linux", "12", "Ann\\'s Laptop", "ThinkBox 7", false},
        {"plain values, device-tree model, traced",
         {{"/etc/os-release", "NAME=Fedora Linux\nVERSION_ID=40\n"},
          {"/etc/machine-info", "PRETTY_HOSTNAME=\"Lab \\\"B\\\"\"\n"},
          {"/proc/device-tree/model", std::string("Board Pi 5\0", 11)},
          {"/proc/self/status", "TracerPid:\t4242\n"}},
         "Fedora Linux", "40", "Lab \"B\"", "Board Pi 5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root);
        for (const auto& [path, text] : c.files) write(root.string() + path, text);
        SystemInfo::Provider provider(root.string());
        EXPECT_EQ(provider.osName(), c.osName);
        EXPECT_EQ(provider.osVersion(), c.osVersion);
        EXPECT_EQ(provider.computerName(), c.computer);
        EXPECT_EQ(provider.hardwareModel(), c.model);
        EXPECT_EQ(provider.isDebuggerAttached(), c.traced);
    }
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    SystemInfo::Provider empty(root.string());
    EXPECT_EQ(empty.hardwareModel(), std::nullopt);
    EXPECT_FALSE(empty.osName().empty());  // the kernel's name
    EXPECT_FALSE(empty.isDebuggerAttached());
}

class FakeProvider : public SystemInfo::Provider {
public:
    std::optional<std::string> fullUserName() override { return std::nullopt; }
    std::string userName() override { return "pat"; }
    std::vector<SystemInfo::NetworkInterface> networkInterfaces() override {
        return {{"lo", {"127.0.0.1"}, true, true},
                {"eth0", {"10.0.0.5", "10.0.0.9"}, true, false},
                {"wwan0", {"100.64.1.2"}, true, false},
                {"wlan0", {}, true, false}};
    }
};

TEST_F(SystemInfoTest, ProviderAndInterfaceNamesAreInjectable) {
    SystemInfo::setProvider(std::make_shared<FakeProvider>());
    EXPECT_EQ(SystemInfo::userName(), "pat");
    EXPECT_EQ(SystemInfo::fullUserName(), std::nullopt);
    EXPECT_GE(SystemInfo::processorCount(), 1u);  // not overridden: the real answer

    SystemInfo::setInterfaceAliases({{"eth0", "en0"}, {"wwan0", "pdp_ip0"}});
    struct Case {
        const char* name;
        std::optional<std::string> address;
    };
    const Case cases[] = {{"en0", "10.0.0.9"},    // the last address listed wins
                          {"pdp_ip0", "100.64.1.2"},
                          {"eth0", std::nullopt},  // only the alias answers
                          {"wlan0", std::nullopt},
                          {"missing", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(SystemInfo::ipv4Address(c.name), c.address) << c.name;

    SystemInfo::setProvider(nullptr);
    EXPECT_NE(SystemInfo::userName(), "pat");
}

}  // namespace

/*
 * Checks the process facts that ProcessInfo reports and the overrides that tests may set on it.
 * The instance is shared by the whole process, so each override is cleared again with nullopt,
 * which brings the real value back.
 */
#include "base/ProcessInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

using base::ProcessInfo;

TEST(ProcessInfoTest, ArgumentsComeFromTheCommandLineUnlessSet) {
    auto& info = ProcessInfo::shared();
    auto real = info.arguments();
    ASSERT_FALSE(real.empty());
    // The first argument may carry a path in front of the program name, so only its end is
    // compared.
    EXPECT_TRUE(real[0].ends_with("zk_base_tests")) << real[0];
    info.setArguments(std::vector<std::string>{"Zelkara", "-cleanStart"});
    EXPECT_EQ(info.arguments(), (std::vector<std::string>{"Zelkara", "-cleanStart"}));
    info.setArguments(std::nullopt);
    EXPECT_EQ(info.arguments(), real);
}

TEST(ProcessInfoTest, ProcessFacts) {
    auto& info = ProcessInfo::shared();
    EXPECT_EQ(info.processIdentifier(), getpid());
    EXPECT_EQ(info.processName(), "zk_base_tests");
    setenv("ZK_PROCESS_INFO_TEST", "value", 1);
    // The variable was set after the process started, so this passes only if the environment is
    // read afresh.
    EXPECT_EQ(info.environment()["ZK_PROCESS_INFO_TEST"], "value");
    unsetenv("ZK_PROCESS_INFO_TEST");
    EXPECT_FALSE(info.environment().contains("ZK_PROCESS_INFO_TEST"));
}

TEST(ProcessInfoTest, OperatingSystemVersionText) {
    // PRETTY_NAME wins over NAME with VERSION_ID. Quotes, escapes and a trailing carriage return
    // are removed. Without a usable name only "Linux" and the kernel remain, and an empty kernel
    // leaves "Linux" alone.
    struct Case {
        const char* osRelease;
        const char* kernel;
        const char* text;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "6.1.0-18-amd64",
         "Debian GNU/Linux 12 (bookworm); Linux 6.1.0-18-amd64"},
        {"# comment\nNAME=Fedora\nVERSION_ID=39\n", "6.5.6", "Fedora 39; Linux 6.5.6"},
        {"NAME='Quoted \\\"One\\\"'\r\n", "5.0", "Quoted \"One\"; Linux 5.0"},
        {"", "6.0", "Linux 6.0"},
        {"garbage without equals", "", "Linux"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProcessInfo::operatingSystemVersionString(c.osRelease, c.kernel), c.text);

    auto& info = ProcessInfo::shared();
    // The real text differs between machines, so only the part common to all of them is checked.
    EXPECT_NE(info.operatingSystemVersionString().find("Linux"), std::string::npos);
    info.setOperatingSystemVersionForTesting("Test OS 1.2");
    EXPECT_EQ(info.operatingSystemVersionString(), "Test OS 1.2");
    info.setOperatingSystemVersionForTesting(std::nullopt);
    EXPECT_NE(info.operatingSystemVersionString(), "Test OS 1.2");
}

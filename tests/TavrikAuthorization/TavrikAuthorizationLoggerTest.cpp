/*
 * Checks the process-wide authorization logger: which levels pass its threshold, how a line is
 * labelled, what becomes of a line without a usable delegate, and how a method call is rendered as
 * text. A logged line has to pass the threshold, gets its label and a tab, and goes to the
 * delegate, where LogCapture records it for comparison. All the tests share one logger, so a level
 * or delegate left behind by one is seen by the next; the tests that set these without a
 * LogCapture put the level back to 0.
 */
#include "TavrikAuthorizationLogger.h"

#include <gtest/gtest.h>

#include "base/Format.h"
#include "LogCapture.h"

namespace {

using tavriktest::LogCapture;

TEST(TavrikAuthorizationLoggerTest, SharedLoggerStartsSilent) {
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    EXPECT_EQ(logger, TavrikAuthorizationLogger::sharedLogger());
    EXPECT_EQ(logger->logLevel(), 0);
    // The logger refers to its delegate weakly, so having none shows as an expired reference.
    EXPECT_TRUE(logger->delegate().expired());
}

TEST(TavrikAuthorizationLoggerTest, ThresholdAdmitsLevelsUpToIt) {
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    // A level passes when it does not exceed the threshold: 2 admits level 1 and rejects 3, while
    // 0 rejects both.
    const struct {
        std::int64_t threshold;
        bool error, info;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, true, true}, {4, true, true}};
    for (const auto& c : cases) {
        auto capture = LogCapture::install(c.threshold);
        EXPECT_EQ(logger->isLoggable(1), c.error) << c.threshold;
        EXPECT_EQ(logger->isLoggable(3), c.info) << c.threshold;
        logger->log("e", 1);
        logger->log("i", 3);
        // Built from the same flags as the isLoggable checks, so log and isLoggable have to agree
        // at each threshold.
        std::vector<std::string> expected;
        if (c.error) expected.push_back("ERROR\te");
        if (c.info) expected.push_back("INFO\ti");
        EXPECT_EQ(capture->messages(), expected) << c.threshold;
    }
}

TEST(TavrikAuthorizationLoggerTest, LevelTwoDeliversErrorLinesWithLabelAndTab) {
    auto capture = LogCapture::install(2);
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    logger->log("Keychain error", 1);
    logger->log("Sending request", 3);
    const auto lines = capture->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "ERROR\tKeychain error");
    EXPECT_EQ(lines[0].level, 1);
}

TEST(TavrikAuthorizationLoggerTest, Labels) {
    // Of these levels just 1, 3 and 5 have a name; 2 and 4 are usable as thresholds but are
    // labelled UNKNOWN, like 0 and -1.
    const struct {
        std::int64_t level;
        const char* label;
    } cases[] = {{1, "ERROR"}, {3, "INFO"}, {5, "SENSITIVE"}, {2, "UNKNOWN"}, {4, "UNKNOWN"}, {0, "UNKNOWN"},
                 {-1, "UNKNOWN"}};
    for (const auto& c : cases) EXPECT_EQ(TavrikAuthorizationLogger::labelForLevel(c.level), c.label);
    // A level without a name is still delivered: 4 passes threshold 4 and arrives as UNKNOWN.
    auto capture = LogCapture::install(4);
    TavrikAuthorizationLogger::sharedLogger()->log("x", 4);
    EXPECT_EQ(capture->messages(), std::vector<std::string>{"UNKNOWN\tx"});
}

TEST(TavrikAuthorizationLoggerTest, LinesWithoutALiveDelegateAreDropped) {
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    {
        auto capture = LogCapture::install(4);
        // The level stays at 4, so the missing line is due to the cleared delegate and not to the
        // threshold.
        logger->setDelegate({});
        logger->log("dropped", 1);
        EXPECT_TRUE(capture->lines().empty());
    }
    // A delegate that went away without clearing the reference is not called.
    auto gone = std::make_shared<LogCapture>();
    logger->setLogLevel(4);
    logger->setDelegate(gone);
    // Drops the sole strong reference. Nothing is asserted afterwards: the test passes if log gets
    // by without using the destroyed object.
    gone.reset();
    logger->log("dropped", 1);
    logger->setLogLevel(0);
}

TEST(TavrikAuthorizationLoggerTest, DelegateWithoutTheOperationDropsLines) {
    // Overrides nothing, so the logger meets the interface's own behaviour. Unlike an expired
    // delegate, this one is alive during the call.
    struct Silent : TavrikAuthorizationLoggerDelegate {};
    auto silent = std::make_shared<Silent>();
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    logger->setLogLevel(4);
    logger->setDelegate(silent);
    logger->log("nobody hears this", 1);
    logger->setDelegate({});
    logger->setLogLevel(0);
}

TEST(TavrikAuthorizationLoggerTest, EntryLines) {
    int place = 0;
    const std::string address = base::format("0x%lx", reinterpret_cast<std::uintptr_t>(&place));
    std::function<void()> completion = [] {};
    // Arguments fill the colons from left to right, each in single quotes. A plain bool prints as
    // YES or NO and a platformBool as 1 or 0; a null object and an empty callback both print as
    // (null).
    const struct {
        const char* label;
        std::string line;
        std::string expected;
    } cases[] = {
        {"texts",
         TavrikAuthorizationLogger::methodLine("-[TavrikSimpleSecureStore initWithKeychainServiceName:serviceAccount:]",
                                               {"A", "B"}),
         "-[TavrikSimpleSecureStore initWithKeychainServiceName: 'A' serviceAccount: 'B']"},
        {"no arguments", TavrikAuthorizationLogger::methodLine("-[TavrikAuthorizationClient signOut]", {}),
         "-[TavrikAuthorizationClient signOut]"},
        {"absent object", TavrikAuthorizationLogger::methodLine("+[C make:]", {nullptr}), "+[C make: '(null)']"},
        {"unsigned and bools",
         TavrikAuthorizationLogger::methodLine(
             "-[C a:b:c:d:]", {std::uint64_t{7}, std::uint32_t{3}, true,
                               TavrikAuthorizationLogger::Argument::platformBool(true)}),
         "-[C a: '7' b: '3' c: 'YES' d: '1']"},
        {"false", TavrikAuthorizationLogger::methodLine("-[C a:b:]", {false,
                                                                      TavrikAuthorizationLogger::Argument::platformBool(false)}),
         "-[C a: 'NO' b: '0']"},
        {"address", TavrikAuthorizationLogger::methodLine("-[C error:]", {TavrikAuthorizationLogger::Argument::address(&place)}),
         "-[C error: '" + address + "']"},
        {"value", TavrikAuthorizationLogger::methodLine("-[C v:]", {base::Value(std::int64_t{42})}), "-[C v: '42']"},
        {"empty callback", TavrikAuthorizationLogger::methodLine("-[C done:]", {std::function<void()>()}),
         "-[C done: '(null)']"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, c.expected) << c.label;
    // The text for a callback that is set is left open; it just has to differ from that of an
    // empty one.
    EXPECT_NE(TavrikAuthorizationLogger::methodLine("-[C done:]", {completion}), "-[C done: '(null)']");
}

TEST(TavrikAuthorizationLoggerTest, LogMethodWritesAtInfoOnly) {
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    auto capture = LogCapture::install(2);
    logger->logMethod("-[C a:]", {"x"});
    EXPECT_TRUE(capture->lines().empty());
    // The same call is repeated at threshold 3. Finding exactly one line afterwards shows that the
    // first call was dropped, not held back for later.
    logger->setLogLevel(3);
    logger->logMethod("-[C a:]", {"x"});
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_EQ(capture->lines()[0].message, "INFO\t-[C a: 'x']");
    EXPECT_EQ(capture->lines()[0].level, 3);
}

}  // namespace

/*
 * Runs the process-wide logger against a real file and a captured standard output, and compares
 * whole lines, which a stopped clock makes predictable. Usually a test sets the switches and the
 * path, starts a capture, configures the logger, logs, and finishes the capture before it reads
 * the file. That order matters because info lines are queued, while error-level lines are written
 * before the call returns. The fixture clears the environment and the shared logger around each
 * test. The death tests end a child process in several ways and count, in the parent, the lines
 * that reached the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/TimeZone.h"
#include "base/UserDefaults.h"
#include "LogCapture.h"
#include "support/TestHome.h"
#include "utilities/ZKPLogger.h"

namespace {

// 2023-11-14 22:13:20.250 UTC
constexpr double kMoment = 1700000000.25;
// kMoment as the formatter writes it in UTC. The clock stands still in these tests, so the same
// stamp fits all expected lines.
constexpr const char* kStamp = "2023-11-14 22:13:20.250";

using zktest::StdoutCapture;

std::string readFile(const std::string& path) { return zktest::readWholeFile(path); }

// Replaces the content of an existing file, since a stream opened this way empties it first.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A line break at the end of the text adds no empty line, so the size of the result is the number
// of lines logged.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ZKPLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearEnvironment();
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::utc());
        // Drops a shared logger left by an earlier test, so that the next sharedInstance() builds
        // a new one with this test's environment and zone.
        ZKPLogger::cleanup();
        logPath = zktest::testHome() + "/Zelkara.log";
    }
    void TearDown() override {
        clearEnvironment();
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        ZKPLogger::cleanup();
    }
    static void clearEnvironment() {
        ::unsetenv("ZKLessLogging");
        ::unsetenv("ZKPLogVerbose");
    }
    // The two logging switches set (or unset, for none) and no log file yet.
    void withSwitches(const char* lessLogging, const char* verbose) {
        clearEnvironment();
        if (lessLogging) ::setenv("ZKLessLogging", lessLogging, 1);
        if (verbose) ::setenv("ZKPLogVerbose", verbose, 1);
        // Configuring keeps the content of an existing file, so without this the lines of the
        // previous case would be read again.
        std::filesystem::remove(logPath);
    }
    static std::string switchesText(const char* lessLogging, const char* verbose) {
        return std::string(lessLogging ? lessLogging : "(unset)") + " / " + (verbose ? verbose : "(unset)");
    }

    // The path has to be set before configureLogger(), which otherwise fills in the default place.
    // Tests that use the switches set them before this call as well.
    void configure() {
        auto logger = ZKPLogger::sharedInstance();
        logger->setLogFilePath(logPath);
        logger->configureLogger();
    }

    // Fits lines logged on the main thread; other threads show their description in place of
    // "Main".
    static std::string line(const std::string& rest) { return std::string(kStamp) + " [Main] " + rest; }

    base::Clock::VirtualScope clock{base::Date(kMoment)};
    std::string logPath;
};

TEST_F(ZKPLoggerTest, OversizedFileIsTrimmedAtStart) {
    // The sizes lie on both sides of the limit: 2097152 bytes are kept whole, while one byte more
    // is cut to the last 1258291, which drops the first 838862.
    const std::size_t sizes[] = {0, 10, 1258291, 2097152, 2097153, 3000000};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        std::string content(size, ' ');
        // Line breaks repeat every 97 bytes and the letters every 89, so the whole pattern repeats
        // only after 97 * 89 = 8633 bytes. A cut at a slightly wrong place therefore shows up as
        // different content.
        for (std::size_t i = 0; i < size; ++i) content[i] = (i % 97 == 96) ? '\n' : static_cast<char>('!' + i % 89);
        writeFile(logPath, content);

        StdoutCapture capture;
        configure();
        ZKPLogInfo("first", "f");
        capture.finish();

        // The cut is made at an exact byte, not at a line break: for 2097153 bytes the kept part
        // begins in the middle of a line.
        const std::string kept = size > 2097152 ? content.substr(size - 1258291) : content;
        const std::string file = readFile(logPath);
        // The size is compared first and the content with EXPECT_TRUE, so that a mismatch doesn't
        // print megabytes.
        ASSERT_EQ(file.size(), kept.size() + line("[INFO] f first\n").size());
        EXPECT_TRUE(file == kept + line("[INFO] f first\n"));
    }
}

TEST_F(ZKPLoggerTest, MissingFileIsCreatedAndWrittenFromItsFirstByte) {
    StdoutCapture capture;
    configure();
    ZKPLogError("one", "f");
    ZKPLogError("two", "f");
    const std::string out = capture.finish();

    // Nothing may stand before the first line in the new file, and standard output gets the same
    // bytes in the same order.
    const std::string expected = line("[ERROR] f one\n") + line("[ERROR] f two\n");
    EXPECT_EQ(readFile(logPath), expected);
    EXPECT_EQ(out, expected);

    struct stat info {};
    ASSERT_EQ(::stat(logPath.c_str(), &info), 0);
    // Reading and writing for the owner, nothing for anyone else. The mask removes the file type,
    // which st_mode holds too.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ZKPLoggerTest, ExistingFileReadableByOthersIsMadePrivate) {
    writeFile(logPath, "old line\n");
    // Set explicitly, since the mode of a newly written file depends on the umask of the process.
    ASSERT_EQ(::chmod(logPath.c_str(), 0644), 0);
    StdoutCapture capture;
    // Nothing is logged here, so configuring alone has to change the mode.
    configure();
    capture.finish();

    struct stat info {};
    ASSERT_EQ(::stat(logPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ZKPLoggerTest, ErrorLevelLinesAreWrittenBeforeTheCallReturns) {
    StdoutCapture capture;
    configure();
    std::string expected;
    // Many info lines go first, so that some are probably still queued when the error arrives. The
    // error must push them all out ahead of itself, or the file would lack lines or have them in
    // another order.
    for (int i = 0; i < 2000; ++i) {
        ZKPLogInfo("queued " + std::to_string(i), "f");
        expected += line("[INFO] f queued " + std::to_string(i) + "\n");
    }
    ZKPLogError("now", "f");
    expected += line("[ERROR] f now\n");
    // Read before anything flushes: the error line and every line before it are there.
    EXPECT_TRUE(readFile(logPath) == expected);
    EXPECT_TRUE(capture.finish() == expected);
}

TEST_F(ZKPLoggerTest, SecretsInTheQueryOfALoggedURLAreMasked) {
    StdoutCapture capture;
    configure();
    // The values of code and access_token are masked, in the query and after the # alike, while
    // state stays as it is. The mask ends at the comma, so the rest of the message is kept.
    ZKPLogError("Error getting https://a.example/cb?code=c1&state=s#access_token=t1, HTTP status code 0", "f");
    const std::string expected =
        line("[ERROR] f Error getting https://a.example/cb?code=***&state=s#access_token=***, HTTP status code 0\n");
    EXPECT_EQ(readFile(logPath), expected);
    EXPECT_EQ(capture.finish(), expected);
}

TEST_F(ZKPLoggerTest, UnopenableFileLeavesStandardOutputAlone) {
    // The folder doesn't exist, so the file can't be opened. The logger doesn't create the folder,
    // and the line still goes to standard output.
    logPath = zktest::testHome() + "/missing-folder/Zelkara.log";
    StdoutCapture capture;
    configure();
    ZKPLogError("only here", "f");
    EXPECT_EQ(capture.finish(), line("[ERROR] f only here\n"));
    EXPECT_FALSE(std::filesystem::exists(logPath));
}

TEST_F(ZKPLoggerTest, EntryPointsChooseLevelMarkerAndFunction) {
    struct Case {
        // A function pointer carries no default arguments, so each case has to name its function,
        // nullptr included.
        void (*entry)(std::string_view, const char*);
        const char* message;
        const char* function;
        const char* expected;
    };
    // The message travels as an argument and not as format text, so "100%@ %d %%" comes out
    // unchanged. An empty message still leaves the blank after the function name.
    const Case cases[] = {
        {ZKPLogError, "m", "f", "[ERROR] f m"},
        {ZKPLogWarning, "m", "f", "[WARN] f m"},
        {ZKPLogFatal, "m", "f", "[FATAL] f m"},
        {ZKPLogInfo, "m", "f", "[INFO] f m"},
        {ZKPLogError, "m", nullptr, "[ERROR] (no func) m"},
        {ZKPLogWarning, "m", nullptr, "[WARN] (no func) m"},
        // A marker inside the message is text: only the entry point's format text carries one.
        {ZKPLogError, "[WARN_PREFIX]m", "f", "[ERROR] f [WARN_PREFIX]m"},
        {ZKPLogInfo, "[FATAL_PREFIX]m", "f", "[INFO] f [FATAL_PREFIX]m"},
        {ZKPLogWarning, "100%@ %d %%", "f", "[WARN] f 100%@ %d %%"},
        {ZKPLogFatal, "", "+[ZKPUtilities setSkipBackupAttribute:]", "[FATAL] +[ZKPUtilities setSkipBackupAttribute:] "},
    };
    StdoutCapture capture;
    configure();
    std::string expected;
    for (const Case& c : cases) {
        c.entry(c.message, c.function);
        expected += line(c.expected) + "\n";
    }
    const std::string out = capture.finish();
    EXPECT_EQ(readFile(logPath), expected);
    EXPECT_EQ(out, expected);
}

// The macro and __PRETTY_FUNCTION__ have to stand in the same function, because the returned name
// is compared with the one in the logged line.
std::string logFromANamedFunction() {
    ZKP_LOG_WARNING("from the macro");
    return __PRETTY_FUNCTION__;
}

TEST_F(ZKPLoggerTest, MacrosPassTheCompilersFunctionName) {
    StdoutCapture capture;
    configure();
    const std::string function = logFromANamedFunction();
    capture.finish();
    EXPECT_EQ(readFile(logPath), line("[WARN] " + function + " from the macro\n"));
}

// Which of the messages "u" (unset), "d" (debug), "i" (info), "e" (error), "w" (warning), "x" (fatal)
// and "a" (assert) reach the file.
std::string reachingMessages(const std::string& file) {
    std::string out;
    // Takes the last character of each line, so it fits only one-letter messages, and no line may
    // be empty.
    for (const std::string& l : linesOf(file)) out += l.back();
    return out;
}

// The order of these calls fixes the order of the letters in the expected strings. The unset,
// debug and assert levels go through log() directly, with the message as the argument of a bare
// "%@".
void logEveryLevel() {
    ZKPLogger::log(ZKPLogLevel::Unset, "%@", "u", "f");
    ZKPLogger::log(ZKPLogLevel::Debug, "%@", "d", "f");
    ZKPLogInfo("i", "f");
    ZKPLogError("e", "f");
    ZKPLogWarning("w", "f");
    ZKPLogFatal("x", "f");
    ZKPLogger::log(ZKPLogLevel::Assert, "%@", "a", "f");
}

TEST_F(ZKPLoggerTest, LessLoggingDropsDebugAndInfoUnlessVerbose) {
    struct Case {
        const char* lessLogging;
        const char* verbose;
        const char* expected;
    };
    // With less logging off, all levels pass, whatever the verbose switch says. With it on, debug
    // and info are dropped, and verbose brings back info but not debug: "uewxa" becomes "uiewxa".
    // Values such as "  y", "T" and "42" count as on; "0", "n" and the empty text count as off.
    const Case cases[] = {
        {nullptr, nullptr, "udiewxa"},
        {"NO", nullptr, "udiewxa"},
        {"0", nullptr, "udiewxa"},
        {"", nullptr, "udiewxa"},
        {"n", "YES", "udiewxa"},
        {"YES", nullptr, "uewxa"},
        {"true", nullptr, "uewxa"},
        {"1", nullptr, "uewxa"},
        {"  y", nullptr, "uewxa"},
        {"T", nullptr, "uewxa"},
        {"9", nullptr, "uewxa"},
        {"YES", "YES", "uiewxa"},
        {"YES", " true ", "uiewxa"},
        {"YES", "1", "uiewxa"},
        {"YES", "42", "uiewxa"},
        {"YES", "0", "uewxa"},
        {"YES", "no", "uewxa"},
        {"YES", "", "uewxa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(switchesText(c.lessLogging, c.verbose));
        withSwitches(c.lessLogging, c.verbose);

        StdoutCapture capture;
        configure();
        logEveryLevel();
        const std::string out = capture.finish();
        EXPECT_EQ(reachingMessages(readFile(logPath)), c.expected);
        EXPECT_EQ(reachingMessages(out), c.expected);
    }
}

TEST_F(ZKPLoggerTest, FilteredMacroMessagesAreNeverBuilt) {
    int built = 0;
    // Stands in for an expensive message: the count tells how often a macro really evaluated its
    // argument.
    auto message = [&built](const char* text) {
        ++built;
        return std::string(text);
    };
    struct Case {
        const char* lessLogging;
        const char* verbose;
        int infoBuilt;
    };
    const Case cases[] = {{nullptr, nullptr, 1}, {"YES", nullptr, 0}, {"YES", "YES", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(switchesText(c.lessLogging, c.verbose));
        withSwitches(c.lessLogging, c.verbose);
        StdoutCapture capture;
        configure();
        built = 0;
        // With less logging on and verbose off, the count must stay 0. The macro therefore has to
        // check the level before it evaluates the message; a plain function call would build the
        // text first.
        ZKP_LOG_INFO(message("i"));
        EXPECT_EQ(built, c.infoBuilt);
        ZKP_LOG_ERROR(message("e"));
        ZKP_LOG_WARNING(message("w"));
        ZKP_LOG_FATAL(message("x"));
        EXPECT_EQ(built, c.infoBuilt + 3);  // the error level always passes
        capture.finish();
        EXPECT_EQ(reachingMessages(readFile(logPath)), c.infoBuilt ? "iewx" : "ewx");
    }
}

// A variable that is set decides, so "NO" wins over a user default of true; the default counts
// when the variable is absent. Less logging stays on throughout, since the verbose setting makes
// no difference without it.
TEST_F(ZKPLoggerTest, VerboseSwitchFallsBackToTheUserDefault) {
    struct Case {
        const char* environment;
        bool userDefault;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, true, "uiewxa"},
        {nullptr, false, "uewxa"},
        {"NO", true, "uewxa"},  // the variable wins
    };
    ::setenv("ZKLessLogging", "YES", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ::unsetenv("ZKPLogVerbose");
        if (c.environment) ::setenv("ZKPLogVerbose", c.environment, 1);
        base::UserDefaults::standard().setBool(c.userDefault, "ZKPLogVerbose");
        std::filesystem::remove(logPath);

        StdoutCapture capture;
        configure();
        logEveryLevel();
        capture.finish();
        EXPECT_EQ(reachingMessages(readFile(logPath)), c.expected);
    }
}

TEST_F(ZKPLoggerTest, ConcurrentLinesAreWholeAndInOneOrderInBothWriters) {
    constexpr int kThreads = 4;
    constexpr int kLines = 1000;
    StdoutCapture capture;
    configure();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // 0, 50, 100 or 150 characters, depending on the thread. A torn or mixed line then has
            // the wrong length or doesn't fit the pattern.
            const std::string padding(t * 50, 'x');  // lines of different lengths
            for (int i = 0; i < kLines; ++i) {
                // Queued lines and lines written before the call returns, mixed.
                const auto entry = i % 3 == 0 ? ZKPLogWarning : ZKPLogInfo;
                entry("t" + std::to_string(t) + " n" + std::to_string(i) + " " + padding, "worker");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // The threads are joined before the capture is finished, so no line can arrive after it.
    const std::string out = capture.finish();

    const std::vector<std::string> fileLines = linesOf(readFile(logPath));
    const std::vector<std::string> outLines = linesOf(out);
    ASSERT_EQ(fileLines.size(), static_cast<std::size_t>(kThreads * kLines));
    // Both writers must agree on the order across threads, not just within one, so the lists are
    // compared unsorted.
    EXPECT_TRUE(fileLines == outLines);

    // The threads have no name, hence "(null)". The thread's own number may have one digit, which
    // is enough for up to ten threads.
    const std::regex pattern(
        R"(2023-11-14 22:13:20\.250 \[<Thread: 0x[0-9a-f]+>\{number = \d+, name = \(null\)\}\] \[(WARN|INFO)\] worker t(\d) n(\d+) x*)");
    // Holds the number due next from each thread. The threads may interleave in any way, but each
    // one's lines have to appear in the order it logged them, without gaps.
    int next[kThreads] = {};
    for (const std::string& l : fileLines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, pattern)) << l;
        const int t = std::stoi(m[2]);
        const int n = std::stoi(m[3]);
        // Repeats the choice made when logging: numbers divisible by 3 were warnings, so 0, 3 and
        // 6 say WARN, while 1 and 2 say INFO.
        EXPECT_EQ(m[1], n % 3 == 0 ? "WARN" : "INFO") << l;
        EXPECT_EQ(n, next[t]++) << l;
        // The last blank stands just before the padding. For thread 0 the line ends with that
        // blank, which gives 0.
        EXPECT_EQ(l.size() - l.rfind(' ') - 1, static_cast<std::size_t>(t * 50)) << l;
    }
}

TEST_F(ZKPLoggerTest, NamesPathsAndObsoleteFiles) {
    const std::string tmp = zktest::testHome() + "/tmp";
    std::filesystem::create_directories(tmp);
    // Written before the first sharedInstance(), because creating the logger is what removes the
    // two obsolete files. Other.log shows that a file of another name stays.
    for (const char* name : {"ZKConnect.log", "ZKiPad.log", "Other.log"}) writeFile(tmp + "/" + name, "old");

    auto logger = ZKPLogger::sharedInstance();
    EXPECT_EQ(logger, ZKPLogger::sharedInstance());
    EXPECT_FALSE(std::filesystem::exists(tmp + "/ZKConnect.log"));
    EXPECT_FALSE(std::filesystem::exists(tmp + "/ZKiPad.log"));
    EXPECT_TRUE(std::filesystem::exists(tmp + "/Other.log"));

    EXPECT_EQ(logger->logFileName(), "ZKMobile.log");
    EXPECT_EQ(logger->logDirectory(), tmp);
    EXPECT_EQ(logger->logPath(), tmp + "/ZKMobile.log");
    // No path was set, so there is none until configureLogger() fills in the default, which is the
    // directory joined with the file name.
    EXPECT_FALSE(logger->logFilePath().has_value());
    logger->removeLogFile("not-there.log");  // ignored

    StdoutCapture capture;
    logger->configureLogger();
    ZKPLogInfo("default place", "f");
    capture.finish();
    EXPECT_EQ(logger->logFilePath(), tmp + "/ZKMobile.log");
    EXPECT_EQ(readFile(tmp + "/ZKMobile.log"), line("[INFO] f default place\n"));

    // cleanup() gives up the shared logger, so the next request answers a new object and not the
    // configured one.
    ZKPLogger::cleanup();
    EXPECT_NE(ZKPLogger::sharedInstance(), logger);
}

// Queued lines reach the log file when the process ends other than by SIGKILL. The child process names
// its log file after its parent, which reads it; its standard output is a pipe that nobody reads until
// just before the end, so that lines are still queued then.
class ZKPLoggerDeathTest : public ZKPLoggerTest {
protected:
    void SetUp() override {
        ZKPLoggerTest::SetUp();
        // In this style the child starts the test program anew and runs this test from its
        // SetUp(), instead of going on in a fork of a process that may have threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // A file left by an earlier process with the same id would add its lines to the count.
        std::filesystem::remove(childLogPath(::getpid()));
    }
    void TearDown() override {
        std::filesystem::remove(childLogPath(::getpid()));
        ZKPLoggerTest::TearDown();
    }
    // Both processes work out the same path: the child passes its parent's id, the parent its own.
    static std::string childLogPath(pid_t parent) {
        return (std::filesystem::temp_directory_path() / ("zk-logger-death-" + std::to_string(parent) + ".log")).string();
    }
    // In the child.
    void logManyLines() {
        int fds[2];
        // The exit test doesn't accept this code. The other tests would take it for a death, but
        // then there is no log file and the line count fails.
        if (::pipe(fds) != 0) std::_Exit(5);
        ::dup2(fds[1], STDOUT_FILENO);
        logPath = childLogPath(::getppid());
        configure();
        for (int i = 0; i < kLines; ++i) ZKPLogInfo("line " + std::to_string(i), "f");
        // Reading starts once the last line has been logged. Until then the writer gets stuck as
        // soon as the pipe is full; with no reader at all, writing the rest at the end could not
        // finish.
        std::thread([fd = fds[0]] {
            char buffer[65536];
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
        }).detach();
    }
    // In the parent.
    void expectEveryLine() {
        const std::vector<std::string> lines = linesOf(readFile(childLogPath(::getpid())));
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
        // The count and the last line together show that the end of the queue arrived, and arrived
        // whole.
        EXPECT_EQ(lines.back(), line("[INFO] f line " + std::to_string(kLines - 1)));
    }
    // About 50 bytes a line make some 250 KB, well above the 64 KiB that a pipe commonly holds, so
    // many lines are still waiting when the process begins to end.
    static constexpr int kLines = 5000;
};

TEST_F(ZKPLoggerDeathTest, ExitWritesTheQueuedLines) {
    // The code has to remain 0: writing the queue during exit must not change how the process
    // ends.
    EXPECT_EXIT(
        {
            logManyLines();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    expectEveryLine();
}

TEST_F(ZKPLoggerDeathTest, TerminateWritesTheQueuedLines) {
    // The empty pattern accepts any error output. The process has to die, and the check that
    // follows decides whether the lines were written first.
    EXPECT_DEATH(
        {
            logManyLines();
            std::terminate();
        },
        "");
    expectEveryLine();
}

TEST_F(ZKPLoggerDeathTest, FatalSignalsWriteTheQueuedLines) {
    struct Case {
        const char* name;
        void (*die)();
    };
    // Two cases send the signal with raise(); the third faults for real, where a handler that
    // simply returned would run the same store again.
    const Case cases[] = {
        {"SIGSEGV sent", [] { std::raise(SIGSEGV); }},
        {"SIGTERM sent", [] { std::raise(SIGTERM); }},
        {"a store to an unmapped page",
         [] {
             volatile std::uintptr_t address = 8;  // unknown to the compiler
             *reinterpret_cast<volatile int*>(address) = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                logManyLines();
                c.die();
            },
            "");
        expectEveryLine();
        // The next child adds to an existing file, so without this its 5000 lines would follow the
        // old ones and the count would be 10000.
        std::filesystem::remove(childLogPath(::getpid()));
    }
}

}  // namespace

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kCleanStartArgument = "-cleanStart";
inline constexpr std::string_view kLogFileName = "Zelkara.log";

// The process entry of the client: one copy only, the reset on demand, the log file, the version wipe
// and the application run loop. Main thread.
class ZKCloudAppMain {
public:
    ZKCloudAppMain() = delete;

    // The whole entry; answers the exit status (0 when the process ends before the run loop).
    static int run(const std::vector<std::string>& arguments);
    // Connects the parts that reach each other through service hooks: the company controller's sign-on
    // manager, recent-companies list, hydration handler, web cache, update check and web helpers, the
    // sign-on manager's application
    // and web-cache actions, and the business library's cache manager, data manager and the stores of its
    // migrations and V3 responses. The program does this before run (main thread); tests install fakes
    // instead.
    static void installClientParts();

    // YES when another copy runs: it is brought forward (with an alert first when it runs from another
    // executable) and this copy must end. Otherwise this copy holds the single-copy lock from now on.
    static bool refuseSecondCopy();
    // Where the single-copy lock lives (none: the lock's default folder); tests set their own.
    static void setLockDirectory(std::optional<std::string> directory);
    // Gives this copy's lock up (tests).
    static void releaseLock();

    // "-cleanStart" among the arguments, or the fn key held.
    static bool resetRequested(const std::vector<std::string>& arguments, std::uint64_t modifierFlags);
    // The reset, with the Channel default removed too when Shift is held and without alerts for
    // "-cleanStart".
    static void runReset(const std::vector<std::string>& arguments, std::uint64_t modifierFlags);
    // Makes the application's own folders private (0700, files 0600) as an earlier version may have left
    // them, then points the framework logger at Application Support/<executable>/Zelkara.log and
    // configures it.
    static void startLogging();
    // The stored version is empty or lower in numeric order than the bundle's.
    static bool isStoredVersionStale(const std::optional<std::string>& stored, const std::string& bundleVersion);
    // Stores the bundle's version and wipes what an older version left, when the stored one is stale.
    static void checkVersionChange();
    // Makes the application delegate, runs the launch and the main run loop until the application
    // terminates.
    static int applicationMain(const std::vector<std::string>& arguments);

    // SIGTERM and SIGINT ask the application to terminate, as a quit from the desktop does.
    static void installTerminationSignals();
};

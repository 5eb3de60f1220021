#pragma once

#include <sys/types.h>

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"

namespace sys {

inline constexpr std::string_view kWorkspaceErrorDomain = "WorkspaceErrorDomain";

// A running copy of an application, found by its bundle identifier.
struct RunningApplication {
    pid_t processIdentifier = 0;
    std::string bundleIdentifier;
    std::optional<std::string> executablePath;
    bool isCurrentProcess() const;
    // Brings it forward. This process activates its application; another one is asked through the
    // workspace's activation handler (none by default: answers false).
    bool activate(bool ignoringOtherApps = true) const;
};

// The desktop's workspace: opening URLs and files, running applications, launching applications.
// Programs are started with argument vectors, never through a shell. Main thread only.
class Workspace {
public:
    struct Launch {
        std::string path;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;  // added to this process's
    };
    // What starts a program; tests install a recorder. The default spawns it and reaps it later.
    using Launcher = std::function<std::expected<pid_t, base::Error>(const Launch&)>;

    static Workspace& shared();
    // Back to the defaults (tests).
    void reset();

    // http, https and mailto URLs go to the desktop's handler ("xdg-open" with the URL as its one
    // argument); any other scheme is refused with an error.
    [[nodiscard]] std::expected<void, base::Error> openURL(const std::string& url);
    // An existing file, with the desktop's application for it, or with the named program.
    [[nodiscard]] std::expected<void, base::Error> openFile(const std::string& path,
                                                            const std::optional<std::string>& application = std::nullopt);
    [[nodiscard]] std::expected<pid_t, base::Error> launchApplication(const std::string& path,
                                                                      std::vector<std::string> arguments = {},
                                                                      std::map<std::string, std::string> environment = {});
    // Copies holding the single-instance lock of the identifier, this process's registration included.
    std::vector<RunningApplication> runningApplicationsWithBundleIdentifier(const std::string& bundleIdentifier) const;
    // The lock folder searched (the single-instance lock's default unless set).
    void setLockDirectory(std::string directory) { lockDirectory_ = std::move(directory); }

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void setActivationHandler(std::function<bool(const RunningApplication&)> handler) { activation_ = std::move(handler); }
    const std::function<bool(const RunningApplication&)>& activationHandler() const { return activation_; }

private:
    Workspace() = default;
    std::expected<pid_t, base::Error> start(const Launch& launch);
    Launcher launcher_;
    std::function<bool(const RunningApplication&)> activation_;
    std::optional<std::string> lockDirectory_;
};

}  // namespace sys

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Notification.h"
#include "ui/ApplicationDelegate.h"

namespace ui {
class Window;
}

// The client's bundle identifier: a running copy holds the single-instance lock of this name.
inline constexpr std::string_view ZK_LAUNCHER_CLIENT_BUNDLE_IDENTIFIER = "com.zelkara.desktop";
// The client's executable, beside the launcher's.
inline constexpr std::string_view ZK_LAUNCHER_CLIENT_EXECUTABLE = "Zelkara";
// The marker in the shared group container that tells the client this start was the launcher's.
inline constexpr std::string_view ZK_LAUNCHER_MARKER_FILE = "launcher.txt";
inline constexpr std::string_view ZK_OPENED_BY_LAUNCHER = "ZKOpenedByLauncher";
inline constexpr std::string_view ZK_OPENED_BY_LAUNCHER_ARG = "ZKOpenedByLauncherArg";

// The login item: starts the client unless a copy already runs, leaves the marker for it and quits.
// Main thread only.
class ZKLauncherAppDelegate : public ui::ApplicationDelegate {
public:
    using LogHandler = std::function<void(const std::string&)>;

    ZKLauncherAppDelegate();

    // The whole run: start the client when none runs, then terminate the application.
    void applicationDidFinishLaunching(const base::Notification& notification);
    // Writes "1" into the marker file (failures are ignored).
    void notifyZKIsLaunchedByMe();
    // Deletes the marker file, ignoring errors.
    void removeNotification();

    // "<shared group container>/launcher.txt".
    static std::optional<std::string> markerPath();
    // The client beside this program's executable, unless set (tests).
    std::string clientExecutablePath() const;
    void setClientExecutablePath(std::string path) { clientPath_ = std::move(path); }
    // Where the log lines go; standard error (the session's log) by default.
    void setLogHandler(LogHandler handler) { log_ = std::move(handler); }

    std::weak_ptr<ui::Window> window() const { return window_; }
    void setWindow(const std::shared_ptr<ui::Window>& window) { window_ = window; }

private:
    void log(const std::string& line) const;

    std::optional<std::string> clientPath_;
    LogHandler log_;
    std::weak_ptr<ui::Window> window_;
};

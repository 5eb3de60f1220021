#include "ZKLauncherAppDelegate.h"

#include <unistd.h>

#include <cstdio>

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/SequenceChecker.h"
#include "sys/SingleInstanceLock.h"
#include "sys/Workspace.h"
#include "ui/Application.h"

ZKLauncherAppDelegate::ZKLauncherAppDelegate() = default;

std::optional<std::string> ZKLauncherAppDelegate::markerPath() {
    auto container = base::Paths::groupContainer(base::kSharedApplicationGroupIdentifier);
    if (!container) return std::nullopt;
    return *container + "/" + std::string(ZK_LAUNCHER_MARKER_FILE);
}

std::string ZKLauncherAppDelegate::clientExecutablePath() const {
    if (clientPath_) return *clientPath_;
    auto self = sys::executablePathOfProcess(::getpid());
    if (!self) return {};
    auto slash = self->rfind('/');
    return self->substr(0, slash == std::string::npos ? 0 : slash + 1) + std::string(ZK_LAUNCHER_CLIENT_EXECUTABLE);
}

void ZKLauncherAppDelegate::log(const std::string& line) const {
    if (log_) {
        log_(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void ZKLauncherAppDelegate::notifyZKIsLaunchedByMe() {
    auto path = markerPath();
    if (!path) return;
    // The container is made on first use, private to the user; a failed write leaves no marker and the
    // client starts all the same.
    auto container = path->substr(0, path->rfind('/'));
    if (!base::Files::createDirectory(container, true, 0700)) return;
    (void)base::Files::writeAtomically(*path, base::Data::fromString("1"));  // ignored: see above
}

void ZKLauncherAppDelegate::removeNotification() {
    if (auto path = markerPath()) (void)base::Files::remove(*path);  // a missing marker is fine
}

void ZKLauncherAppDelegate::applicationDidFinishLaunching(const base::Notification&) {
    ZK_DCHECK_MAIN_THREAD();
    const std::string client = clientExecutablePath();
    auto& workspace = sys::Workspace::shared();
    if (!workspace.runningApplicationsWithBundleIdentifier(std::string(ZK_LAUNCHER_CLIENT_BUNDLE_IDENTIFIER)).empty()) {
        log("Zelkara already running");
    } else {
        notifyZKIsLaunchedByMe();
        // The spawn answers once the client's program has been executed, so a failure is known here.
        auto launched = workspace.launchApplication(client, {std::string(ZK_OPENED_BY_LAUNCHER_ARG)},
                                                    {{std::string(ZK_OPENED_BY_LAUNCHER), std::string(ZK_OPENED_BY_LAUNCHER)}});
        if (launched) {
            log("Zelkara launched");
        } else {
            const std::string error = launched.error().description();
            log(base::format("Zelkara could not be launched. Error: %@", error));
            removeNotification();
        }
    }
    ui::Application::shared().terminate();
}

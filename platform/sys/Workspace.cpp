/*
 * Starts programs and opens URLs and files for the desktop. openURL, openFile and
 * launchApplication check their input, then pass a Launch to start, which gives it to the
 * installed launcher or, without one, to spawnAndReap. Failures come back as error values, and a
 * success means only that the program was started, not that it did its work. Finding running
 * copies goes through the single-instance lock instead of a process list.
 */
#include "sys/Workspace.h"

#include <unistd.h>

#include <thread>

#include "base/Ascii.h"
#include "base/Files.h"
#include "base/SequenceChecker.h"
#include "net/URL.h"
#include "sys/SingleInstanceLock.h"
#include "sys/Task.h"
#include "ui/Application.h"

extern char** environ;

namespace sys {
namespace {

base::Error workspaceError(std::int64_t code, const std::string& what) {
    base::Dictionary info;
    info.set("Description", base::Value(what));
    return base::Error(std::string(kWorkspaceErrorDomain), code, std::move(info));
}

std::expected<pid_t, base::Error> spawnAndReap(const Workspace::Launch& launch) {
    auto task = std::make_shared<Task>(launch.path, launch.arguments);
    if (!launch.environment.empty()) {
        // Begins with this process's variables and lays the launch's over them, so a name present
        // in both takes the launch's value. Without additions the task's environment is left
        // unset.
        std::map<std::string, std::string> env;
        for (char** e = environ; e && *e; ++e) {
            std::string_view entry(*e);
            // Splits at the first "=": "A=b=c" gives A the value "b=c". An entry without "=" is
            // skipped.
            auto eq = entry.find('=');
            if (eq != std::string_view::npos) env[std::string(entry.substr(0, eq))] = std::string(entry.substr(eq + 1));
        }
        for (const auto& [k, v] : launch.environment) env[k] = v;
        task->setEnvironment(std::move(env));
    }
    auto pid = task->launch();
    if (!pid) return pid;
    // The thread's copy of task keeps it alive until the child exits, while the caller gets the
    // pid at once.
    std::thread([task] { (void)task->waitUntilExit(); }).detach();  // only reaps; the status is nobody's
    return pid;
}

}  // namespace

bool RunningApplication::isCurrentProcess() const { return processIdentifier == ::getpid(); }

bool RunningApplication::activate(bool ignoringOtherApps) const {
    if (isCurrentProcess()) {
        ui::Application::shared().activateIgnoringOtherApps(ignoringOtherApps);
        return true;
    }
    const auto& handler = Workspace::shared().activationHandler();
    return handler ? handler(*this) : false;
}

Workspace& Workspace::shared() {
    static Workspace workspace;
    return workspace;
}

void Workspace::reset() {
    launcher_ = nullptr;
    activation_ = nullptr;
    lockDirectory_.reset();
}

std::expected<pid_t, base::Error> Workspace::start(const Launch& launch) {
    ZK_DCHECK_MAIN_THREAD();
    return launcher_ ? launcher_(launch) : spawnAndReap(launch);
}

std::expected<void, base::Error> Workspace::openURL(const std::string& url) {
    auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : base::asciiLowercased(url.substr(0, colon));
    bool web = (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
    bool mail = scheme == "mailto" && url.size() > colon + 1;
    // The handler gets the URL as an argument: a URL with control characters or a leading "-" would be
    // read differently by it.
    bool clean = true;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) clean = false;
    if (!(web || mail) || !clean) return std::unexpected(workspaceError(1, "Not a web or mail address: " + net::URL::redacted(url)));
    auto pid = start({"xdg-open", {url}, {}});
    if (!pid) return std::unexpected(pid.error());
    return {};
}

std::expected<void, base::Error> Workspace::openFile(const std::string& path, const std::optional<std::string>& application) {
    // A relative path gets the same error as a missing file. The leading "/" also keeps the
    // program from reading the path as an option.
    if (path.empty() || path[0] != '/' || !base::Files::exists(path))
        return std::unexpected(base::Files::posixError(ENOENT, path));
    auto pid = start({application.value_or("xdg-open"), {path}, {}});
    if (!pid) return std::unexpected(pid.error());
    return {};
}

std::expected<pid_t, base::Error> Workspace::launchApplication(const std::string& path, std::vector<std::string> arguments,
                                                               std::map<std::string, std::string> environment) {
    if (path.empty()) return std::unexpected(workspaceError(2, "No application to launch"));
    // Only a path with a slash is checked here; a bare name such as "tool" goes to start
    // unchecked. errno must be read before another call can change it.
    if (path.find('/') != std::string::npos && ::access(path.c_str(), X_OK) != 0)
        return std::unexpected(base::Files::posixError(errno, path));
    return start({path, std::move(arguments), std::move(environment)});
}

std::vector<RunningApplication> Workspace::runningApplicationsWithBundleIdentifier(const std::string& bundleIdentifier) const {
    std::vector<RunningApplication> out;
    // ownerOf gives at most one process, so the list has zero or one entry.
    auto owner = SingleInstanceLock::ownerOf(bundleIdentifier, lockDirectory_.value_or(SingleInstanceLock::defaultDirectory()));
    if (owner) out.push_back({*owner, bundleIdentifier, executablePathOfProcess(*owner)});
    return out;
}

}  // namespace sys

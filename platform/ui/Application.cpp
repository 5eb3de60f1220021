#include "ui/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Thread.h"
#include "ui/Alert.h"
#include "ui/ApplicationPrivate.h"
#include "ui/Window.h"

extern char** environ;

namespace ui {
namespace {

// Runs "xdg-open <url>" when a desktop session is present; the child is reaped in the background.
bool openWithDesktop(const std::string& url) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] {
        int status;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

Application::Application() : d_(std::make_unique<Private>()) {}
Application::~Application() = default;

Application& Application::shared() {
    static std::shared_ptr<Application> instance(new Application);
    return *instance;
}

void Application::reset() {
    Application& app = shared();
    app.d_ = std::make_unique<Private>();
}

Application::Private& Application::state() { return *d_; }

void Application::setDelegate(const std::shared_ptr<ApplicationDelegate>& delegate) {
    base::assertMainThread("Application");
    d_->delegate = delegate;
}

std::shared_ptr<ApplicationDelegate> Application::delegate() const { return d_->delegate.lock(); }

void Application::post(std::string_view name) {
    base::NotificationCenter::defaultCenter().post(name, shared_from_this());
}

bool Application::isActive() const { return d_->active; }

void Application::activate() {
    base::assertMainThread("Application");
    if (d_->active) return;
    d_->active = true;
    if (auto delegate = this->delegate()) delegate->applicationDidBecomeActive(*this);
    post(kApplicationDidBecomeActiveNotification);
}

void Application::deactivate() {
    base::assertMainThread("Application");
    if (!d_->active) return;
    d_->active = false;
    if (auto delegate = this->delegate()) delegate->applicationDidResignActive(*this);
    post(kApplicationDidResignActiveNotification);
}

bool Application::isHidden() const { return d_->hidden; }

void Application::hide() {
    base::assertMainThread("Application");
    if (d_->hidden) return;
    d_->hidden = true;
    if (auto delegate = this->delegate()) delegate->applicationDidHide(*this);
    post(kApplicationDidHideNotification);
    deactivate();
}

void Application::unhide() {
    base::assertMainThread("Application");
    if (!d_->hidden) return;
    d_->hidden = false;
    if (auto delegate = this->delegate()) delegate->applicationDidUnhide(*this);
    post(kApplicationDidUnhideNotification);
}

void Application::terminate() {
    base::assertMainThread("Application");
    if (d_->terminated || d_->terminating || d_->awaitingReply) return;
    TerminateReply reply = TerminateReply::Now;
    if (auto delegate = this->delegate()) reply = delegate->applicationShouldTerminate(*this);
    switch (reply) {
        case TerminateReply::Now: finishTermination(); break;
        case TerminateReply::Cancel: break;
        case TerminateReply::Later: d_->awaitingReply = true; break;
    }
}

void Application::replyToApplicationShouldTerminate(bool shouldTerminate) {
    base::assertMainThread("Application");
    if (!d_->awaitingReply) return;
    d_->awaitingReply = false;
    if (shouldTerminate) finishTermination();
}

void Application::finishTermination() {
    // A terminate asked for by will-terminate's receivers is the one already under way.
    d_->terminating = true;
    if (auto delegate = this->delegate()) delegate->applicationWillTerminate(*this);
    post(kApplicationWillTerminateNotification);
    d_->terminated = true;
    if (d_->terminationHandler) d_->terminationHandler();
    else base::RunLoop::main().stop();
}

bool Application::isTerminated() const { return d_->terminated; }
bool Application::isAwaitingTerminateReply() const { return d_->awaitingReply; }

void Application::setTerminationHandler(std::function<void()> handler) { d_->terminationHandler = std::move(handler); }

ActivationPolicy Application::activationPolicy() const { return d_->policy; }

bool Application::setActivationPolicy(ActivationPolicy policy) {
    base::assertMainThread("Application");
    d_->policy = policy;
    return true;
}

std::vector<std::shared_ptr<Window>> Application::windows() const { return d_->windows; }
std::shared_ptr<Window> Application::keyWindow() const { return d_->key.lock(); }
std::shared_ptr<Window> Application::mainWindow() const { return d_->main.lock(); }
std::vector<std::shared_ptr<Alert>> Application::modalAlerts() const { return d_->modal; }

bool Application::openURL(const std::string& url) {
    d_->opened.push_back(url);
    return d_->opener ? d_->opener(url) : openWithDesktop(url);
}

void Application::setURLOpener(std::function<bool(const std::string&)> opener) { d_->opener = std::move(opener); }
const std::vector<std::string>& Application::openedURLs() const { return d_->opened; }

void Application::beep() { ++d_->beeps; }
std::size_t Application::beepCount() const { return d_->beeps; }

}  // namespace ui

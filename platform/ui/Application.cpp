#include "ui/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Thread.h"
#include "base/Clock.h"
#include "ui/Alert.h"
#include "ui/ApplicationPrivate.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/Toolbar.h"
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

std::shared_ptr<Application>& Application::sharedSlot() {
    static std::shared_ptr<Application> instance(new Application);
    return instance;
}

Application& Application::shared() { return *sharedSlot(); }

void Application::install(std::shared_ptr<Application> app) {
    ZK_DCHECK_MAIN_THREAD();
    sharedSlot() = app ? std::move(app) : std::shared_ptr<Application>(new Application);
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

void Application::activateIgnoringOtherApps(bool ignoringOtherApps) {
    d_->ignoredOtherApps = ignoringOtherApps;
    activate();
}

bool Application::lastActivationIgnoredOtherApps() const { return d_->ignoredOtherApps; }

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

int Application::transformProcessType(ProcessTransform transform) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto it = d_->transformStatus.find(transform); it != d_->transformStatus.end() && it->second != 0)
        return it->second;
    d_->processType = transform;
    return 0;
}

std::optional<ProcessTransform> Application::processType() const { return d_->processType; }

void Application::setProcessTransformStatus(ProcessTransform transform, int status) {
    d_->transformStatus[transform] = status;
}

std::vector<std::shared_ptr<Window>> Application::windows() const { return d_->windows; }

std::vector<std::shared_ptr<Window>> Application::allWindows() const {
    std::vector<std::shared_ptr<Window>> out;
    for (const auto& weak : d_->all)
        if (auto window = weak.lock()) out.push_back(window);
    return out;
}

void Application::setMainMenu(const std::shared_ptr<Menu>& menu) { d_->mainMenu = menu; }
std::shared_ptr<Menu> Application::mainMenu() const { return d_->mainMenu; }

const std::optional<Event>& Application::currentEvent() const { return d_->currentEvent; }

std::uint64_t Application::modifierFlags() const {
    return d_->currentEvent ? d_->currentEvent->modifierFlags : d_->heldFlags;
}

void Application::setHeldModifierFlags(std::uint64_t flags) { d_->heldFlags = flags; }

void Application::dispatchEvent(Event event) {
    ZK_DCHECK_MAIN_THREAD();
    auto monitors = d_->monitors;  // a handler may add or remove monitors
    for (const auto& monitor : monitors) {
        if (!(monitor.mask & eventMaskFor(event.type))) continue;
        auto next = monitor.handler(event);
        if (!next) return;
        event = std::move(*next);
    }
    auto previous = std::exchange(d_->currentEvent, event);
    struct Restore {
        Private& d;
        std::optional<Event> previous;
        ~Restore() { d.currentEvent = std::move(previous); }
    } restore{*d_, std::move(previous)};
    auto self = shared_from_this();  // a subclass's sendEvent may replace the shared application
    sendEvent(*d_->currentEvent);
    for (const auto& window : windows())
        if (auto toolbar = window->toolbar(); toolbar && toolbar->isVisible()) toolbar->validateVisibleItems();
}

void Application::sendEvent(const Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    auto key = keyWindow();
    switch (event.type) {
        case EventType::KeyDown:
            if (key && key->performKeyEquivalent(event)) return;
            if (auto menu = mainMenu(); menu && menu->performKeyEquivalent(event)) return;
            if (key) key->sendEvent(event);
            else beep();
            return;
        case EventType::KeyUp:
        case EventType::FlagsChanged:
            if (key) key->sendEvent(event);
            return;
        default:
            if (auto window = event.window.lock() ? event.window.lock() : key) window->sendEvent(event);
            return;
    }
}

std::uint64_t Application::addLocalMonitorForEvents(std::uint64_t mask, EventMonitor handler) {
    std::uint64_t token = d_->nextToken++;
    d_->monitors.push_back({token, mask, std::move(handler)});
    return token;
}

void Application::removeMonitor(std::uint64_t token) {
    std::erase_if(d_->monitors, [&](const auto& m) { return m.token == token; });
}

std::size_t Application::localMonitorCount() const { return d_->monitors.size(); }

std::vector<std::shared_ptr<ActionTarget>> Application::responderChain() const {
    std::vector<std::shared_ptr<ActionTarget>> chain;
    auto add = [&](std::shared_ptr<ActionTarget> target) {
        if (target && std::find(chain.begin(), chain.end(), target) == chain.end()) chain.push_back(std::move(target));
    };
    auto addWindow = [&](const std::shared_ptr<Window>& window) {
        if (!window) return;
        std::shared_ptr<Responder> responder = window->firstResponder();
        if (!responder) responder = window;
        for (int guard = 0; responder && guard < 10000; ++guard) {
            add(responder);
            responder = responder->nextResponder();
        }
        add(window);
        add(window->delegate());
    };
    auto key = keyWindow();
    addWindow(key);
    if (auto main = mainWindow(); main != key) addWindow(main);
    add(std::const_pointer_cast<Application>(shared_from_this()));
    add(delegate());
    return chain;
}

std::shared_ptr<ActionTarget> Application::targetForAction(std::string_view action) const {
    for (auto& target : responderChain())
        if (target->respondsToAction(action)) return target;
    return nullptr;
}

bool Application::sendAction(std::string_view action, const std::shared_ptr<ActionTarget>& target,
                             UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    if (action.empty()) return false;
    auto receiver = target ? (target->respondsToAction(action) ? target : nullptr) : targetForAction(action);
    if (!receiver) return false;
    receiver->performAction(action, sender);
    return true;
}

bool Application::validateItem(UserInterfaceItem& item, const std::shared_ptr<ActionTarget>& explicitTarget) {
    const std::string& action = item.action();
    if (action.empty()) return false;
    auto receiver = explicitTarget ? (explicitTarget->respondsToAction(action) ? explicitTarget : nullptr)
                                   : targetForAction(action);
    if (!receiver) return false;
    if (auto* menuItem = dynamic_cast<MenuItem*>(&item)) {
        if (auto answer = receiver->validateMenuItem(*menuItem)) return *answer;
    }
    if (auto* toolbarItem = dynamic_cast<ToolbarItem*>(&item)) {
        if (auto answer = receiver->validateToolbarItem(*toolbarItem)) return *answer;
    }
    if (auto answer = receiver->validateUserInterfaceItem(item)) return *answer;
    return true;
}

std::int64_t Application::runModalForWindow(const std::shared_ptr<Window>& window) {
    ZK_DCHECK_MAIN_THREAD();
    std::uint64_t session = beginModalSessionForWindow(window);
    base::RunLoop& loop = base::RunLoop::main();
    auto keepAlive = loop.addSource({std::string(base::kModalPanelRunLoopMode)});
    auto stopped = [&]() -> std::optional<std::int64_t> {
        for (const auto& m : d_->modalSessions)
            if (m.session == session) return m.stopCode;
        return kModalResponseAbort;  // the session went away
    };
    while (!stopped()) loop.runMode(base::kModalPanelRunLoopMode, base::Date::distantFuture());
    std::int64_t code = *stopped();
    endModalSession(session);
    return code;
}

void Application::stopModalWithCode(std::int64_t code) {
    ZK_DCHECK_MAIN_THREAD();
    for (auto it = d_->modalSessions.rbegin(); it != d_->modalSessions.rend(); ++it) {
        if (it->stopCode) continue;
        it->stopCode = code;
        base::RunLoop::main().wakeUp();
        return;
    }
}

void Application::stopModal() { stopModalWithCode(kModalResponseStop); }
void Application::abortModal() { stopModalWithCode(kModalResponseAbort); }

std::shared_ptr<Window> Application::modalWindow() const {
    for (auto it = d_->modalSessions.rbegin(); it != d_->modalSessions.rend(); ++it)
        if (!it->stopCode) return it->window.lock();
    return nullptr;
}

std::uint64_t Application::beginModalSessionForWindow(const std::shared_ptr<Window>& window) {
    ZK_DCHECK_MAIN_THREAD();
    std::uint64_t session = d_->nextToken++;
    d_->modalSessions.push_back({session, window, std::nullopt});
    if (window) window->makeKeyAndOrderFront();
    return session;
}

std::int64_t Application::runModalSession(std::uint64_t session) {
    ZK_DCHECK_MAIN_THREAD();
    base::RunLoop& loop = base::RunLoop::main();
    while (loop.runMode(base::kModalPanelRunLoopMode, base::Clock::now())) {
    }
    for (const auto& m : d_->modalSessions)
        if (m.session == session) return m.stopCode.value_or(kModalResponseContinue);
    return kModalResponseAbort;
}

void Application::endModalSession(std::uint64_t session) {
    std::erase_if(d_->modalSessions, [&](const auto& m) { return m.session == session; });
}

void Application::orderFrontStandardAboutPanel(std::map<std::string, std::string> options) {
    d_->aboutPanel = std::move(options);
}

const std::optional<std::map<std::string, std::string>>& Application::aboutPanel() const { return d_->aboutPanel; }
void Application::closeAboutPanel() { d_->aboutPanel.reset(); }

DockTile& Application::dockTile() { return d_->dockTile; }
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

/*
 * Holds the application's state in one Impl behind a shared instance and routes events, actions
 * and modal sessions. Events wait in a queue until nextEventMatchingMask takes them; dispatchEvent
 * carries one through the monitors and sendEvent, then has toolbars validated and surfaces synced.
 * An action goes to its explicit target or to the first object in responderChain that responds,
 * and validateItem asks along the same route. Modal sessions are looked up by token, since the
 * list can change while the run loop turns. Activation and hiding set their flag first, then tell
 * the delegate, then post the notification.
 */
#include "ui/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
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
    // Without a display variable no program is started and the caller gets false.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    std::string program = "xdg-open";
    // posix_spawnp wants pointers to non-const characters, hence the local copies. They need to
    // last only for the call.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // waitpid blocks until the child exits, so it gets its own thread; without the wait the child
    // would stay a zombie. The true below says that the program started, not that the URL opened.
    std::thread([pid] {
        int status;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

Application::Application() : impl_(std::make_unique<Impl>()) {}
Application::~Application() = default;

std::shared_ptr<Application>& Application::sharedSlot() {
    // Owned by a shared_ptr from the start, because post, dispatchEvent and responderChain use
    // shared_from_this, which throws for an object without such an owner.
    static std::shared_ptr<Application> instance(new Application);
    return instance;
}

Application& Application::shared() { return *sharedSlot(); }

void Application::install(std::shared_ptr<Application> app) {
    ZK_DCHECK_MAIN_THREAD();
    // Null puts a plain Application back, so the slot is not left empty. A reference from shared()
    // lasts only as long as something still owns that instance.
    sharedSlot() = app ? std::move(app) : std::shared_ptr<Application>(new Application);
}

void Application::reset() {
    Application& app = shared();
    // Only the state is replaced: the object and references to it stay valid, while references
    // obtained from state() do not.
    app.impl_ = std::make_unique<Impl>();
}

Application::Impl& Application::state() { return *impl_; }

void Application::setDelegate(const std::shared_ptr<ApplicationDelegate>& delegate) {
    base::assertMainThread("Application");
    // Kept weakly; the caller must own the delegate, and once it is gone the callbacks are
    // skipped.
    impl_->delegate = delegate;
}

std::shared_ptr<ApplicationDelegate> Application::delegate() const { return impl_->delegate.lock(); }

void Application::post(std::string_view name) {
    base::NotificationCenter::defaultCenter().post(name, shared_from_this());
}

bool Application::isActive() const { return impl_->active; }

void Application::activate() {
    base::assertMainThread("Application");
    if (impl_->active) return;
    // Set before the delegate and the observers hear of it, so they see isActive() as true and a
    // nested activate returns at once.
    impl_->active = true;
    if (auto delegate = this->delegate()) delegate->applicationDidBecomeActive(*this);
    post(kApplicationDidBecomeActiveNotification);
}

void Application::activateIgnoringOtherApps(bool ignoringOtherApps) {
    // Recorded even when the application is already active and activate does nothing.
    impl_->ignoredOtherApps = ignoringOtherApps;
    activate();
}

bool Application::lastActivationIgnoredOtherApps() const { return impl_->ignoredOtherApps; }

void Application::deactivate() {
    base::assertMainThread("Application");
    if (!impl_->active) return;
    impl_->active = false;
    if (auto delegate = this->delegate()) delegate->applicationDidResignActive(*this);
    post(kApplicationDidResignActiveNotification);
}

bool Application::isHidden() const { return impl_->hidden; }

void Application::hide() {
    base::assertMainThread("Application");
    if (impl_->hidden) return;
    impl_->hidden = true;
    if (auto delegate = this->delegate()) delegate->applicationDidHide(*this);
    post(kApplicationDidHideNotification);
    // Comes last, so receivers hear of the hiding before the loss of activity. unhide has no
    // counterpart: it does not activate again.
    deactivate();
}

void Application::unhide() {
    base::assertMainThread("Application");
    if (!impl_->hidden) return;
    impl_->hidden = false;
    if (auto delegate = this->delegate()) delegate->applicationDidUnhide(*this);
    post(kApplicationDidUnhideNotification);
}

void Application::terminate() {
    base::assertMainThread("Application");
    // Asks the delegate only when no termination is done, under way or waiting for its reply.
    if (impl_->terminated || impl_->terminating || impl_->awaitingReply) return;
    TerminateReply reply = TerminateReply::Now;
    if (auto delegate = this->delegate()) reply = delegate->applicationShouldTerminate(*this);
    switch (reply) {
        case TerminateReply::Now: finishTermination(); break;
        case TerminateReply::Cancel: break;
        // Nothing more happens until replyToApplicationShouldTerminate; further terminate calls
        // are ignored meanwhile.
        case TerminateReply::Later: impl_->awaitingReply = true; break;
    }
}

void Application::replyToApplicationShouldTerminate(bool shouldTerminate) {
    base::assertMainThread("Application");
    if (!impl_->awaitingReply) return;
    // Cleared for a refusal too, so that a later terminate asks the delegate again.
    impl_->awaitingReply = false;
    if (shouldTerminate) finishTermination();
}

void Application::finishTermination() {
    // A terminate asked for by will-terminate's receivers is the one already under way.
    impl_->terminating = true;
    if (auto delegate = this->delegate()) delegate->applicationWillTerminate(*this);
    post(kApplicationWillTerminateNotification);
    // Set before the handler runs, so the handler already sees isTerminated() as true. Without a
    // handler the main run loop is stopped and the process ends when its caller returns.
    impl_->terminated = true;
    if (impl_->terminationHandler) impl_->terminationHandler();
    else base::RunLoop::main().stop();
}

bool Application::isTerminated() const { return impl_->terminated; }
bool Application::isAwaitingTerminateReply() const { return impl_->awaitingReply; }

void Application::setTerminationHandler(std::function<void()> handler) { impl_->terminationHandler = std::move(handler); }

ActivationPolicy Application::activationPolicy() const { return impl_->policy; }

bool Application::setActivationPolicy(ActivationPolicy policy) {
    base::assertMainThread("Application");
    impl_->policy = policy;
    return true;
}

int Application::transformProcessType(ProcessTransform transform) {
    ZK_DCHECK_MAIN_THREAD();
    // A non-zero status set for this transform is returned as the failure, and processType keeps
    // its earlier value. A status of 0 counts as success.
    if (auto it = impl_->transformStatus.find(transform); it != impl_->transformStatus.end() && it->second != 0)
        return it->second;
    impl_->processType = transform;
    return 0;
}

std::optional<ProcessTransform> Application::processType() const { return impl_->processType; }

void Application::setProcessTransformStatus(ProcessTransform transform, int status) {
    impl_->transformStatus[transform] = status;
}

std::vector<std::shared_ptr<Window>> Application::windows() const { return impl_->windows; }

std::vector<std::shared_ptr<Window>> Application::allWindows() const {
    std::vector<std::shared_ptr<Window>> out;
    // This list is weak, unlike the one behind windows(), so windows that no longer exist are left
    // out.
    for (const auto& weak : impl_->all)
        if (auto window = weak.lock()) out.push_back(window);
    return out;
}

void Application::setMainMenu(const std::shared_ptr<Menu>& menu) { impl_->mainMenu = menu; }
std::shared_ptr<Menu> Application::mainMenu() const { return impl_->mainMenu; }

const std::optional<Event>& Application::currentEvent() const { return impl_->currentEvent; }

std::uint64_t Application::modifierFlags() const {
    // While an event is being dispatched its own flags win; the held flags count only outside a
    // dispatch.
    return impl_->currentEvent ? impl_->currentEvent->modifierFlags : impl_->heldFlags;
}

void Application::setHeldModifierFlags(std::uint64_t flags) { impl_->heldFlags = flags; }

Point Application::mouseLocation() const { return impl_->mouseLocation; }

void Application::postEvent(Event event, bool atStart) {
    ZK_DCHECK_MAIN_THREAD();
    if (atStart) impl_->pendingEvents.push_front(std::move(event));
    else impl_->pendingEvents.push_back(std::move(event));
}

std::optional<Event> Application::nextEventMatchingMask(std::uint64_t mask, base::Date until, std::string_view mode,
                                                        bool dequeue) {
    ZK_DCHECK_MAIN_THREAD();
    for (;;) {
        auto& queue = impl_->pendingEvents;
        // Takes the oldest event that matches and leaves the others queued in their order. The
        // search starts afresh on each pass, because the loop turn below may have changed the
        // queue.
        auto it = std::find_if(queue.begin(), queue.end(), [&](const Event& e) { return (eventMaskFor(e.type) & mask) != 0; });
        if (it != queue.end()) {
            Event event = *it;
            // Without dequeue the event stays, and the same call made again finds it again.
            if (dequeue) queue.erase(it);
            return event;
        }
        // One turn without waiting: what runs may post events; when nothing runs, nothing comes.
        const base::Date now = base::Clock::now();
        // Checked after the queue, so a date already past still gets an event that is waiting.
        if (!(now < until)) return std::nullopt;
        if (!base::RunLoop::main().runMode(mode, now)) return std::nullopt;
    }
}

std::size_t Application::pendingEventCount() const { return impl_->pendingEvents.size(); }

void Application::dispatchEvent(Event event) {
    ZK_DCHECK_MAIN_THREAD();
    if (!event.isKeyEvent() && event.type != EventType::FlagsChanged) {
        // A window's event is located in the window; one without a window in the screen.
        Point at = event.locationInWindow;
        // An event at (10, 20) in a window whose frame starts at (100, 50) puts the mouse at (110,
        // 70). This happens before the monitors run, so an event they swallow still moves the
        // mouse.
        if (auto window = event.window.lock()) at = {at.x + window->frame().x, at.y + window->frame().y};
        impl_->mouseLocation = at;
    }
    // Because of the copy, a monitor removed by an earlier one still sees this event, and one
    // added now starts with the next.
    auto monitors = impl_->monitors;  // a handler may add or remove monitors
    for (const auto& monitor : monitors) {
        if (!(monitor.mask & eventMaskFor(event.type))) continue;
        auto next = monitor.handler(event);
        // No event back means swallowed: sendEvent, the toolbar validation and the sync
        // notification are all skipped.
        if (!next) return;
        // Later monitors get the changed event, and their masks are tested against its type.
        event = std::move(*next);
    }
    // The earlier event is kept so that a dispatch made from inside a handler gives the outer one
    // its current event back.
    auto previous = std::exchange(impl_->currentEvent, event);
    struct Restore {
        Impl& d;
        std::optional<Event> previous;
        ~Restore() { d.currentEvent = std::move(previous); }
    } restore{*impl_, std::move(previous)};
    auto self = shared_from_this();  // a subclass's sendEvent may replace the shared application
    try {
        sendEvent(*impl_->currentEvent);
    } catch (const std::exception& exception) {
        // An exception ends only the handling of this event; validation and sync below still take
        // place. Types not derived from std::exception pass through.
        reportException(exception);
    }
    for (const auto& window : windows())
        if (auto toolbar = window->toolbar(); toolbar && toolbar->isVisible()) toolbar->validateVisibleItems();
    base::NotificationCenter::defaultCenter().post(kSurfaceShouldSyncNotification);
}

void Application::sendEvent(const Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    auto key = keyWindow();
    switch (event.type) {
        case EventType::KeyDown:
            // Shortcuts come before typing: the key window's equivalents, then the main menu's,
            // and only then the key window as an ordinary key press. With no key window an
            // unclaimed key beeps.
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
            // An event whose window is unset or gone falls back to the key window; without that
            // either, it is dropped.
            if (auto window = event.window.lock() ? event.window.lock() : key) {
                // A click brings a window that can become key to the front as key; one that cannot stays.
                if (event.type == EventType::LeftMouseDown && window != key && window->isVisible() &&
                    window->canBecomeKeyWindow())
                    window->makeKeyAndOrderFront();
                window->sendEvent(event);
            }
            return;
    }
}

void Application::reportException(const std::exception& exception) {
    std::fprintf(stderr, "*** Uncaught exception: %s\n", exception.what());
}

std::uint64_t Application::addLocalMonitorForEvents(std::uint64_t mask, EventMonitor handler) {
    // The counter is shared with modal sessions, so a monitor's token and a session's do not
    // coincide.
    std::uint64_t token = impl_->nextToken++;
    impl_->monitors.push_back({token, mask, std::move(handler)});
    return token;
}

void Application::removeMonitor(std::uint64_t token) {
    std::erase_if(impl_->monitors, [&](const auto& m) { return m.token == token; });
}

std::size_t Application::localMonitorCount() const { return impl_->monitors.size(); }

std::vector<std::shared_ptr<ActionTarget>> Application::responderChain() const {
    std::vector<std::shared_ptr<ActionTarget>> chain;
    auto add = [&](std::shared_ptr<ActionTarget> target) {
        // Drops nulls and repeats, so an object reached by two ways keeps its first,
        // higher-priority place.
        if (target && std::find(chain.begin(), chain.end(), target) == chain.end()) chain.push_back(std::move(target));
    };
    auto addWindow = [&](const std::shared_ptr<Window>& window) {
        if (!window) return;
        // If field F leads to view V and V to window W, this adds F, V, W and then W's delegate. A
        // window without a first responder starts with itself.
        std::shared_ptr<Responder> responder = window->firstResponder();
        if (!responder) responder = window;
        // The bound ends the walk if responders link back to one another.
        for (int guard = 0; responder && guard < 10000; ++guard) {
            add(responder);
            responder = responder->nextResponder();
        }
        add(window);
        add(window->delegate());
    };
    auto key = keyWindow();
    addWindow(key);
    // The main window follows the key window and is skipped when both are the same; the
    // application and its delegate come last.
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
    // An explicit target that does not respond ends the search; the action does not move on to the
    // responder chain.
    auto receiver = target ? (target->respondsToAction(action) ? target : nullptr) : targetForAction(action);
    if (!receiver) return false;
    receiver->performAction(action, sender);
    return true;
}

bool Application::validateItem(UserInterfaceItem& item, const std::shared_ptr<ActionTarget>& explicitTarget) {
    const std::string& action = item.action();
    if (action.empty()) return false;
    // Picks the receiver as sendAction does, so an item is disabled when its action would reach
    // nobody.
    auto receiver = explicitTarget ? (explicitTarget->respondsToAction(action) ? explicitTarget : nullptr)
                                   : targetForAction(action);
    if (!receiver) return false;
    if (auto* menuItem = dynamic_cast<MenuItem*>(&item)) {
        if (auto answer = receiver->validateMenuItem(*menuItem)) return *answer;
    }
    if (auto* toolbarItem = dynamic_cast<ToolbarItem*>(&item)) {
        if (auto answer = receiver->validateToolbarItem(*toolbarItem)) return *answer;
    }
    // The general question is asked only when the one for the item's kind gave no answer. If that
    // is silent too, the item is enabled.
    if (auto answer = receiver->validateUserInterfaceItem(item)) return *answer;
    return true;
}

std::int64_t Application::runModalForWindow(const std::shared_ptr<Window>& window) {
    ZK_DCHECK_MAIN_THREAD();
    std::uint64_t session = beginModalSessionForWindow(window);
    base::RunLoop& loop = base::RunLoop::main();
    auto keepAlive = loop.addSource({std::string(base::kModalPanelRunLoopMode)});
    // Looks the session up by token on each check, as handlers may begin or end sessions meanwhile
    // and move the entries.
    auto stopped = [&]() -> std::optional<std::int64_t> {
        for (const auto& m : impl_->modalSessions)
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
    for (auto it = impl_->modalSessions.rbegin(); it != impl_->modalSessions.rend(); ++it) {
        // Stops the innermost session that has no code yet. With sessions 7 and 8 open, a first
        // call marks 8 and a second marks 7, even if 8 has not been ended. With none open nothing
        // happens.
        if (it->stopCode) continue;
        it->stopCode = code;
        // The modal loop may be waiting with a distant date; waking it lets runModalForWindow see
        // the code.
        base::RunLoop::main().wakeUp();
        return;
    }
}

void Application::stopModal() { stopModalWithCode(kModalResponseStop); }
void Application::abortModal() { stopModalWithCode(kModalResponseAbort); }

std::shared_ptr<Window> Application::modalWindow() const {
    for (auto it = impl_->modalSessions.rbegin(); it != impl_->modalSessions.rend(); ++it)
        if (!it->stopCode) return it->window.lock();
    return nullptr;
}

std::uint64_t Application::beginModalSessionForWindow(const std::shared_ptr<Window>& window) {
    ZK_DCHECK_MAIN_THREAD();
    std::uint64_t session = impl_->nextToken++;
    impl_->modalSessions.push_back({session, window, std::nullopt});
    // The session is listed before the window comes forward, so code run by that change already
    // finds it through modalWindow().
    if (window) window->makeKeyAndOrderFront();
    return session;
}

std::int64_t Application::runModalSession(std::uint64_t session) {
    ZK_DCHECK_MAIN_THREAD();
    base::RunLoop& loop = base::RunLoop::main();
    // Passing the current time runs what is ready without waiting for more, and the loop ends once
    // a turn runs nothing.
    while (loop.runMode(base::kModalPanelRunLoopMode, base::Clock::now())) {
    }
    for (const auto& m : impl_->modalSessions)
        if (m.session == session) return m.stopCode.value_or(kModalResponseContinue);
    return kModalResponseAbort;
}

void Application::endModalSession(std::uint64_t session) {
    // Removes the session by token wherever it stands in the list; an unknown token changes
    // nothing. A session driven by runModalSession stays listed until this call.
    std::erase_if(impl_->modalSessions, [&](const auto& m) { return m.session == session; });
}

void Application::orderFrontStandardAboutPanel(std::map<std::string, std::string> options) {
    impl_->aboutPanel = std::move(options);
}

const std::optional<std::map<std::string, std::string>>& Application::aboutPanel() const { return impl_->aboutPanel; }
void Application::closeAboutPanel() { impl_->aboutPanel.reset(); }

DockTile& Application::dockTile() { return impl_->dockTile; }
std::shared_ptr<Window> Application::keyWindow() const { return impl_->key.lock(); }
std::shared_ptr<Window> Application::mainWindow() const { return impl_->main.lock(); }
std::vector<std::shared_ptr<Alert>> Application::modalAlerts() const { return impl_->modal; }

bool Application::openURL(const std::string& url) {
    // Recorded before the attempt, so openedURLs also lists URLs that failed to open. An installed
    // opener replaces the desktop's program entirely.
    impl_->opened.push_back(url);
    return impl_->opener ? impl_->opener(url) : openWithDesktop(url);
}

void Application::setURLOpener(std::function<bool(const std::string&)> opener) { impl_->opener = std::move(opener); }
const std::vector<std::string>& Application::openedURLs() const { return impl_->opened; }

void Application::beep() { ++impl_->beeps; }
std::size_t Application::beepCount() const { return impl_->beeps; }

}  // namespace ui

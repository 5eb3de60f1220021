#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "ui/ApplicationDelegate.h"
#include "ui/DockTile.h"
#include "ui/Event.h"
#include "ui/Responder.h"

namespace ui {

class Alert;
class Menu;
class MenuItem;
class Window;

inline constexpr std::string_view kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
inline constexpr std::string_view kApplicationDidResignActiveNotification = "ApplicationDidResignActiveNotification";
inline constexpr std::string_view kApplicationDidHideNotification = "ApplicationDidHideNotification";
inline constexpr std::string_view kApplicationDidUnhideNotification = "ApplicationDidUnhideNotification";
inline constexpr std::string_view kApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";
// Posted after each display pass (the update after every dispatched event), when drawn surfaces are synced.
inline constexpr std::string_view kSurfaceShouldSyncNotification = "SurfaceShouldSyncNotification";

// The run-loop mode of a control's own event loop while it tracks the mouse.
inline constexpr std::string_view kEventTrackingRunLoopMode = "EventTrackingRunLoopMode";

enum class ActivationPolicy { Regular = 0, Accessory = 1, Prohibited = 2 };

// Process types the process can be transformed to.
enum class ProcessTransform { ToForegroundApplication = 1, ToBackgroundApplication = 2, ToUIElementApplication = 4 };

// Answers of modal runs.
inline constexpr std::int64_t kModalResponseStop = -1000;
inline constexpr std::int64_t kModalResponseAbort = -1001;
inline constexpr std::int64_t kModalResponseContinue = -1002;
// Answers of open and save panels.
inline constexpr std::int64_t kModalResponseOK = 1;
inline constexpr std::int64_t kModalResponseCancel = 0;

// Window levels: a window of a higher level stays in front of every window of a lower one.
inline constexpr std::int64_t kNormalWindowLevel = 0;
inline constexpr std::int64_t kFloatingWindowLevel = 3;
inline constexpr std::int64_t kModalPanelWindowLevel = 8;
inline constexpr std::int64_t kMainMenuWindowLevel = 24;
inline constexpr std::int64_t kStatusWindowLevel = 25;
inline constexpr std::int64_t kPopUpMenuWindowLevel = 101;

// The one application object: active and hidden state, termination, activation policy, its windows and
// the alerts on screen. Notifications go to the default centre with the application as sender. Main thread
// only. The application is the responder after the windows' chains; a subclass (installed with install)
// can override sendEvent to filter events.
class Application : public Responder, public std::enable_shared_from_this<Application> {
public:
    static Application& shared();
    // Makes app the shared application (a subclass installed at start).
    static void install(std::shared_ptr<Application> app);
    // Back to the state of a fresh launch (tests): no windows, no delegate, inactive, regular, not terminated.
    static void reset();

    void setDelegate(const std::shared_ptr<ApplicationDelegate>& delegate);  // kept weakly
    std::shared_ptr<ApplicationDelegate> delegate() const;

    bool isActive() const;
    // Becomes active (delegate, then "did become active"); nothing when already active.
    void activate();
    // As activate; whether other applications' windows were pushed aside is kept for the screen.
    void activateIgnoringOtherApps(bool ignoringOtherApps);
    bool lastActivationIgnoredOtherApps() const;
    void deactivate();
    bool isHidden() const;
    void hide();
    void unhide();

    // Asks the delegate; Now goes on at once, Cancel stops, Later waits for the reply. Going on: the
    // delegate's will-terminate, "will terminate", then the termination handler.
    void terminate();
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    bool isTerminated() const;
    bool isAwaitingTerminateReply() const;
    // What ends the process after "will terminate"; by default the main run loop is stopped.
    void setTerminationHandler(std::function<void()> handler);

    ActivationPolicy activationPolicy() const;
    bool setActivationPolicy(ActivationPolicy policy);
    // Changes the process's type; answers the status (0: done). Tests set a failing status per transform.
    [[nodiscard]] int transformProcessType(ProcessTransform transform);
    std::optional<ProcessTransform> processType() const;
    void setProcessTransformStatus(ProcessTransform transform, int status);

    // Visible windows, front first (the z-order).
    std::vector<std::shared_ptr<Window>> windows() const;
    std::vector<std::shared_ptr<Window>> orderedWindows() const { return windows(); }
    std::shared_ptr<Window> keyWindow() const;
    std::shared_ptr<Window> mainWindow() const;
    // Every window made and still alive, visible or not, in the order they were made.
    std::vector<std::shared_ptr<Window>> allWindows() const;

    void setMainMenu(const std::shared_ptr<Menu>& menu);
    std::shared_ptr<Menu> mainMenu() const;

    // The event being dispatched; none outside dispatch.
    const std::optional<Event>& currentEvent() const;
    // The modifier keys held now: those of the current event, else those set as held (at launch).
    std::uint64_t modifierFlags() const;
    void setHeldModifierFlags(std::uint64_t flags);
    // Where the mouse is in screen coordinates, as of the last mouse event dispatched ((0, 0) before one).
    Point mouseLocation() const;

    // The way an event comes in: the local monitors, then sendEvent with the event as current event, then
    // a validation pass over the toolbars of the visible windows. An exception out of sendEvent goes to
    // reportException and the dispatch goes on.
    void dispatchEvent(Event event);
    // Events waiting to be read by an event loop of a control (nextEventMatchingMask); at the front when
    // atStart.
    void postEvent(Event event, bool atStart = false);
    // The first waiting event of the mask (removed when dequeue), turning the main run loop in mode (without
    // waiting) while what it runs may post one, until until. None when nothing waits and nothing ran.
    std::optional<Event> nextEventMatchingMask(std::uint64_t mask, base::Date until, std::string_view mode,
                                               bool dequeue);
    std::size_t pendingEventCount() const;
    // The application's dispatch: key equivalents of the key window and the main menu, then the key
    // window's first responder; mouse events to their window.
    virtual void sendEvent(const Event& event);
    // A monitor sees matching events before dispatch and answers the event to go on with, or none to drop
    // it. Answers a token for removeMonitor.
    using EventMonitor = std::function<std::optional<Event>(const Event&)>;
    std::uint64_t addLocalMonitorForEvents(std::uint64_t mask, EventMonitor handler);
    void removeMonitor(std::uint64_t token);
    std::size_t localMonitorCount() const;
    // The application's exception reporting: the exception's text on the standard error.
    virtual void reportException(const std::exception& exception);

    // Sends action to target, or along the responder chain when target is none (see targetForAction);
    // answers whether someone ran it.
    bool sendAction(std::string_view action, const std::shared_ptr<ActionTarget>& target, UserInterfaceItem* sender);
    // The first in the chain that answers action: the key window's first responder and its next responders,
    // the key window, its delegate; the same for the main window when it differs; the application, its delegate.
    std::shared_ptr<ActionTarget> targetForAction(std::string_view action) const;
    // The chain of targetForAction, in order.
    std::vector<std::shared_ptr<ActionTarget>> responderChain() const;
    // Whether an item with this action and target is enabled: validateMenuItem (for menu items),
    // validateToolbarItem (for toolbar items) or
    // validateUserInterfaceItem of the target that would receive it; enabled when it validates neither;
    // disabled when nobody receives it.
    bool validateItem(UserInterfaceItem& item, const std::shared_ptr<ActionTarget>& explicitTarget);

    // Runs a modal loop for window (modal panel mode) until stopModal or abortModal; answers the code.
    std::int64_t runModalForWindow(const std::shared_ptr<Window>& window);
    void stopModal();
    void stopModalWithCode(std::int64_t code);
    void abortModal();
    std::shared_ptr<Window> modalWindow() const;
    // Modal sessions run step by step: runModalSession answers kModalResponseContinue until stopped.
    std::uint64_t beginModalSessionForWindow(const std::shared_ptr<Window>& window);
    std::int64_t runModalSession(std::uint64_t session);
    void endModalSession(std::uint64_t session);

    // The about panel with its options ("Version", "ApplicationVersion", ...); shown until closed.
    void orderFrontStandardAboutPanel(std::map<std::string, std::string> options = {});
    const std::optional<std::map<std::string, std::string>>& aboutPanel() const;
    void closeAboutPanel();

    DockTile& dockTile();
    // The alerts running application-modal, innermost last.
    std::vector<std::shared_ptr<Alert>> modalAlerts() const;

    // Opens the URL with the opener (tests install a recorder); the default runs "xdg-open" with the URL as
    // its one argument when a desktop session is present. Every URL asked for is kept in openedURLs.
    bool openURL(const std::string& url);
    void setURLOpener(std::function<bool(const std::string&)> opener);
    const std::vector<std::string>& openedURLs() const;

    void beep();
    std::size_t beepCount() const;

    ~Application() override;

    struct Impl;
    // Used by Window and Alert.
    Impl& state();

protected:
    Application();
    std::shared_ptr<Responder> naturalNextResponder() const override { return nullptr; }

private:
    static std::shared_ptr<Application>& sharedSlot();
    void finishTermination();
    void post(std::string_view name);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui

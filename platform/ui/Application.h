#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ApplicationDelegate.h"

namespace ui {

class Alert;
class Window;

inline constexpr std::string_view kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
inline constexpr std::string_view kApplicationDidResignActiveNotification = "ApplicationDidResignActiveNotification";
inline constexpr std::string_view kApplicationDidHideNotification = "ApplicationDidHideNotification";
inline constexpr std::string_view kApplicationDidUnhideNotification = "ApplicationDidUnhideNotification";
inline constexpr std::string_view kApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";

enum class ActivationPolicy { Regular = 0, Accessory = 1, Prohibited = 2 };

// The one application object: active and hidden state, termination, activation policy, its windows and
// the alerts on screen. Notifications go to the default centre with the application as sender. Main thread
// only.
class Application : public std::enable_shared_from_this<Application> {
public:
    static Application& shared();
    // Back to the state of a fresh launch (tests): no windows, no delegate, inactive, regular, not terminated.
    static void reset();

    void setDelegate(const std::shared_ptr<ApplicationDelegate>& delegate);  // kept weakly
    std::shared_ptr<ApplicationDelegate> delegate() const;

    bool isActive() const;
    // Becomes active (delegate, then "did become active"); nothing when already active.
    void activate();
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

    // Visible windows, front first.
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const;
    std::shared_ptr<Window> mainWindow() const;
    // The alerts running application-modal, innermost last.
    std::vector<std::shared_ptr<Alert>> modalAlerts() const;

    // Opens the URL with the opener (tests install a recorder); the default runs "xdg-open" with the URL as
    // its one argument when a desktop session is present. Every URL asked for is kept in openedURLs.
    bool openURL(const std::string& url);
    void setURLOpener(std::function<bool(const std::string&)> opener);
    const std::vector<std::string>& openedURLs() const;

    void beep();
    std::size_t beepCount() const;

    ~Application();

    struct Private;
    // Used by Window and Alert.
    Private& state();

private:
    Application();
    void finishTermination();
    void post(std::string_view name);
    std::unique_ptr<Private> d_;
};

}  // namespace ui

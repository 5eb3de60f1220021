#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/WindowController.h"

namespace ui {
class Button;
class TextField;
class UserInterfaceItem;
class Window;
}  // namespace ui

// BOOL user default: quitting keeps the companion running in the menu bar.
inline constexpr std::string_view kKeepSidelookRunning = "SidelookRunInBackground";

// The keep-running question asked when the Dock application quits with the companion introduced and a
// company signed in. The answer is stored in the opt-in state and the quit action runs again, ending the
// application or leaving the companion in the menu bar. One shared instance; the window is built on first
// use and kept for the process. Main thread.
class SidelookOptInAlertWindowController : public ui::WindowController {
public:
    // Opt-in states (user default "SidelookOptInState").
    static constexpr std::int64_t kOptInStateNotAsked = 0;
    static constexpr std::int64_t kOptInStateAskFirst = 1;
    static constexpr std::int64_t kOptInStateFirstDeclined = 2;
    static constexpr std::int64_t kOptInStateAskSecond = 3;
    static constexpr std::int64_t kOptInStateSecondDeclined = 4;
    static constexpr std::int64_t kOptInStateKeepRunning = 5;

    static constexpr std::string_view kWindowNibName = "SidelookOptinAlertWindow";
    static constexpr std::string_view kTrackingCategory = "Preferences";

    static std::shared_ptr<SidelookOptInAlertWindowController> sharedInstance();
    // Drops the shared instance and its window (tests).
    static void cleanup();

    // The window is built from the layout on first use.
    SidelookOptInAlertWindowController();
    // With a window of the caller's; the outlets stay empty.
    explicit SidelookOptInAlertWindowController(std::shared_ptr<ui::Window> window);
    ~SidelookOptInAlertWindowController() override;

    // Loads the window; it animates as an alert panel.
    void createWindow();
    // Asked when the Dock application is about to terminate: YES when the alert now shows (the termination
    // is to be cancelled), NO when there is nothing to ask.
    bool handleOptInFlow();

    // Button actions ("yesClicked:", "noClicked:", "showMeClicked:").
    void yesClicked(ui::UserInterfaceItem* sender);
    void noClicked(ui::UserInterfaceItem* sender);
    void showMeClicked(ui::UserInterfaceItem* sender);
    // The analytics event of an answer: the button's identifier ("YES", "NO", "SHOWME") and whether the
    // companion is to keep running.
    void track(const std::string& buttonIdentifier, bool enable);
    // Stores the opt-in state.
    void sidelookOptInStateChanged(std::int64_t state);

    // Outlets of the layout.
    std::shared_ptr<ui::TextField> messageTextField() const { return messageTextField_; }
    std::shared_ptr<ui::TextField> informativeTextField() const { return informativeTextField_; }
    std::shared_ptr<ui::Button> yesButton() const { return yesButton_; }
    std::shared_ptr<ui::Button> noButton() const { return noButton_; }
    std::shared_ptr<ui::Button> showMeButton() const { return showMeButton_; }

protected:
    // The layout: message and informative texts above "Show Me" on the left and "Not Now" and "Sure!" on
    // the right.
    void loadWindow() override;
    // The button titles.
    void windowDidLoad() override;

private:
    void registerActions();
    // The application delegate's quit action with sender.
    static void runQuitAction(ui::UserInterfaceItem* sender);

    std::shared_ptr<ui::TextField> messageTextField_;
    std::shared_ptr<ui::TextField> informativeTextField_;
    std::shared_ptr<ui::Button> yesButton_;
    std::shared_ptr<ui::Button> noButton_;
    std::shared_ptr<ui::Button> showMeButton_;
};

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "base/UserDefaults.h"
#include "uiNavigation/ZKNViewController.h"

namespace ui {
class Button;
class TextField;
}

// The Sidelook tab of the preferences window: whether the menu-bar companion shows its status item,
// keeps running after the main windows are closed and starts at login. Each check box is bound to its
// user default; the pane keeps the three consistent with each other and with "staySignedIn", and the
// launcher's login item follows start-at-login. Main thread only.
class SidelookPreferencesViewController : public ZKNViewController,
                                          public std::enable_shared_from_this<SidelookPreferencesViewController> {
public:
    static constexpr std::string_view kSidelookRunInBackgroundKey = "SidelookRunInBackground";
    static constexpr std::string_view kOpenSidelookOnOSXLoginKey = "openSidelookOnOSXLogin";
    static constexpr std::string_view kSidelookOptInStateKey = "SidelookOptInState";
    // The companion asks at quit whether to keep running only in states 1 and 3.
    static constexpr std::int64_t kOptInStateKeepRunningChosen = 5;

    static std::shared_ptr<SidelookPreferencesViewController> make();
    SidelookPreferencesViewController();
    ~SidelookPreferencesViewController() override;
    std::string className() const override { return "SidelookPreferencesViewController"; }

    void showSidelookInMenuBarAction(ui::UserInterfaceItem* sender);
    void keepSidelookRunningAction(ui::UserInterfaceItem* sender);
    void startSidelookOnOSXLoginAction(ui::UserInterfaceItem* sender);
    // Makes the defaults consistent and refreshes the pane.
    void updateUI();
    // Stores start-at-login and makes the login item follow it.
    void setStartSidelookOnOSXLogin(bool start);
    // The pane is about to be shown.
    void viewWillAppear();

    std::shared_ptr<ui::Button> showSidelookInMenuBarCheckBox() const { return showSidelookInMenuBarCheckBox_.lock(); }
    std::shared_ptr<ui::Button> keepSidelookRunningCheckBox() const { return keepSidelookRunningCheckBox_.lock(); }
    std::shared_ptr<ui::Button> startSidelookOnOSXLoginCheckBox() const { return startSidelookOnOSXLoginCheckBox_.lock(); }
    std::shared_ptr<ui::TextField> infoTextField() const { return infoTextField_.lock(); }

protected:
    // Builds what "SidelookPreferencesView" holds, binds the check boxes and starts observing.
    void loadView() override;

private:
    struct Binding {
        std::weak_ptr<ui::Button> checkBox;
        std::string key;
        std::unique_ptr<base::UserDefaults::Observation> observation;
    };

    void registerActions();
    // The check box shows its default and writes it when clicked, before its action runs.
    void bind(const std::shared_ptr<ui::Button>& checkBox, std::string_view key);
    void writeBoundValue(ui::UserInterfaceItem* sender);
    void runAction(ui::UserInterfaceItem* sender, const char* action);
    void onMainThread(void (SidelookPreferencesViewController::*handler)());
    void refreshCheckBoxes();

    std::weak_ptr<ui::Button> showSidelookInMenuBarCheckBox_;
    std::weak_ptr<ui::Button> keepSidelookRunningCheckBox_;
    std::weak_ptr<ui::Button> startSidelookOnOSXLoginCheckBox_;
    std::weak_ptr<ui::TextField> infoTextField_;
    std::vector<Binding> bindings_;
    std::vector<base::ObserverToken> observations_;
    std::unique_ptr<base::UserDefaults::Observation> staySignedInObservation_;
};

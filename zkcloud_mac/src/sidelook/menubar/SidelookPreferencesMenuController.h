#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "sidelook/menubar/SidelookMenuController.h"

// The companion window's settings menu: sign in or out, the company's account settings (only while
// signed in), the application's preferences and quitting the companion. Main thread only.
class SidelookPreferencesMenuController : public SidelookMenuController {
public:
    static constexpr std::string_view kNibName = "SidelookPreferencesMenu";
    // Lets the window's fade-out finish before the status item goes or the sign-out starts.
    static constexpr double kFadeOutDelay = 0.16;
    static constexpr double kPreferencesWindowDelay = 0.5;

    SidelookPreferencesMenuController() = default;

    void rebuildMenus() override;
    std::optional<bool> validateUserInterfaceItem(const ui::UserInterfaceItem& item) override;
    void gotoCompanySettingsAction();
    void openPreferencesWindow();
    void quitAction();
    void signInSignOutAction();

    const std::shared_ptr<ui::MenuItem>& signInSignOutMenuItem() const { return signInSignOutMenuItem_; }
    std::shared_ptr<ui::MenuItem> companySettingsMenuItem() const { return companySettingsMenuItem_.lock(); }
    std::shared_ptr<ui::MenuItem> applicationSettingsMenuItem() const { return applicationSettingsMenuItem_.lock(); }
    std::shared_ptr<ui::MenuItem> quitMenuItem() const { return quitMenuItem_.lock(); }

protected:
    void buildLayout() override;
    void awakeFromNib() override;

private:
    std::shared_ptr<ui::MenuItem> signInSignOutMenuItem_;
    std::weak_ptr<ui::MenuItem> companySettingsMenuItem_;
    std::weak_ptr<ui::MenuItem> applicationSettingsMenuItem_;
    std::weak_ptr<ui::MenuItem> quitMenuItem_;
};

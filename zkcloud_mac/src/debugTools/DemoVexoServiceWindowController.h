#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/ObserverToken.h"
#include "debugTools/VexoServiceCallPanel.h"
#include "ui/WindowController.h"

class RefreshService;
class ZKNNotificationsController;
class ZKPUserCompanyContext;
namespace base {
struct Notification;
class Timer;
}  // namespace base
namespace ui {
class Button;
class DatePicker;
class Matrix;
class TextField;
}  // namespace ui

// The companion tester: shows and edits what drives the menu-bar companion's activity feed (the
// per-company dates, the bank-feed weekdays, the refresh timer, the companion and intro states, the
// filters), refreshes, clears and resets the feed, and restores the companion's first use in one step.
// It mirrors the companion once a second, leaving a pending next-refresh edit alone. Main thread.
class DemoVexoServiceWindowController : public ui::WindowController, public VexoServiceCallPanel {
public:
    static constexpr std::string_view kWindowNibName = "DemoVexoServiceWindow";
    static constexpr std::string_view kStaySignedInKey = "staySignedIn";
    static constexpr double kWindowUpdateInterval = 1.0;

    static std::shared_ptr<DemoVexoServiceWindowController> make();
    DemoVexoServiceWindowController();
    ~DemoVexoServiceWindowController() override;

    void showWindow() override;

    // Reading the companion's state into the controls.
    void initControls();
    void initCompanyName();
    void initShowAll();
    void initShowOlder();
    void initDtxDayOfWeek();
    void initFirstLaunchDate();
    void initFeedLastUpdatedDate();
    void initBankingLastUpdatedDate();
    void initNextRefreshDate();
    void initStatusItemState();
    void initIntroStateCheckbox();
    void initOtherControls();
    void updateWindowDefaultButton();

    // Actions.
    void setAllActivity();
    void firstLaunchDateShowOlderActivity();
    void dtxDayChanged(const ui::Button& sender);
    void firstLaunchDateChanged();
    void firstLaunchDateSetToNow();
    void firstLaunchDateClear();
    void feedLastUpdatedDateChanged();
    void feedLastUpdatedDateSetToNow();
    void feedLastUpdatedDateClear();
    void bankingLastUpdatedDateChanged();
    void bankingLastUpdatedDateSetToNow();
    void bankingLastUpdatedDateClear();
    void nextRefreshDateChanged();
    void nextRefreshDateSetTimer();
    void nextRefreshDateFireTimer();
    void feedRefresh();
    void feedClearAndRefresh();
    void feedReset();
    // The matrix and the intro check box: their operation runs on the next turn of the run loop.
    void setSidelookAppState();
    void setIntroState();
    void restoreFTUState();

    // Writes the selected row under "SidelookAppState" and posts it.
    void sidelookAppStateChanged();
    // Writes the inverse of the intro check box under "IntroStateIsDismissed" and posts it.
    void introStateChanged();

    // Notification handlers.
    void sidelookAppStateChanged(const base::Notification& notification);
    void introStateDismissed(const base::Notification& notification);
    void sidelookLoginSuccessful(const std::shared_ptr<ZKPUserCompanyContext>& context);
    void sidelookLogoutSuccessful();

    // A picker showing a value, and showing none (the default date on dark grey).
    static void setDatePickerToDate(ui::DatePicker& picker, const std::optional<base::Date>& date);
    static void clearDatePicker(ui::DatePicker& picker);
    // "2011-11-11 11:11:11" in the local time zone.
    static base::Date defaultDate();

    const std::shared_ptr<ZKPUserCompanyContext>& userCompanyContext() const { return userCompanyContext_; }
    const std::shared_ptr<ui::TextField>& companyNameField() const { return companyNameField_; }
    const std::shared_ptr<ui::Button>& showAllActivityButton() const { return showAllActivityButton_; }
    const std::shared_ptr<ui::Button>& firstLaunchDateShowOlderActivityButton() const { return firstLaunchDateShowOlderActivityButton_; }
    const std::shared_ptr<ui::DatePicker>& firstLaunchDatePicker() const { return firstLaunchDatePicker_; }
    const std::shared_ptr<ui::Button>& firstLaunchDateSetToNowButton() const { return firstLaunchDateSetToNowButton_; }
    const std::shared_ptr<ui::Button>& firstLaunchDateClearButton() const { return firstLaunchDateClearButton_; }
    const std::shared_ptr<ui::DatePicker>& feedLastUpdatedDatePicker() const { return feedLastUpdatedDatePicker_; }
    const std::shared_ptr<ui::Button>& feedLastUpdatedDateClearButton() const { return feedLastUpdatedDateClearButton_; }
    const std::shared_ptr<ui::Button>& feedLastUpdatedDateSetToNowButton() const { return feedLastUpdatedDateSetToNowButton_; }
    const std::shared_ptr<ui::Button>& feedRefreshButton() const { return feedRefreshButton_; }
    const std::shared_ptr<ui::Button>& feedResetButton() const { return feedResetButton_; }
    const std::shared_ptr<ui::Button>& feedClearAndRefreshButton() const { return feedClearAndRefreshButton_; }
    const std::shared_ptr<ui::DatePicker>& bankingLastUpdatedDatePicker() const { return bankingLastUpdatedDatePicker_; }
    const std::shared_ptr<ui::Button>& bankingLastUpdatedDateClearButton() const { return bankingLastUpdatedDateClearButton_; }
    const std::shared_ptr<ui::Button>& bankingLastUpdatedDateSetToNowButton() const { return bankingLastUpdatedDateSetToNowButton_; }
    const std::shared_ptr<ui::DatePicker>& nextRefreshDatePicker() const { return nextRefreshDatePicker_; }
    const std::shared_ptr<ui::Button>& nextRefreshDateFireTimerButton() const { return nextRefreshDateFireTimerButton_; }
    const std::shared_ptr<ui::Button>& nextRefreshDateSetTimerButton() const { return nextRefreshDateSetTimerButton_; }
    // Monday (tag 2) to Friday (tag 6).
    const std::vector<std::shared_ptr<ui::Button>>& dtxCheckboxes() const { return dtxCheckboxes_; }
    const std::shared_ptr<ui::Matrix>& sidelookAppStateMatrix() const { return sidelookAppStateMatrix_; }
    const std::shared_ptr<ui::Button>& introStateButton() const { return introStateButton_; }
    const std::shared_ptr<ui::Button>& restoreFTUStateButton() const { return restoreFTUStateButton_; }
    const std::shared_ptr<ui::Button>& callButton() const { return callButton_; }
    const std::shared_ptr<base::Timer>& windowUpdateTimer() const { return windowUpdateTimer_; }

protected:
    void loadWindow() override;
    void windowDidLoad() override;
    std::shared_ptr<VexoServiceDelegate> serviceDelegate() override;

private:
    std::shared_ptr<DemoVexoServiceWindowController> self();
    bool isSignedIn() const;
    // The companion's feed controller and its refresh service; none without a companion.
    static std::shared_ptr<ZKNNotificationsController> feedController();
    static std::shared_ptr<RefreshService> refreshService();
    // Sets (a null value removes) a per-company date when signed in.
    void writeCompanyDate(const base::Value& value, std::string_view key);
    void initDateRow(std::string_view key, ui::DatePicker& picker, ui::Button& setToNow, ui::Button& clear);
    void setRowEnabled(bool enabled, ui::DatePicker& picker, ui::Button& setToNow, ui::Button& clear);
    void registerActions();
    void observeNotifications();

    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext_;
    std::shared_ptr<ui::TextField> companyNameField_;
    std::shared_ptr<ui::Button> callButton_;
    std::shared_ptr<ui::Button> showAllActivityButton_;
    std::shared_ptr<ui::Button> firstLaunchDateShowOlderActivityButton_;
    std::shared_ptr<ui::DatePicker> firstLaunchDatePicker_;
    std::shared_ptr<ui::Button> firstLaunchDateSetToNowButton_;
    std::shared_ptr<ui::Button> firstLaunchDateClearButton_;
    std::shared_ptr<ui::DatePicker> feedLastUpdatedDatePicker_;
    std::shared_ptr<ui::Button> feedLastUpdatedDateClearButton_;
    std::shared_ptr<ui::Button> feedLastUpdatedDateSetToNowButton_;
    std::shared_ptr<ui::Button> feedRefreshButton_;
    std::shared_ptr<ui::Button> feedResetButton_;
    std::shared_ptr<ui::Button> feedClearAndRefreshButton_;
    std::shared_ptr<ui::DatePicker> bankingLastUpdatedDatePicker_;
    std::shared_ptr<ui::Button> bankingLastUpdatedDateClearButton_;
    std::shared_ptr<ui::Button> bankingLastUpdatedDateSetToNowButton_;
    std::shared_ptr<ui::DatePicker> nextRefreshDatePicker_;
    std::shared_ptr<ui::Button> nextRefreshDateFireTimerButton_;
    std::shared_ptr<ui::Button> nextRefreshDateSetTimerButton_;
    std::vector<std::shared_ptr<ui::Button>> dtxCheckboxes_;
    std::shared_ptr<ui::Matrix> sidelookAppStateMatrix_;
    std::shared_ptr<ui::Button> introStateButton_;
    std::shared_ptr<ui::Button> restoreFTUStateButton_;
    std::shared_ptr<base::Timer> windowUpdateTimer_;
    std::vector<base::ObserverToken> observers_;
};

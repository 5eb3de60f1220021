/*
 * Clicks the tester window's controls, or calls its actions directly, and checks what reaches the
 * stores behind them: the company's own data, the user defaults, and the feed with its refresh
 * service. Notifications and navigation commands sent on the way are caught by hooks the fixture
 * sets before a test opens the tester. Two kinds of delay shape the steps: work put off to the
 * next turn of the run loop needs pumpPending, and the mirroring of outside changes into the
 * controls needs the clock moved on by a second. State is therefore prepared first, then the
 * window opened, then time moved, then the controls read.
 */
#include "debugTools/DemoVexoServiceWindowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/activity/RefreshService.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/window/contents/MainContainerViewController.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/DatePicker.h"
#include "ui/Matrix.h"
#include "ui/PopUpButton.h"
#include "ui/TextField.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "zkcloud_mac/sidelook/activity/sidelookTestSupport.h"

namespace sidelooktest {
namespace {

using Self = DemoVexoServiceWindowController;

// The companion (a fake holding the real feed controller) for company kRealmId, signed in; the tester
// opened by each test; navigation commands recorded.
class CompanionTesterTest : public FeedControllerTest {
protected:
    // The base SetUp has to come first, because the next statement already uses shell. Login
    // status 1 counts as signed in; the test without a company sets 2 to get the opposite.
    void SetUp() override {
        FeedControllerTest::SetUp();
        shell->context->setLoginStatus(1);
        // The callback does nothing but record, so a test can look at the sign-out command as an
        // object in started.
        ZKPNavigationCommand::setStarter([this](const std::shared_ptr<ZKPNavigationCommand>& command) { started.push_back(command); });
        auto& center = base::NotificationCenter::defaultCenter();
        // One list takes both notifications in order of arrival, which is what lets the restore
        // test check which of the two comes first.
        for (auto name : {SidelookAppStateChangedNotification, SidelookIntroStateDismissedNotification})
            tokens.push_back(center.addObserver(name, nullptr, [this](const base::Notification& n) {
                // The object is dereferenced without a check, so a post of either name has to
                // carry a base::Value, as the posts made by these tests do.
                posted.emplace_back(n.name, *n.objectAs<base::Value>());
            }));
    }
    // The observers go first, so nothing posted while the window closes can still reach posted.
    // The tester is null in a test that fails before open, hence the check, and it is released
    // before the base fixture takes its own state down.
    void TearDown() override {
        tokens.clear();
        if (tester && tester->window()) tester->window()->close();
        tester.reset();
        // An empty function replaces the recording callback, which captures this and would
        // otherwise outlive the fixture it writes to.
        ZKPNavigationCommand::setStarter({});
        FeedControllerTest::TearDown();
    }
    // Kept apart from SetUp because the tests first arrange the login state, the defaults or the
    // feed that the window is to show when it opens.
    void open() {
        tester = Self::make();
        tester->showWindow();
    }
    // The callback just counts, so a click on the fire button can be traced to the refresh service
    // through timerFired.
    void startRefreshService() {
        feed->refreshService()->startServiceForObject(feed, [this] { ++timerFired; });
    }
    // The clock moves before the pump, so that what has fallen due by the new time runs inside
    // this call. One second is enough for the window to mirror outside changes.
    static void advance(double seconds) {
        base::Clock::advance(seconds);
        zktest::pumpPending();
    }
    base::Value stored(std::string_view key) const { return shell->context->readUserCompanyData(key); }
    // An absent list reads as empty here, so a test that must tell absent from empty asks the
    // defaults itself. Stored order is kept and therefore part of what is compared.
    static std::vector<std::int64_t> days() {
        std::vector<std::int64_t> out;
        for (const auto& day : base::UserDefaults::standard().arrayForKey(kDaysOfWeekToCheckForDTX).value_or(base::Array())) out.push_back(day.integerValue());
        return out;
    }
    // The weekday is the box's tag, 2 for Monday to 6 for Friday. The result is null for a day
    // without a box, and the callers use it unchecked, so they have to stay in that range.
    std::shared_ptr<ui::Button> box(std::int64_t weekday) const {
        for (const auto& box : tester->dtxCheckboxes())
            if (box->tag() == weekday) return box;
        return nullptr;
    }
    // A picker has no empty state, so a missing value shows as the default date on dark gray. Both
    // are compared, since the date alone could also be a real one.
    static bool showsNoValue(const ui::DatePicker& picker) {
        return picker.dateValue() == Self::defaultDate() && picker.backgroundColor() == ui::Color::darkGrayColor();
    }
    // The per-company date rows: picker, set-to-now and clear.
    std::vector<std::shared_ptr<ui::Control>> dateRows() const {
        return {tester->firstLaunchDatePicker(),          tester->firstLaunchDateSetToNowButton(),   tester->firstLaunchDateClearButton(),
                tester->feedLastUpdatedDatePicker(),      tester->feedLastUpdatedDateSetToNowButton(), tester->feedLastUpdatedDateClearButton(),
                tester->bankingLastUpdatedDatePicker(),   tester->bankingLastUpdatedDateSetToNowButton(),
                tester->bankingLastUpdatedDateClearButton()};
    }
    // The date rows plus the other buttons that depend on a signed-in company. After a company
    // switch the test checks just the date rows, so the two lists are kept apart.
    std::vector<std::shared_ptr<ui::Control>> signedInControls() const {
        auto controls = dateRows();
        for (const auto& control : std::vector<std::shared_ptr<ui::Control>>{
                 tester->restoreFTUStateButton(), tester->showAllActivityButton(), tester->firstLaunchDateShowOlderActivityButton(),
                 tester->feedResetButton(), tester->feedClearAndRefreshButton(), tester->feedRefreshButton(), tester->introStateButton()})
            controls.push_back(control);
        return controls;
    }

    std::shared_ptr<Self> tester;
    std::vector<std::shared_ptr<ZKPNavigationCommand>> started;
    std::vector<std::pair<std::string, base::Value>> posted;
    std::vector<base::ObserverToken> tokens;
    int timerFired = 0;
};

// Opening the window with no stored list writes the default 2 and 5 instead of merely showing it,
// as the read straight after open() proves.
TEST_F(CompanionTesterTest, AbsentWeekdaysStoreMondayAndThursdayAndTheBoxesEditTheList) {
    ASSERT_FALSE(base::UserDefaults::standard().arrayForKey(kDaysOfWeekToCheckForDTX));
    open();
    EXPECT_EQ(days(), (std::vector<std::int64_t>{2, 5}));
    for (std::int64_t weekday = 2; weekday <= 6; ++weekday)
        EXPECT_EQ(box(weekday)->state() == ui::ControlState::On, weekday == 2 || weekday == 5) << weekday;
    // The click on 5, which is on by default, takes it out and turns {2, 5} into {2}; the click on
    // 3 then adds it, giving {2, 3}.
    box(5)->performClick();
    EXPECT_EQ(days(), (std::vector<std::int64_t>{2}));
    box(3)->performClick();
    EXPECT_EQ(days(), (std::vector<std::int64_t>{2, 3}));
    // Once the mirror has had its second, the boxes must still follow the edited list and not fall
    // back to the default days.
    advance(1);
    EXPECT_EQ(box(3)->state(), ui::ControlState::On);
    EXPECT_EQ(box(5)->state(), ui::ControlState::Off);
}

TEST_F(CompanionTesterTest, APickedFirstLaunchMomentStoresItsMidnightAndClearsAndRefreshesTheFeed) {
    feed->setEnabledServiceClasses({fakeV1()});
    // One item is put into the feed beforehand, so the empty array further down proves a clearing
    // and not a feed that was empty all along.
    feed->setNotificationsArray({std::make_shared<KeyedItem>("a", 10, "A")});
    open();
    // Midnight three days ago plus (15 * 60 + 30) * 60 = 55,800 seconds gives 15:30. A time well
    // away from midnight makes the cut to the start of the day visible.
    const base::Date afternoon = startOfDay(base::Clock::now().addingTimeInterval(-3 * 86400.0)).addingTimeInterval((15 * 60 + 30) * 60.0);
    tester->firstLaunchDatePicker()->setDateValue(afternoon);
    tester->firstLaunchDatePicker()->performClick();
    EXPECT_EQ(stored(FIRST_TIME_LAUNCH_DATE).asDate(), startOfDay(afternoon));
    EXPECT_TRUE(feed->notificationsArray().empty());
    EXPECT_EQ(v1.size(), 1u) << "refreshed at once";
    // The picker was set to 15:30. After a second it has to show the midnight that was stored, on
    // the normal background that marks a real value.
    advance(1);
    EXPECT_EQ(tester->firstLaunchDatePicker()->dateValue(), startOfDay(afternoon));
    EXPECT_EQ(tester->firstLaunchDatePicker()->backgroundColor(), ui::Color::controlBackgroundColor());

    // Clearing stores a null value, and the picker shows it at once, with no move of the clock in
    // between.
    tester->firstLaunchDateClearButton()->performClick();
    EXPECT_TRUE(stored(FIRST_TIME_LAUNCH_DATE).isNull());
    EXPECT_TRUE(showsNoValue(*tester->firstLaunchDatePicker()));
}

// Return changes hands between two buttons: it belongs to the fire button while the picker merely
// mirrors the service, and to the set button while an edit is pending. The edit is held back from
// the service until the set button is used.
TEST_F(CompanionTesterTest, APendingNextRefreshEditTakesReturnAndMovesTheFireDate) {
    startRefreshService();
    open();
    auto picker = tester->nextRefreshDatePicker();
    auto set = tester->nextRefreshDateSetTimerButton();
    EXPECT_EQ(picker->dateValue(), feed->refreshService()->nextRefreshDate());
    EXPECT_FALSE(set->isEnabled());
    EXPECT_EQ(tester->nextRefreshDateFireTimerButton()->keyEquivalent(), "\r");

    // With 120 seconds to go, the two one-second advances below cannot bring the timer due, so the
    // single firing counted at the end comes from the click.
    const base::Date edited = base::Clock::now().addingTimeInterval(120);
    picker->setDateValue(edited);
    picker->performClick();
    EXPECT_TRUE(set->isEnabled());
    EXPECT_EQ(set->keyEquivalent(), "\r");
    EXPECT_EQ(tester->nextRefreshDateFireTimerButton()->keyEquivalent(), "");
    advance(1);
    EXPECT_EQ(picker->dateValue(), edited) << "the mirror leaves a pending edit alone";
    // Return reaches the set button through its key equivalent, which is handled by the key
    // window. Asserting this first keeps a focus problem from looking like a lost edit.
    ASSERT_TRUE(tester->window()->isKeyWindow());
    ui::User::shared().pressKey("\r");
    EXPECT_EQ(feed->refreshService()->nextRefreshDate(), edited);
    EXPECT_FALSE(set->isEnabled());
    // The set button goes off at once, while the return of the key to the fire button is checked
    // after the next mirroring.
    advance(1);
    EXPECT_EQ(tester->nextRefreshDateFireTimerButton()->keyEquivalent(), "\r");

    tester->nextRefreshDateFireTimerButton()->performClick();
    zktest::pumpPending();
    EXPECT_EQ(timerFired, 1) << "fired through the refresh service";
}

// A pending edit is shielded from the mirror as long as the service runs. Once the service has
// stopped, the edit is dropped and the row shows no value.
TEST_F(CompanionTesterTest, AStoppedRefreshServiceDisablesTheRefreshRowWithinASecond) {
    startRefreshService();
    open();
    // The action alone counts as an edit, even with the date left as it was.
    tester->nextRefreshDatePicker()->performClick();  // an edit pending
    ASSERT_TRUE(tester->nextRefreshDateSetTimerButton()->isEnabled());
    feed->refreshService()->stopService();
    advance(1);
    EXPECT_FALSE(tester->nextRefreshDateFireTimerButton()->isEnabled());
    EXPECT_FALSE(tester->nextRefreshDateSetTimerButton()->isEnabled());
    EXPECT_FALSE(tester->nextRefreshDatePicker()->isEnabled());
    EXPECT_TRUE(showsNoValue(*tester->nextRefreshDatePicker()));
    // With the row's own buttons disabled, Return passes on to the feed's refresh button.
    EXPECT_EQ(tester->feedRefreshButton()->keyEquivalent(), "\r");
    // Sending the action directly gets past the disabled picker, so the handler itself has to
    // refuse the edit.
    tester->nextRefreshDatePicker()->sendAction();
    EXPECT_FALSE(tester->nextRefreshDateSetTimerButton()->isEnabled()) << "no edit while the service is stopped";
}

TEST_F(CompanionTesterTest, TheStateMatrixAndTheIntroBoxStoreAndPostOnTheNextTurn) {
    open();
    // The row index is the stored state, so the cell in row 2 must store 2 and post 2.
    tester->sidelookAppStateMatrix()->cellAtRowColumn(2, 0)->performClick();
    EXPECT_TRUE(posted.empty()) << "on the next turn of the run loop";
    zktest::pumpPending();
    EXPECT_EQ(base::UserDefaults::standard().integerForKey(kSidelookAppStateKey), 2);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, SidelookAppStateChangedNotification);
    EXPECT_EQ(posted[0].second.integerValue(), 2);

    // The box is the inverse of the stored flag: On means the intro has not been dismissed, so the
    // click that turns it off stores and posts true.
    ASSERT_EQ(tester->introStateButton()->state(), ui::ControlState::On);
    tester->introStateButton()->performClick();
    zktest::pumpPending();
    EXPECT_TRUE(base::UserDefaults::standard().boolForKey(INTRO_STATE_IS_DISMISSED));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].first, SidelookIntroStateDismissedNotification);
    EXPECT_TRUE(posted[1].second.isBool() && posted[1].second.boolValue());

    // The companion's own posts are mirrored; a state outside 0 to 2 leaves the selection.
    auto& center = base::NotificationCenter::defaultCenter();
    // These posts are handled while post() runs, so no pump stands between them and the checks.
    // State 1 selects row 1, and the later 7 has no row and leaves it there.
    center.post(SidelookAppStateChangedNotification, std::make_shared<base::Value>(std::int64_t(1)));
    EXPECT_EQ(tester->sidelookAppStateMatrix()->selectedRow(), 1);
    center.post(SidelookAppStateChangedNotification, std::make_shared<base::Value>(std::int64_t(7)));
    EXPECT_EQ(tester->sidelookAppStateMatrix()->selectedRow(), 1);
    center.post(SidelookIntroStateDismissedNotification, std::make_shared<base::Value>(false));
    EXPECT_EQ(tester->introStateButton()->state(), ui::ControlState::On);
}

TEST_F(CompanionTesterTest, FiltersFollowTheirBoxes) {
    open();
    tester->showAllActivityButton()->performClick();
    // The preference is compared with the box and not with a fixed value, so the check holds
    // whichever state the filter starts in.
    EXPECT_EQ(ConfigurationPreferencesController::showAllActivityItems(), tester->showAllActivityButton()->state() == ui::ControlState::On);
    tester->firstLaunchDateShowOlderActivityButton()->performClick();
    EXPECT_EQ(ConfigurationPreferencesController::showOlderActivityItems(),
              tester->firstLaunchDateShowOlderActivityButton()->state() == ui::ControlState::On);
    // Changed past the window, so the box can learn of it through the mirror a second later.
    ConfigurationPreferencesController::setShowAllActivityItems(false);
    advance(1);
    EXPECT_EQ(tester->showAllActivityButton()->state(), ui::ControlState::Off);
}

TEST_F(CompanionTesterTest, WithoutASignedInCompanyNoCompanyDateIsWritten) {
    shell->context->setLoginStatus(2);
    open();
    EXPECT_FALSE(tester->userCompanyContext());
    for (const auto& control : signedInControls()) EXPECT_FALSE(control->isEnabled()) << control->describe();
    // The v1 feed service's query (built for its pop-up title) writes its own first-launch date when absent.
    ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(), FIRST_TIME_LAUNCH_DATE));
    // Actions that reach the tester all the same (as a stale button would).
    using Action = void (Self::*)();
    // Pointers to members call the actions without going through the disabled controls. The guard
    // against a missing company must thus sit in the actions themselves.
    for (Action action : {&Self::firstLaunchDateChanged, &Self::firstLaunchDateSetToNow, &Self::feedLastUpdatedDateChanged,
                          &Self::feedLastUpdatedDateSetToNow, &Self::bankingLastUpdatedDateChanged, &Self::bankingLastUpdatedDateSetToNow,
                          &Self::restoreFTUState})
        ((*tester).*action)();
    for (auto key : {FIRST_TIME_LAUNCH_DATE, FEED_LAST_UPDATED_DATE, LATEST_BANKING_ACTIVITY_DATE}) EXPECT_TRUE(stored(key).isNull()) << key;
    // Restoring first use without a company must not start a sign-out either.
    EXPECT_TRUE(started.empty());

    // Sign-in, sign-out and company switch re-read everything.
    base::NotificationCenter::defaultCenter().post(SidelookLoggedInNotification, std::shared_ptr<ZKPUserCompanyContext>(shell->context));
    for (const auto& control : signedInControls()) EXPECT_FALSE(control->isEnabled()) << "a context not signed in counts as none";
    // The notification is posted again after the status changes, and the controls are read after
    // that second post.
    shell->context->setLoginStatus(1);
    base::NotificationCenter::defaultCenter().post(SidelookLoggedInNotification, std::shared_ptr<ZKPUserCompanyContext>(shell->context));
    for (const auto& control : signedInControls()) EXPECT_TRUE(control->isEnabled()) << control->describe();
    EXPECT_EQ(tester->companyNameField()->stringValue(), std::string("Company (unknown, ") + vexotest::kRealmId + ")");
    base::NotificationCenter::defaultCenter().post(ZKPN_COMPANY_WILL_SWITCH);
    EXPECT_FALSE(tester->userCompanyContext());
    for (const auto& control : dateRows()) EXPECT_FALSE(control->isEnabled()) << control->describe();
    EXPECT_EQ(tester->companyNameField()->stringValue(), "");
}

// Restoring stops the refresh service, resets the feed, defaults and filter, posts both
// notifications and finishes by starting the sign-out command, which here is just recorded.
TEST_F(CompanionTesterTest, RestoringFirstUseResetsTheCompanionAndEndsInSignOut) {
    startRefreshService();
    auto& defaults = base::UserDefaults::standard();
    // The values start out different from what the reset must leave: 2 against 0, true against
    // false, false against true. One that was skipped would therefore show up.
    defaults.setInteger(2, kSidelookAppStateKey);
    defaults.setBool(true, INTRO_STATE_IS_DISMISSED);
    defaults.setBool(false, Self::kStaySignedInKey);
    defaults.setBool(false, kShowSidelookInMenuBar);
    ConfigurationPreferencesController::setShowOlderActivityItems(true);
    // The filter's change makes the feed reset and refresh; a refresh under way keeps that refresh (and its
    // restart of the timer) out of the way.
    feed->setIsRefreshing(true);
    ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(base::Clock::now()), FEED_LAST_UPDATED_DATE));
    ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(base::Clock::now()), LATEST_BANKING_ACTIVITY_DATE));
    open();
    tester->restoreFTUStateButton()->performClick();
    EXPECT_FALSE(feed->refreshService()->isServiceActive());
    EXPECT_EQ(defaults.integerForKey(kSidelookAppStateKey), 0);
    EXPECT_FALSE(defaults.boolForKey(INTRO_STATE_IS_DISMISSED));
    EXPECT_TRUE(defaults.boolForKey(Self::kStaySignedInKey));
    EXPECT_TRUE(defaults.boolForKey(kShowSidelookInMenuBar));
    EXPECT_FALSE(ConfigurationPreferencesController::showOlderActivityItems());
    // The feed reset removes the three dates through the companion, the first launch among them.
    for (auto key : {FIRST_TIME_LAUNCH_DATE, FEED_LAST_UPDATED_DATE, LATEST_BANKING_ACTIVITY_DATE}) EXPECT_TRUE(stored(key).isNull()) << key;
    // The next-refresh picker belongs in this list because its service has been stopped, the other
    // three because their dates are gone.
    for (const auto& picker : {tester->firstLaunchDatePicker(), tester->feedLastUpdatedDatePicker(), tester->bankingLastUpdatedDatePicker(),
                               tester->nextRefreshDatePicker()})
        EXPECT_TRUE(showsNoValue(*picker));
    // Both posts are expected right after the click without a pump, the intro first and the app
    // state second. The size is asserted before the elements are read.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].first, SidelookIntroStateDismissedNotification);
    EXPECT_FALSE(posted[0].second.boolValue());
    EXPECT_EQ(posted[1].first, SidelookAppStateChangedNotification);
    EXPECT_EQ(posted[1].second.integerValue(), 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<SignOutNavigationCommand>(started[0]));
}

TEST_F(CompanionTesterTest, WithoutACompanionTheRefreshRowIsOffAndTheTesterStillWritesItsOwnValues) {
    // A null shared controller takes the companion away, and with it the feed that the refresh row
    // works on.
    StatusItemControllerInterface::setSharedMenuBarController(nullptr);
    ConfigurationPreferencesController::setShowOlderActivityItems(true);
    open();
    EXPECT_FALSE(tester->nextRefreshDateFireTimerButton()->isEnabled());
    EXPECT_FALSE(tester->nextRefreshDatePicker()->isEnabled());
    tester->feedRefreshButton()->performClick();
    tester->restoreFTUStateButton()->performClick();
    // With no feed to reset, the first-launch date ends as today's midnight, whereas the restore
    // through the companion leaves it null.
    EXPECT_EQ(stored(FIRST_TIME_LAUNCH_DATE).asDate(), startOfDay(base::Clock::now()));
    EXPECT_TRUE(base::UserDefaults::standard().boolForKey(Self::kStaySignedInKey));
    EXPECT_FALSE(ConfigurationPreferencesController::showOlderActivityItems());
    ASSERT_EQ(started.size(), 1u);
    // The placeholder is 11:11:11, or 39,600 + 660 + 11 = 40,271 seconds after midnight, so it
    // cannot equal a picked first-launch date, which is cut to midnight.
    EXPECT_EQ(Self::defaultDate(), startOfDay(Self::defaultDate()).addingTimeInterval(11 * 3600 + 11 * 60 + 11));
}

}  // namespace
}  // namespace sidelooktest

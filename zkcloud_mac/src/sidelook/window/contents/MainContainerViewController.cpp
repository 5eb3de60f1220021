/*
 * Builds the companion window's content views in code and swaps them inside one container as
 * login, company, feed and intro notifications arrive. The handlers first update the shared state,
 * which is the isSigningIn_ flag and the stored intro flag, and then ask for a view;
 * showAppropriateView turns that state into a choice. The show methods put a view up through
 * place(), which clears the container first, and take one down by removing it from its superview.
 * Dismissing the intro is the exception: the feed view is added beside the intro so that one can
 * fade before the other slides in.
 */
#include "sidelook/window/contents/MainContainerViewController.h"

#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "reusable/ColorView.h"
#include "reusable/VrlButtonCell.h"
#include "sidelook/SidelookCompanion.h"
#include "sidelook/SidelookText.h"
#include "login/ZKNSingleSignOnManager.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "ui/AnimationContext.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/Color+Helpers.h"
#include "utilities/View+LayerHelp.h"  // kZKNDefaultFadeDuration
#include "utilities/ZKPUtilities.h"

namespace {

// Shared by the content views. The fixed frames below are worked out from it: a 280 wide control
// at x 20 leaves 20 on the right, and a 100 wide button at x 110 leaves 110 on both sides.
constexpr double kWidth = 320, kHeight = 348;

using sidelook::localized;

using sidelook::feedController;

}  // namespace

// Creates the views, publishes them through the weak fields and only then calls awakeFromNib,
// which reads those fields without null checks. The local shared pointers keep the views alive
// until that call returns. The frames stack without overlap: the button covers y 20 to 50, the
// table 70 to 166, the second promotion text 176 to 196, the first 206 to 286, and the title
// starts at 296.
void IntroStateViewController::loadView() {
    mainView_ = ColorView::make({0, 0, kWidth, kHeight});
    auto title = ui::TextField::make({}, {20, 296, 280, 30});
    title->setFont(ui::Font::named("HelveticaNeue", 13));
    auto promo1 = ui::TextField::make({}, {20, 206, 280, 80});
    auto promo2 = ui::TextField::make({}, {20, 176, 280, 20});
    auto table = ui::TableView::make({20, 70, 280, 96});
    // The column, the view factory and the lookup in viewForTableColumn all use kBenefitsColumn as
    // identifier. They have to stay the same for the lookup to find this factory.
    table->addTableColumn({std::string(kBenefitsColumn), {}, 280});
    table->registerViewFactory(std::string(kBenefitsColumn), [] {
        // The 24 high image at y 4 is centred in the 32 high cell, and the text from x 32 with
        // width 248 ends at the cell's edge, 280.
        auto cell = ui::TableCellView::make({0, 0, 280, 32});
        auto image = ui::ImageView::make({}, {0, 4, 24, 24});
        auto text = ui::TextField::make({}, {32, 6, 248, 20});
        cell->addSubview(image);
        cell->addSubview(text);
        cell->setImageView(image);
        cell->setTextField(text);
        return cell;
    });
    auto ok = ui::Button::make({}, {110, 20, 100, 30});
    // The handler holds the controller weakly, so it does not keep the controller alive, and a
    // click that arrives after its end does nothing.
    std::weak_ptr<IntroStateViewController> weak = weak_from_this();
    setActionHandler("okButtonClicked:", [weak](ui::UserInterfaceItem*) {
        if (auto self = weak.lock()) self->okButtonClicked();
    });
    ok->setAction("okButtonClicked:");
    // shared_from_this needs a controller that is already owned by a shared pointer, so create it
    // with std::make_shared before its view is loaded.
    ok->setTarget(shared_from_this());
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{title, promo1, promo2, table, ok})
        mainView_->addSubview(view);
    titleTextField_ = title;
    promoTextField1_ = promo1;
    promoTextField2_ = promo2;
    benefitsTableView_ = table;
    okButton_ = ok;
    setView(mainView_);
    awakeFromNib();
}

// Fills in the texts, colours, button cell and table data. Call it only after loadView has set the
// weak fields, since each accessor used here is dereferenced at once.
void IntroStateViewController::awakeFromNib() {
    const auto white = ZKPUtilities::colorFromHEX(0xFFFFFF);
    const auto text = ZKPUtilities::colorFromHEX(0x404040);
    mainView_->setBackgroundColor(white);
    auto promo1 = promoTextField1();
    auto promo2 = promoTextField2();
    promo1->setTextColor(text);
    promo2->setTextColor(text);
    titleTextField()->setStringValue(localized("SIDELOOK_INTRO_STATE_TITLE_TEXT", "Welcome to Sidelook!"));
    promo1->setStringValue(localized("SIDELOOK_INTRO_STATE_PROMO_TEXT_1",
                                     "Zelkara has your back!\nWe\u2019ll keep an eye on your business\nand notify you when "
                                     "something\nneeds your attention."));
    promo2->setStringValue(localized("SIDELOOK_INTRO_STATE_PROMO_TEXT_2", "You can count on us to tell you when:"));
    auto ok = okButton();
    auto cell = std::make_shared<VrlButtonCell>();
    cell->awakeFromNib();
    cell->setImagePrefix(std::string(kVrlLightBackgroundImagePrefix));
    ok->setCell(cell);
    ok->setTitle(localized("SIDELOOK_INTRO_STATE_OK_BUTTON_TITLE", "Got it"));
    // The rows have to be in place before reloadData below, because the table takes its row count
    // from this vector. The text is localized once, here, and not again for each cell.
    benefitsTableData_ = {base::Dictionary{
        {std::string(kBenefitsTextKey), base::Value(localized("SIDELOOK_INTRO_STATE_BANK_BENEFIT", "Bank transactions need sorting"))},
        {std::string(kBenefitsImageKey), base::Value("icon_activity_feed_banking")}}};
    auto table = benefitsTableView();
    table->setDataSource(shared_from_this());
    table->setDelegate(shared_from_this());
    table->reloadData();
}

std::int64_t IntroStateViewController::numberOfRowsInTableView(ui::TableView&) {
    return static_cast<std::int64_t>(benefitsTableData_.size());
}

std::shared_ptr<ui::View> IntroStateViewController::viewForTableColumn(ui::TableView& tableView, const ui::TableColumn*,
                                                                       std::int64_t row) {
    // Rejects negative rows before the cast to an unsigned type, which would turn -1 into a huge
    // index. With the single benefit above, row 0 passes and row 1 gives null.
    if (row < 0 || static_cast<std::size_t>(row) >= benefitsTableData_.size()) return nullptr;
    auto cell = std::dynamic_pointer_cast<ui::TableCellView>(tableView.makeViewWithIdentifier(std::string(kBenefitsColumn)));
    if (!cell) return nullptr;
    const auto& benefit = benefitsTableData_[static_cast<std::size_t>(row)];
    // A missing key or a value that is not a string leaves the text of the cell as it was, and the
    // same goes for the image below.
    if (const base::Value* text = benefit.find(kBenefitsTextKey); text && text->isString() && cell->textField())
        cell->textField()->setStringValue(*text->asString());
    if (const base::Value* image = benefit.find(kBenefitsImageKey); image && image->isString() && cell->imageView())
        cell->imageView()->setImageName(*image->asString());
    return cell;
}

void IntroStateViewController::okButtonClicked() {
    // The flag has to be stored before the notification is posted. The dismissal ends in
    // showAppropriateView, which reads the flag and would put the intro back if it were still
    // false.
    base::UserDefaults::standard().setBool(true, INTRO_STATE_IS_DISMISSED);
    base::NotificationCenter::defaultCenter().post(SidelookIntroStateDismissedNotification, std::make_shared<base::Value>(true));
}

// Registers the observers here and not in the constructor, because a weak pointer to the
// controller can be taken only once a shared pointer owns it. Both notifications hide the sign-in
// button.
std::shared_ptr<SignedOutStateViewController> SignedOutStateViewController::make() {
    auto controller = std::make_shared<SignedOutStateViewController>();
    std::weak_ptr<SignedOutStateViewController> weak = controller;
    // Hiding goes through setSigningInState, which loads the view if needed, so a notification
    // that comes before the view was shown is handled too.
    auto hideButton = [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->setSigningInState(true);
    };
    auto& center = base::NotificationCenter::defaultCenter();
    controller->observations_.push_back(center.addObserver(ZKPN_COMPANY_WILL_SWITCH, nullptr, hideButton));
    controller->observations_.push_back(center.addObserver(kCompanyOpenedNotification, nullptr, hideButton));
    return controller;
}

void SignedOutStateViewController::loadView() {
    mainView_ = ColorView::make({0, 0, kWidth, kHeight});
    signInButton_ = ui::Button::make({}, {110, 160, 100, 30});
    std::weak_ptr<SignedOutStateViewController> weak = weak_from_this();
    setActionHandler("signInButtonClicked:", [weak](ui::UserInterfaceItem*) {
        if (auto self = weak.lock()) self->signInButtonClicked();
    });
    signInButton_->setAction("signInButtonClicked:");
    signInButton_->setTarget(shared_from_this());
    mainView_->addSubview(signInButton_);
    setView(mainView_);

    auto cell = std::make_shared<VrlButtonCell>();
    cell->awakeFromNib();
    cell->setImagePrefix(std::string(kVrlLightBackgroundImagePrefix));
    signInButton_->setCell(cell);
    signInButton_->setTitle(localized("LOGIN.LOGIN.BUTTON.TITLE", "Sign In"));
    signInButton_->setToolTip(localized("LOGIN.BUTTON.SIGNIN.TOOLTIP", "Sign into your Zelkara account."));
    // The button starts hidden; setSigningInState(false) reveals it. MainContainerViewController
    // makes that call right after it places this view.
    signInButton_->setHidden(true);
}

// Asks for the view first because signInButton_ is null until loadView has run.
void SignedOutStateViewController::setSigningInState(bool signingIn) {
    (void)view();
    signInButton_->setHidden(signingIn);
}

void SignedOutStateViewController::signInButtonClicked() {
    // Only brings up the front company, and does nothing when there is none. The button is not
    // hidden here; that follows from the company notifications observed in make().
    if (auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController()) front->showCompany();
}

// Builds and fills the view in one go, with no separate awakeFromNib step. It has no actions to
// handle, so it needs no weak pointer to itself.
void EmptyStateViewController::loadView() {
    mainView_ = ColorView::make({0, 0, kWidth, kHeight});
    auto headline = ui::TextField::make({}, {20, 200, 280, 30});
    auto information = ui::TextField::make({}, {20, 150, 280, 40});
    auto image = ui::ImageView::make({}, {60, 20, 200, 120});
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{headline, information, image})
        mainView_->addSubview(view);
    noActivityTextField_ = headline;
    informtationTextField_ = information;
    emptyImage_ = image;
    setView(mainView_);

    const auto grey = rgbColorWithRed(181, 188, 195);
    mainView_->setBackgroundColor(rgbColorWithRed(243, 248, 254));
    headline->setTextColor(grey);
    headline->setFont(ui::Font::named("HelveticaNeue", 18));
    headline->setAlignment(ui::TextAlignment::Center);
    headline->setStringValue(localized("SIDELOOK_EMPTY_STATE_NO_ACTIVITY", "No activity yet!"));
    information->setTextColor(grey);
    information->setFont(ui::Font::named("HelveticaNeue", 16));
    information->setAlignment(ui::TextAlignment::Center);
    information->setStringValue(localized("SIDELOOK_EMPTY_STATE_INFORMATION", "Get started by connecting\nto your bank."));
    image->setImageName("empty_example");
}

// Registration needs weak_from_this, which is empty inside a constructor, so it is done after
// make_shared. A controller built directly would not follow any notification.
std::shared_ptr<MainContainerViewController> MainContainerViewController::make() {
    auto controller = std::make_shared<MainContainerViewController>();
    controller->registerForNotifications();
    return controller;
}

// Creates the container that place() fills. Its origin is 0, 0, so its frame can also serve as the
// frame of a child inside it.
void MainContainerViewController::loadView() {
    ZK_DCHECK_MAIN_THREAD();
    auto view = ui::View::make({0, 0, kWidth, kHeight});
    activityContainerView_ = ui::View::make({0, 0, kWidth, kHeight});
    view->addSubview(activityContainerView_);
    setView(view);
}

void MainContainerViewController::registerForNotifications() {
    ZK_DCHECK_MAIN_THREAD();
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<MainContainerViewController> weak = weak_from_this();
    // Captures by reference because it is only called within this method. The observer it
    // registers outlives the method, so that one copies the handler and the weak pointer, and it
    // skips the call once the controller is gone.
    auto on = [&](std::string_view name, std::function<void(MainContainerViewController&, const base::Notification&)> handler) {
        observations_.push_back(center.addObserver(name, nullptr, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock()) handler(*self, n);
        }));
    };
    // Clears the flag before showing the view, because showSignedOutView passes it on to the
    // button. If it were still true, the user would see a signed-out view without a sign-in
    // button.
    on(SidelookLoggedOutNotification, [](auto& self, const auto&) {
        self.isSigningIn_ = false;
        self.showSignedOutView(true);
    });
    // The flag has to be cleared first here too: showSignedOutView(false) ends in
    // showAppropriateView, which would place the signed-out view again while a sign-in counts as
    // under way.
    on(SidelookLoggedInNotification, [](auto& self, const auto&) {
        self.isSigningIn_ = false;
        self.showSignedOutView(false);
    });
    on(ZKPN_COMPANY_WILL_SWITCH, [](auto& self, const auto& n) { self.signingIn(n); });
    on(kOAuthLoginWillStartNotification, [](auto& self, const auto& n) { self.signingIn(n); });
    on(SidelookAppStateChangedNotification, [](auto& self, const auto& n) { self.sidelookAppStateChanged(n); });
    // After the turn, so that the feed table has read the feed first.
    on(ZKN_NOTIFICATIONS_DID_SYNC, [weak](auto&, const auto&) {
        // The queued block captures the weak pointer and locks it again, since the controller may
        // be gone by the time the block runs.
        base::DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock()) self->showAppropriateView();
        });
    });
    on(SidelookIntroStateDismissedNotification, [](auto& self, const auto& n) { self.introStateDismissed(n); });
    on(kCompanyOpenedNotification, [](auto& self, const auto&) {
        self.isSigningIn_ = false;
        self.showSignedOutView(false);
        self.showAppropriateView();
    });
    // Closes the feed before the view is chosen, so that the choice is not made ahead of the
    // close. There may be no feed controller, in which case only the choice is made.
    on(kZKTContextWillSwitchNotification, [](auto& self, const auto&) {
        if (auto feed = feedController()) feed->closeFeed();
        self.showAppropriateView();
    });
    // Asks for a refresh and chooses from the rows known at that moment. Rows that arrive with a
    // later sync are picked up by the did-sync handler above.
    on(kZKTContextDidSwitchNotification, [](auto& self, const auto&) {
        if (auto feed = feedController()) feed->refreshNotificationsNow();
        self.showAppropriateView();
    });
}

// Creates the controller on first use, as the three accessors below do. Reading one can therefore
// have an effect; code that must not create a controller tests the field instead.
std::shared_ptr<StatusNotificationsViewController> MainContainerViewController::statusNotificationsViewController() {
    ZK_DCHECK_MAIN_THREAD();
    if (!statusNotificationsViewController_) statusNotificationsViewController_ = StatusNotificationsViewController::make();
    return statusNotificationsViewController_;
}
std::shared_ptr<IntroStateViewController> MainContainerViewController::introStateViewController() {
    ZK_DCHECK_MAIN_THREAD();
    if (!introStateViewController_) introStateViewController_ = std::make_shared<IntroStateViewController>();
    return introStateViewController_;
}
std::shared_ptr<SignedOutStateViewController> MainContainerViewController::signedOutStateViewController() {
    ZK_DCHECK_MAIN_THREAD();
    if (!signedOutStateViewController_) signedOutStateViewController_ = SignedOutStateViewController::make();
    return signedOutStateViewController_;
}
std::shared_ptr<EmptyStateViewController> MainContainerViewController::emptyStateViewController() {
    ZK_DCHECK_MAIN_THREAD();
    if (!emptyStateViewController_) emptyStateViewController_ = std::make_shared<EmptyStateViewController>();
    return emptyStateViewController_;
}

// Loads the view if needed, which is why the const is cast away. It returns the last subview, so
// while the intro fades out the answer is already the feed view, which was added after it.
std::shared_ptr<ui::View> MainContainerViewController::placedView() const {
    ZK_DCHECK_MAIN_THREAD();
    (void)const_cast<MainContainerViewController*>(this)->view();
    const auto& subviews = activityContainerView_->subviews();
    return subviews.empty() ? nullptr : subviews.back();
}

// Makes the feed controller exist up front, even when the signed-out view is the one to go up. A
// missing companion counts as not logged in.
void MainContainerViewController::setupView() {
    ZK_DCHECK_MAIN_THREAD();
    (void)statusNotificationsViewController();
    auto companion = StatusItemController::sharedMenuBarController();
    showSignedOutView(!(companion && companion->isLoggedIn()));
}

// Makes the child the only view in the container. Asking for view() first makes sure that
// activityContainerView_ exists.
void MainContainerViewController::place(const std::shared_ptr<ui::View>& child) {
    ZK_DCHECK_MAIN_THREAD();
    (void)view();
    // A child that is already in the container is left alone, with its frame and its siblings.
    // This keeps repeated calls cheap and lets the feed view go on sliding when
    // introStateDismissed chooses it again.
    if (child->superview() != activityContainerView_) {
        child->setFrame(activityContainerView_->frame());
        // Iterates over a copy, because removeFromSuperview changes the container's own list of
        // subviews.
        for (auto subview : std::vector<std::shared_ptr<ui::View>>(activityContainerView_->subviews())) subview->removeFromSuperview();
        activityContainerView_->addSubview(child);
    }
}

// Takes the view down and drops the controller, so the next show starts with a new one. The
// isViewLoaded test avoids building a view merely to remove it, and a null controller is accepted.
template <class T>
static void removeChild(std::shared_ptr<T>& controller) {
    if (!controller) return;
    if (controller->isViewLoaded()) controller->view()->removeFromSuperview();
    controller.reset();
}

// Showing only places the view; hiding also chooses a successor. That asymmetry ends the mutual
// calls: showAppropriateView calls this with true, which does not call back.
void MainContainerViewController::showSignedOutView(bool show) {
    ZK_DCHECK_MAIN_THREAD();
    if (show) {
        place(signedOutStateViewController()->view());
        // Set on each show, as a new view starts with its button hidden and a reused one may hold
        // the state of an earlier sign-in. The field is set by now, since the accessor above
        // created the controller if needed.
        signedOutStateViewController_->setSigningInState(isSigningIn_);
    } else {
        removeChild(signedOutStateViewController_);
    }
    view()->setNeedsDisplay();
    if (!show) showAppropriateView();
}

void MainContainerViewController::showIntroStateView(bool show) {
    ZK_DCHECK_MAIN_THREAD();
    if (show) place(introStateViewController()->view());
    else removeChild(introStateViewController_);
    view()->setNeedsDisplay();
}

void MainContainerViewController::showEmptyStateView(bool show) {
    ZK_DCHECK_MAIN_THREAD();
    if (show) place(emptyStateViewController()->view());
    else removeChild(emptyStateViewController_);
    view()->setNeedsDisplay();
}

// Unlike the other views, hiding this one keeps its controller, because showAppropriateView reads
// the notification list from it. The test on the field avoids creating a controller just to hide
// it.
void MainContainerViewController::showNotificationsView(bool show) {
    ZK_DCHECK_MAIN_THREAD();
    if (show) place(statusNotificationsViewController()->view());
    else if (statusNotificationsViewController_ && statusNotificationsViewController_->isViewLoaded())
        statusNotificationsViewController_->view()->removeFromSuperview();
    view()->setNeedsDisplay();
}

// Chooses in a fixed order: an intro not yet dismissed wins, then a sign-in under way, then the
// feed if it has rows, else the empty view. For example, with the intro dismissed, no sign-in and
// two rows, the intro and empty controllers are dropped and the feed is placed. Login itself is
// not tested here; setupView and the login handlers deal with it.
void MainContainerViewController::showAppropriateView() {
    ZK_DCHECK_MAIN_THREAD();
    if (!base::UserDefaults::standard().boolForKey(INTRO_STATE_IS_DISMISSED)) {
        showNotificationsView(false);
        showEmptyStateView(false);
        showIntroStateView(true);
    } else if (isSigningIn_) {
        showSignedOutView(true);
    } else {
        showIntroStateView(false);
        if (!statusNotificationsViewController()->notificationList().empty()) {
            showEmptyStateView(false);
            showNotificationsView(true);
        } else {
            showEmptyStateView(true);
        }
    }
}

void MainContainerViewController::signingIn(const base::Notification&) {
    ZK_DCHECK_MAIN_THREAD();
    // Set before the view is shown, so that the button is hidden at once. The flag stays true
    // until a login, a logout or an opened company clears it.
    isSigningIn_ = true;
    showSignedOutView(true);
}

void MainContainerViewController::sidelookAppStateChanged(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto number = notification.objectAs<base::Value>();
    // Reacts to the introduced state alone. A missing object, one that is not a number and any
    // other state are ignored.
    if (!number || !number->isNumber() || number->integerValue() != StatusItemController::kStateIntroduced) return;
    // Resets the stored flag before showing the intro; otherwise the next showAppropriateView
    // would take the intro away again.
    base::UserDefaults::standard().setBool(false, INTRO_STATE_IS_DISMISSED);
    showIntroStateView(true);
}

// With a true object, fades the intro out and then slides the feed in. Without one, or with false,
// it goes straight to setupView with no animation.
void MainContainerViewController::introStateDismissed(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto flag = notification.objectAs<base::Value>();
    if (!flag || !flag->boolValue()) {
        setupView();
        return;
    }
    (void)view();
    const auto f = activityContainerView_->frame();
    auto feedView = statusNotificationsViewController()->view();
    // Starts the feed just outside the container, one height further along y. With the frame from
    // loadView it begins at y 348 and ends at y 0.
    feedView->setFrame({f.x, f.y + f.height, f.width, f.height});
    // Added directly and not through place(), which would remove the intro before it could fade.
    activityContainerView_->addSubview(feedView);
    // Reads the field and not the accessor, so no intro is created just to be faded. It may be
    // null, which the animation block checks.
    auto intro = introStateViewController_;
    std::weak_ptr<MainContainerViewController> weak = weak_from_this();
    ui::AnimationContext::runAnimationGroup(
        [intro](ui::AnimationContext& context) {
            // The fade is this group's animation, so the slide waits for it.
            context.setDuration(kZKNDefaultFadeDuration);
            if (intro && intro->isViewLoaded()) intro->view()->animator().setAlphaValue(0);
        },
        [weak, f] {
            auto self = weak.lock();
            if (!self) return;
            auto feed = self->statusNotificationsViewController()->view();
            feed->setHidden(false);
            feed->animator().setFrame(f);
            // Removes the faded intro, then lets the usual rules decide. With rows, place() finds
            // the feed already in the container and leaves the slide alone; without rows, the
            // empty view replaces the feed.
            self->showIntroStateView(false);
            self->showAppropriateView();
        });
}

// The sign-in window's views, its four panels with their animations, the company list and the error alerts.
#include <algorithm>

#include "app/ZKPAppContext.h"
#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "base/Timer.h"
#include "config/ZKPAppConfig.h"
#include "login/MRUList.h"
#include "login/ZKNLoginWindowController.h"
#include "login/ZKNSingleSignOnManager.h"
#include "login/ZKNSingleSignOnManagerServices.h"
#include "net/URLConnection.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/OAuthZKWUser.h"
#include "oauth/ZKPRealmManager.h"
#include "reusable/ColorView.h"
#include "reusable/VrlButtonCell.h"
#include "ui/Alert.h"
#include "ui/AnimationContext.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressIndicator.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/Window.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"

namespace {

constexpr double kWindowWidth = 420;
constexpr double kWindowHeight = 620;
constexpr double kPanelHeight = 570;  // the foreground's panels; the corner logo sits above them

// The company table takes the keyboard, so that the arrows move the selection.
class CompanyTableView : public ui::TableView {
public:
    using ui::TableView::TableView;
    bool acceptsFirstResponder() const override { return true; }
};

}  // namespace

// ---- Views ---------------------------------------------------------------------------------------------

void ZKNLoginWindowController::buildViews() {
    auto window = ui::Window::make("", {0, 0, kWindowWidth, kWindowHeight},
                                   ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleMiniaturizable);
    windowBackground_ = ColorView::make({0, 0, kWindowWidth, kWindowHeight});
    windowBackground_->setBackgroundColor(ui::Color::white());
    window->setContentView(windowBackground_);

    startupLogo_ = ui::ImageView::make("ZelkaraLogo", {110, 280, 200, 100});
    startupProgressIndicator_ = ui::ProgressIndicator::make({194, 220, 32, 32}, ui::ProgressIndicatorStyle::Spinning);
    windowForeground_ = ColorView::make({0, 0, kWindowWidth, kPanelHeight});
    cornerLogo_ = ui::ImageView::make("ZelkaraLogoSmall", {16, kPanelHeight + 12, 120, 32});
    cornerProgressIndicator_ = ui::ProgressIndicator::make({kWindowWidth - 40, kPanelHeight + 18, 20, 20},
                                                           ui::ProgressIndicatorStyle::Spinning);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{startupLogo_, startupProgressIndicator_, windowForeground_,
                                                                             cornerLogo_, cornerProgressIndicator_}) {
        windowBackground_->addSubview(view);
    }

    signInBackground_ = ColorView::make({0, 0, kWindowWidth, kPanelHeight});
    webView_ = web::WebView::make({0, 0, kWindowWidth, kPanelHeight}, "", "ZKNLoginWindow");
    signInBackground_->addSubview(webView_);

    fetchingCompanyInfoBackground_ = ColorView::make({0, 0, kWindowWidth, kPanelHeight});
    fetchingCompanyInfoLabel_ = ui::TextField::label("", {40, 270, kWindowWidth - 80, 24});
    fetchingCompanyInfoLabel_->setAlignment(ui::TextAlignment::Center);
    fetchingCompanyInfoBackground_->addSubview(fetchingCompanyInfoLabel_);

    companyListBackground_ = ColorView::make({0, 0, kWindowWidth, kPanelHeight});
    selectACompanyLabel_ = ui::TextField::label("", {20, 20, kWindowWidth - 40, 24});
    auto scroll = ui::ScrollView::make({20, 56, kWindowWidth - 40, kPanelHeight - 136});
    companyListTableView_ = std::make_shared<CompanyTableView>(ui::Rect{0, 0, kWindowWidth - 40, 0});
    companyListTableView_->addTableColumn({"name", "", kWindowWidth - 40});
    companyListTableView_->setRowHeight(kCompanyRowHeight);
    scroll->setDocumentView(companyListTableView_);
    cancelOpenCompanyButton_ = ui::Button::make("", {kWindowWidth - 340, kPanelHeight - 64, 150, 36});
    openCompanyButton_ = ui::Button::make("", {kWindowWidth - 170, kPanelHeight - 64, 150, 36});
    auto openCell = std::make_shared<VrlButtonCell>();
    openCell->awakeFromNib();
    openCompanyButton_->setCell(openCell);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{selectACompanyLabel_, scroll, cancelOpenCompanyButton_,
                                                                             openCompanyButton_}) {
        companyListBackground_->addSubview(view);
    }

    auto me = self();
    companyListTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    companyListTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    companyListTableView_->setTarget(me);
    companyListTableView_->setDoubleAction("openCompanyAction:");
    openCompanyButton_->setTarget(me);
    openCompanyButton_->setAction("openCompanyAction:");
    cancelOpenCompanyButton_->setTarget(me);
    cancelOpenCompanyButton_->setAction("cancelCompanySelectionAction:");
    setActionHandler("openCompanyAction:", [this](ui::UserInterfaceItem*) { openCompanyAction(); });
    setActionHandler("cancelCompanySelectionAction:", [this](ui::UserInterfaceItem*) { cancelCompanySelectionAction(); });
    setWindow(std::move(window));
}

void ZKNLoginWindowController::awakeFromNib() {
    selectACompanyLabel_->setStringValue(localized("COMPANY_SELECTION.LABEL.HEADER", "Select a Company"));
    openCompanyButton_->setTitle(localized("COMPANY_SELECTION.LABEL.OPEN.TITLE", "Open Company"));
    cancelOpenCompanyButton_->setTitle(localized("COMPANY_SELECTION.LABEL.CANCEL.TITLE", "Cancel"));
    fetchingCompanyInfoLabel_->setStringValue(localized("COMPANY_INFORMATION_LOADING.LABEL.HEADER", "Loading Company Information..."));
    setWindowTitle(localized("LOGIN_WINDOW.TITLE", "Sign In"));
    if (auto cell = std::dynamic_pointer_cast<VrlButtonCell>(openCompanyButton_->cell())) {
        cell->setImagePrefix(std::string(kVrlLightBackgroundImagePrefix));
        cell->setTitle(openCompanyButton_->title());
    }
    openCompanyButton_->setEnabled(true);
    cancelOpenCompanyButton_->setEnabled(true);
    for (const auto& logo : {startupLogo_, cornerLogo_}) {
        logo->setAlphaValue(0);
        logo->setHidden(true);
    }
    for (const auto& spinner : {startupProgressIndicator_, cornerProgressIndicator_}) {
        spinner->setAlphaValue(0);
        spinner->stopAnimation();
    }
    windowForeground_->setAlphaValue(0);
    windowForeground_->setHidden(false);
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    loginSuccessfulObservation_ =
        base::NotificationCenter::defaultCenter().addObserver(kZKPN_LOGIN_SUCCESSFUL, nullptr, [weak](const base::Notification&) {
            if (auto me = weak.lock()) me->shouldQuitOnClose_ = false;  // handleLoginSuccessful:
        });
}

void ZKNLoginWindowController::setWindowTitle(std::string title) {
    windowTitle_ = std::move(title);
    if (auto window = this->window()) window->setTitle(windowTitle_);
}

// ---- Panels --------------------------------------------------------------------------------------------

void ZKNLoginWindowController::showPanel(const std::shared_ptr<ui::View>& panel) {
    const auto shown = windowForeground_->subviews();
    for (const auto& view : shown) view->removeFromSuperview();
    windowForeground_->addSubview(panel);
}

std::shared_ptr<ui::View> ZKNLoginWindowController::shownPanel() const {
    if (!windowForeground_ || windowForeground_->subviews().empty()) return nullptr;
    return windowForeground_->subviews().back();
}

void ZKNLoginWindowController::stopProgressIndicatorTimer() {
    if (!progressIndicatorTimer_) return;
    progressIndicatorTimer_->invalidate();
    progressIndicatorTimer_.reset();
}

void ZKNLoginWindowController::showStartupScreen(bool withSpinner) {
    ZK_DCHECK_MAIN_THREAD();
    shouldQuitOnClose_ = true;
    startupLogo_->setAlphaValue(0);
    startupLogo_->setHidden(false);
    startupProgressIndicator_->setAlphaValue(0);
    startupProgressIndicator_->stopAnimation();
    cornerLogo_->setAlphaValue(0);
    cornerLogo_->setHidden(true);
    cornerProgressIndicator_->setAlphaValue(0);
    cornerProgressIndicator_->stopAnimation();
    windowForeground_->animator().setAlphaValue(0);
    windowForeground_->setHidden(true);
    ui::AnimationContext::runAnimationGroup([this](ui::AnimationContext& context) {
        context.setDuration(1.0);
        startupLogo_->animator().setAlphaValue(1);
    });
    if (!withSpinner) return;
    stopProgressIndicatorTimer();
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    progressIndicatorTimer_ = base::Timer::scheduled(kProgressIndicatorDelay, false, [weak](base::Timer&) {
        if (auto me = weak.lock()) me->showstartupProgressIndicator();
    });
}

void ZKNLoginWindowController::showstartupProgressIndicator() {
    startupProgressIndicator_->startAnimation();
    ui::AnimationContext::runAnimationGroup([this](ui::AnimationContext& context) {
        context.setDuration(0.5);
        startupProgressIndicator_->animator().setAlphaValue(0.7);
    });
    progressIndicatorTimer_.reset();
}

void ZKNLoginWindowController::showSignInScreen() {
    ZK_DCHECK_MAIN_THREAD();
    stopProgressIndicatorTimer();
    startupProgressIndicator_->setAlphaValue(0);
    startupProgressIndicator_->stopAnimation();
    cornerLogo_->setAlphaValue(0);
    cornerLogo_->setHidden(false);
    cornerProgressIndicator_->setAlphaValue(0);
    cornerProgressIndicator_->stopAnimation();
    windowForeground_->setAlphaValue(1);
    windowForeground_->setHidden(false);
    webView_->setHidden(false);
    (void)restoreStaySignedInCheckbox();  // nothing to do when nothing is stored
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    ui::AnimationContext::runAnimationGroup(
        [this](ui::AnimationContext& context) {
            context.setDuration(0.1);
            startupLogo_->animator().setAlphaValue(0);
        },
        [weak] {
            auto me = weak.lock();
            if (!me) return;
            me->startupLogo_->setHidden(true);
            me->showPanel(me->signInBackground_);
            ui::AnimationContext::runAnimationGroup(
                [raw = me.get()](ui::AnimationContext& context) {
                    context.setDuration(0.2);
                    raw->windowForeground_->animator().setAlphaValue(1);
                    raw->cornerLogo_->animator().setAlphaValue(1);
                },
                [weak] {
                    auto me = weak.lock();
                    if (!me || !me->webViewReady_) return;
                    if (!me->autoFillSignInScreen()) me->focusOnFirstEmptyField();
                });
        });
}

void ZKNLoginWindowController::showSignInSuccessful() {
    ZK_DCHECK_MAIN_THREAD();
    showPanel(fetchingCompanyInfoBackground_);
    stopProgressIndicatorTimer();
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    progressIndicatorTimer_ = base::Timer::scheduled(kProgressIndicatorDelay, false, [weak](base::Timer&) {
        if (auto me = weak.lock()) me->showCornerProgressIndicator();
    });
    saveSignInElements();
    // The companies may never come: the sign-in page is loaded again when they do not.
    startWebViewReadyTimer();
}

void ZKNLoginWindowController::showCornerProgressIndicator() {
    cornerProgressIndicator_->setAlphaValue(0);
    cornerProgressIndicator_->startAnimation();
    ui::AnimationContext::runAnimationGroup([this](ui::AnimationContext& context) {
        context.setDuration(0.5);
        cornerProgressIndicator_->animator().setAlphaValue(0.7);
    });
    progressIndicatorTimer_.reset();
}

// ---- Company list --------------------------------------------------------------------------------------

void ZKNLoginWindowController::showAvailableRealmsWithCallback(RealmCallback callback) {
    ZK_DCHECK_MAIN_THREAD();
    setWindowTitle(localized("LOGIN_WINDOW.SELECT.TITLE", "Select Company"));
    realmCallback_ = std::move(callback);
    auto user = ZKPRealmManager::sharedInstance()->zkwUser();
    sortedRealms_ = user ? user->realmList() : OAuthZKWUser::Realms{};
    std::stable_sort(sortedRealms_.begin(), sortedRealms_.end(), [](const auto& a, const auto& b) {
        return base::compareCaseInsensitive(a->name().value_or(""), b->name().value_or("")) < 0;
    });
    // A company just made by a sign-up wins over the most recent one.
    auto preselected = MRUList::firstRealmId(MRUList::createMRUList());
    if (companyId_ && !companyId_->empty()) preselected = companyId_;
    std::int64_t row = 0;
    if (preselected) {
        auto found = std::find_if(sortedRealms_.begin(), sortedRealms_.end(),
                                  [&](const auto& realm) { return realm->id() == preselected; });
        if (found != sortedRealms_.end()) row = found - sortedRealms_.begin();
    }
    companyListTableView_->reloadData();
    if (row < static_cast<std::int64_t>(sortedRealms_.size())) {
        companyListTableView_->selectRowIndexes({row}, false);
        scrollCompanyRowToVisible(row);
    }
    showCompanyList();
    ZKWCommon::perfTimeLog("ZKWPerfStartupLog, Company list shown", false);
}

void ZKNLoginWindowController::scrollCompanyRowToVisible(std::int64_t row) {
    auto clip = std::dynamic_pointer_cast<ui::ClipView>(companyListTableView_->superview());
    if (!clip) return;
    const auto rect = companyListTableView_->rectOfRow(row);
    const auto visible = clip->bounds();
    if (rect.y < visible.y) clip->scrollToPoint({visible.x, rect.y});
    else if (rect.maxY() > visible.maxY()) clip->scrollToPoint({visible.x, rect.maxY() - visible.height});
}

void ZKNLoginWindowController::showCompanyList() {
    stopProgressIndicatorTimer();
    cornerProgressIndicator_->setAlphaValue(0);
    cornerProgressIndicator_->stopAnimation();
    showPanel(companyListBackground_);
    openCompanyButton_->setEnabled(true);
    cancelOpenCompanyButton_->setEnabled(true);
    windowForeground_->setHidden(false);
    if (auto window = this->window()) (void)window->makeFirstResponder(companyListTableView_);  // a table takes it
}

void ZKNLoginWindowController::openCompanyAction() {
    ZK_DCHECK_MAIN_THREAD();
    const auto row = companyListTableView_->selectedRow();
    if (row < 0 || row >= static_cast<std::int64_t>(sortedRealms_.size()) || !realmCallback_) return;
    showOpeningCompany();
    const auto realm = sortedRealms_[static_cast<std::size_t>(row)];
    const auto id = realm->id().value_or("");
    if (auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController()) front->initializeCurrentRealm(id, realm->name());
    auto keep = self();
    auto callback = realmCallback_;
    callback(id);
}

void ZKNLoginWindowController::showOpeningCompany() {
    cornerLogo_->setAlphaValue(1);
    cornerLogo_->setHidden(false);
    cornerProgressIndicator_->setAlphaValue(1);
    cornerProgressIndicator_->startAnimation();
    openCompanyButton_->setEnabled(false);
    cancelOpenCompanyButton_->setEnabled(false);
    companyListBackground_->setAlphaValue(0.75);
    if (auto window = this->window()) (void)window->makeFirstResponder(nullptr);  // the window itself
}

void ZKNLoginWindowController::cancelCompanySelectionAction() {
    ZK_DCHECK_MAIN_THREAD();
    auto keep = self();
    std::make_shared<SignOutNavigationCommand>()->beginNavigation();
    shouldQuitOnClose_ = false;
    ui::WindowController::close();
}

void ZKNLoginWindowController::displayCompanies(const std::vector<std::shared_ptr<OAuthRealmInfo>>& companies) {
    if (companies.empty() || !companies.front()) return;
    sortedRealms_ = companies;
    companyListTableView_->reloadData();
}

std::int64_t ZKNLoginWindowController::numberOfRowsInTableView(ui::TableView&) {
    return static_cast<std::int64_t>(sortedRealms_.size());
}

std::shared_ptr<ui::View> ZKNLoginWindowController::viewForTableColumn(ui::TableView&, const ui::TableColumn* column,
                                                                       std::int64_t row) {
    if (row < 0 || row >= static_cast<std::int64_t>(sortedRealms_.size())) return nullptr;
    const double width = column ? column->width : kWindowWidth - 40;
    auto cell = ui::TableCellView::make({0, 0, width, kCompanyRowHeight});
    auto label = ui::TextField::label(sortedRealms_[static_cast<std::size_t>(row)]->name().value_or(""),
                                      {8, 4, width - 16, kCompanyRowHeight - 8});
    cell->addSubview(label);
    cell->setTextField(label);
    return cell;
}

// ---- Errors --------------------------------------------------------------------------------------------

void ZKNLoginWindowController::resetOnError() {
    startupProgressIndicator_->stopAnimation();
    cornerProgressIndicator_->stopAnimation();
    webView_->stopLoading();
    stopWebViewReadyTimer();
}

void ZKNLoginWindowController::showAlertWithMessage(const std::string& message, bool) {
    ZK_DCHECK_MAIN_THREAD();
    resetOnError();
    auto alert = ui::Alert::make();
    alert->setMessageText(message);
    (void)alert->addButton(localized("ALERT.RETRY", "Retry"));
    (void)alert->addButton(localized("ALERT.QUIT", "Quit"));
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    alert->beginSheetModalForWindow(window(), [weak](std::int64_t response) {
        auto me = weak.lock();
        if (!me) return;
        if (response == ui::kAlertFirstButtonReturn) {
            if (me->navigationRequest_) me->navigateWithRequest(*me->navigationRequest_, me->redirectURLCallback_);
            return;
        }
        if (const auto quit = ZKNSingleSignOnManagerServices::shared()->tarskQuitAction) quit();
    });
}

void ZKNLoginWindowController::showErrorString(const std::string& message) { showErrorStringAllowWorkingOffline(message, false); }

void ZKNLoginWindowController::showErrorStringAllowWorkingOffline(const std::string& message, bool) {
    // Error reports may come from other threads: alerts go up on the main queue.
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    base::DispatchQueue::main()->async([weak, message] {
        auto me = weak.lock();
        if (!me) return;
        me->resetOnError();
        me->showAlertWithMessage(message, false);
    });
}

void ZKNLoginWindowController::handleErrorCodeForConnection(std::int64_t code, const std::shared_ptr<net::URLConnection>& connection,
                                                            const std::optional<base::Error>& error) {
    stopWebViewReadyTimer();
    if (connection) connection->cancel();
    if (connection && connection == probe_) probe_.reset();
    handleErrorCode(code, error);
}

void ZKNLoginWindowController::handleErrorCode(std::int64_t code, const std::optional<base::Error>&) {
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    base::DispatchQueue::main()->async([weak, code] {
        auto me = weak.lock();
        if (!me) return;
        me->resetOnError();
        switch (code) {
            case kLoginWindowErrorInvalidCredentials: me->handleCreateCompanyWithInvalidCredentials(); break;
            case kLoginWindowErrorCreateCompany: me->handleCreateCompanyUnexpectedError(); break;
            case kLoginWindowErrorCommunication: me->handleCommunicationError(); break;
            case kLoginWindowErrorGeneric: me->handleGenericError(); break;
            case kLoginWindowErrorNoCompany: me->handleNoAuthorizedRealmsError(); break;
            default: me->handleUnknownError(); break;
        }
    });
}

void ZKNLoginWindowController::alertForCode(std::int64_t code, const char* key, const char* text, const char* selector) {
    const auto message = localized(key, text);
    trackEvent("Login", "LoginErrorAlert", errorDomain(), code, message, std::string(kClassName), selector);
    showAlertWithMessage(message, false);
}

void ZKNLoginWindowController::handleCreateCompanyWithInvalidCredentials() {
    alertForCode(kLoginWindowErrorInvalidCredentials, "ALERT.CREATE_COMPANY.INVALIDACCOUNT",
                 "Your user ID or password was entered incorrectly.\nPlease try again.",
                 "handleCreateCompanyWithInvalidCredentials");
}

void ZKNLoginWindowController::handleCreateCompanyUnexpectedError() {
    alertForCode(kLoginWindowErrorCreateCompany, "ALERT.CREATE_COMPANY.UNEXPECTEDERROR",
                 "There was a problem creating your company.\nPlease try again.", "handleCreateCompanyUnexpectedError");
}

void ZKNLoginWindowController::handleCommunicationError() {
    alertForCode(kLoginWindowErrorCommunication, "ALERT.LOGIN_CONNECTION_ERROR.MSG",
                 "We encountered a problem trying to sign in. Please try again.", "handleCommunicationError");
}

void ZKNLoginWindowController::handleNetworkUnavailableError() {
    alertForCode(kLoginWindowErrorNetworkUnavailable, "LOGIN.NOT_CONNECTED.LABEL",
                 "You must be connected to the Internet to sign in. Please check your computer's network connection and try again.",
                 "handleNetworkUnavailableError");
}

void ZKNLoginWindowController::handleUnknownError() {
    if (!ZKPAppContext::isInternetReachable_synchronous()) {
        handleNetworkUnavailableError();
        return;
    }
    alertForCode(kLoginWindowErrorUnknown, "ALERT.UNKNOWN_ERROR.MSG", "Oops. We've encountered an unknown error.", "handleUnknownError");
}

void ZKNLoginWindowController::handleGenericError() {
    alertForCode(kLoginWindowErrorGeneric, "ALERT.LOGIN_CONNECTION_GENERIC_ERROR.MSG",
                 "There was a problem loading this content. Please try again later.", "handleGenericError");
}

void ZKNLoginWindowController::handleNoAuthorizedRealmsError() {
    alertForCode(kLoginWindowErrorNoCompany, "ALERT.LOGIN_NO_COMPANY_ERROR.MSG",
                 "You have an Tavrik Account but you need to sign up for Zelkara Online.", "handleNoAuthorizedRealmsError");
}

void ZKNLoginWindowController::trackEvent(const std::string& category, const std::string& action, const std::string& errorDomain,
                                          std::int64_t errorCode, const std::string& message, const std::string& className,
                                          const std::string& selector) {
    const auto error = makeError(errorDomain, errorCode, message);
    auto segments = ZKWCommon::trackingSegmentsForError(error, mainFrameURLString(), className, selector);
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

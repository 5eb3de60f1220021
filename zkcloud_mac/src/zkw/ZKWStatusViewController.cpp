/*
 * Runs the overlay that covers a container's web view: status codes go in, and message, picture,
 * spinner and buttons come out. A caller either shows or hides the overlay, sets a code, or does
 * both in one call, where the code is applied last and has the final word. Fades leave views at
 * alpha 0, so the immediate show paths also restore alpha. The buttons call back into this
 * controller, which passes the work on to the container, the company controller or a sign-out
 * command. One process-wide timer marks a running logo fill, so starting or stopping it here
 * affects the other overlays too.
 */
#include "zkw/ZKWStatusViewController.h"

#include <optional>

#include "base/Bundle.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "config/ZKPAppConfig.h"
#include "net/URL.h"
#include "reusable/ColorView.h"
#include "reusable/StatusView.h"
#include "ui/AnimationContext.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressIndicator.h"
#include "ui/TextField.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/Color+Helpers.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWWebViewController.h"

namespace {

// Green goes with the still logo and gray with the running fill. The others belong to error codes,
// with the caution sign as the default in setStatusCode.
constexpr const char* kImageGreen = "green";
constexpr const char* kImageGray = "gray";
constexpr const char* kImageCaution = "error_caution_sign";
constexpr const char* kImageNoConnection = "error_noconnection";
constexpr const char* kImageSlowConnection = "error_slowconnection";

// Each name is used twice, as the key of a handler in the constructor and as a button's action, so
// both uses must stay the same.
constexpr const char* kRetryAction = "statusRetryAction:";
constexpr const char* kSignOutAction = "statusSignOutAction:";
constexpr const char* kBackAction = "statusBackAction:";
constexpr const char* kRehydrateAction = "statusRehydrateAction:";

constexpr const char* kServerErrorText = "There was a problem loading this content. Please try again later.";
constexpr const char* kPreparingText = "Please wait while we get your company ready.";

// The logo fill animation of every overlay: set while one runs in any window.
std::shared_ptr<base::Timer>& logoAnimationTimer() {
    // The timer stays in this slot after it has fired, until the fill animation completes or is
    // stopped. A non-null slot therefore means "animation running", not "timer pending".
    static std::shared_ptr<base::Timer> timer;
    return timer;
}

void stopLogoAnimationTimer() {
    auto& timer = logoAnimationTimer();
    // Invalidating keeps a timer that has not fired yet from starting the fill; emptying the slot
    // lets doLoadingAnimation start again.
    if (timer) timer->invalidate();
    timer.reset();
}

std::string localized(const char* key, const std::string& value) {
    // The English text does double duty: it is the default for the lookup and the result when the
    // lookup gives nothing.
    return ZKPAppConfig::sharedInstance()->localizedStringForKey(std::string(key), value, std::nullopt).value_or(value);
}

// Fades through the view's animator, so that the change shows on the (virtual) clock.
void fadeIn(ui::View* view, double seconds) {
    if (!view) return;
    // A view that is already visible keeps its present alpha, so a repeated fade in does not make
    // it flash.
    if (view->isHidden()) view->setAlphaValue(0);  // comes up from transparent
    ui::AnimationContext::runAnimationGroup([&](ui::AnimationContext& context) {
        context.setDuration(seconds);
        view->setHidden(false);
        view->animator().setAlphaValue(1);
    });
}

void fadeOut(ui::View* view, double seconds) {
    if (!view) return;
    ui::AnimationContext::runAnimationGroup([&](ui::AnimationContext& context) {
        context.setDuration(seconds);
        view->animator().setAlphaValue(0);
        // Hidden is set along with the fade, not in a completion handler. The alpha ends at 0, so
        // whoever shows the view again must raise it, as fadeIn and setShown do.
        view->setHidden(true);
    });
}

void setShown(const std::shared_ptr<ui::View>& view, bool shown) {
    if (!view) return;
    view->setHidden(!shown);
    // An earlier fadeOut may have left the view at alpha 0; unhiding alone would leave it
    // invisible.
    if (shown) view->setAlphaValue(1);
}

// Gives an empty string when the base URL does not parse or has no host; code 9 then picks the
// sentence without an address.
std::string webApplicationHost() {
    auto url = net::URL::parse(ZKWCommon::getZkwBaseUrl());
    auto host = url ? url->host() : std::nullopt;
    return host.value_or("");
}

}  // namespace

std::shared_ptr<ZKWStatusViewController> ZKWStatusViewController::make(const std::shared_ptr<ZKWWebViewController>& container) {
    // The view can't be loaded in the constructor: viewDidLoad calls shared_from_this, which needs
    // a shared_ptr that already owns the object.
    auto made = std::make_shared<ZKWStatusViewController>(container);
    (void)made->view();  // in place before the container goes on
    return made;
}

// The container is held weakly, so the overlay does not keep it alive. Each use locks the pointer
// and must cope with null.
ZKWStatusViewController::ZKWStatusViewController(const std::shared_ptr<ZKWWebViewController>& container)
    : ui::ViewController(std::string("ZKWStatusView"), nullptr), zkwWebViewController_(container) {
    setActionHandler(kRetryAction, [this](ui::UserInterfaceItem*) { statusRetryAction(); });
    setActionHandler(kSignOutAction, [this](ui::UserInterfaceItem*) { statusSignOutAction(); });
    setActionHandler(kBackAction, [this](ui::UserInterfaceItem*) { statusBackAction(); });
    setActionHandler(kRehydrateAction, [this](ui::UserInterfaceItem*) { statusRehydrateAction(); });
}

ZKWStatusViewController::~ZKWStatusViewController() { stopLogoAnimationTimer(); }

bool ZKWStatusViewController::isLogoAnimationRunning() { return logoAnimationTimer() != nullptr; }

void ZKWStatusViewController::loadView() {
    // The frame is only a design size; viewDidLoad fits the view to its host. With a width of 800,
    // centerX is 400 and the logo spans x 340 to 460.
    const ui::Rect frame{0, 0, 800, 600};
    statusView_ = std::make_shared<StatusView>(frame);
    statusView_->setBackgroundColor(ui::Color::white());
    const double centerX = frame.width / 2;
    const ui::Rect logo{centerX - 60, 340, 120, 120};
    // The four logo layers share one rectangle, so their stacking depends on the order in which
    // the loop below adds them: white back, green fill, status image, mask.
    logoWhiteBK_ = ui::ImageView::make({}, logo);
    animatedGreenFill_ = ui::ImageView::make({}, logo);
    statusImageView_ = ui::ImageView::make({}, logo);
    logoMask_ = ui::ImageView::make({}, logo);
    statusMsgField_ = ui::TextField::label(" ", {centerX - 300, 280, 600, 44});
    statusInfoField_ = ui::TextField::label("", {centerX - 300, 250, 600, 22});
    activityIndicator_ = ui::ProgressIndicator::make({centerX - 16, 200, 32, 32}, ui::ProgressIndicatorStyle::Spinning);
    activityIndicator_->setIndeterminate(true);
    // The centre button spans x 350 to 450, Back 290 to 390 and Continue 410 to 510. It overlaps
    // both others, so a code shows either the centre button or the pair.
    statusCenterButton_ = ui::Button::make({}, {centerX - 50, 140, 100, 32});
    statusBackButton_ = ui::Button::make({}, {centerX - 110, 140, 100, 32});
    statusRehydrateButton_ = ui::Button::make({}, {centerX + 10, 140, 100, 32});
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             logoWhiteBK_, animatedGreenFill_, statusImageView_, logoMask_, statusMsgField_, statusInfoField_,
             activityIndicator_, statusCenterButton_, statusBackButton_, statusRehydrateButton_}) {
        // Centred: every margin stretches, the sizes do not.
        view->setAutoresizingMask(ui::kViewMinXMargin | ui::kViewMaxXMargin | ui::kViewMinYMargin | ui::kViewMaxYMargin);
        statusView_->addSubview(view);
    }
    statusView_->setAutoresizingMask(ui::kViewWidthSizable | ui::kViewHeightSizable);
    statusBackButton_->setAction(kBackAction);
    statusRehydrateButton_->setAction(kRehydrateAction);
    setView(statusView_);
}

void ZKWStatusViewController::viewDidLoad() {
    auto self = shared_from_this();
    for (const auto& button : {statusCenterButton_, statusBackButton_, statusRehydrateButton_}) button->setTarget(self);
    // Hidden before it joins the host view, so that a new overlay does not cover the web view
    // until it is asked for.
    statusView_->setHidden(true);
    statusMsgField_->setTextColor(rgbColorWithRed(52, 49, 49, 1.0));
    clearStatusMessage();
    statusCenterButton_->setTitle(localized("ZKW_WEB.STATUS_RETRY_BUTTON.LABEL", "Retry"));
    statusCenterButton_->setAction(kRetryAction);
    statusBackButton_->setTitle(localized("ZKW_WEB.STATUS_BACK_BUTTON.LABEL", "Back"));
    statusRehydrateButton_->setTitle(localized("ZKW_WEB.CONTINUE.LABEL", "Continue"));
    for (const auto& button : {statusCenterButton_, statusBackButton_, statusRehydrateButton_}) button->setHidden(true);
    auto container = zkwWebViewController_.lock();
    // Without a container or container view the overlay is still set up, but it is in no window.
    if (auto host = container ? container->containerView() : nullptr) {
        statusView_->setFrame(host->bounds());
        host->addSubview(statusView_);
    }
}

std::shared_ptr<ZKNCompanyController> ZKWStatusViewController::companyController() const {
    auto container = zkwWebViewController_.lock();
    return container ? container->companyController() : nullptr;
}

// Lowers the company controller's hydration error flag. Hiding the overlay and pressing any of its
// buttons come through here, so the flag does not outlast the error on screen.
void ZKWStatusViewController::clearHydrationError() const {
    if (auto controller = companyController()) controller->setPresentingHydrationError(false);
}

// Counts as hidden before the view is loaded, too.
bool ZKWStatusViewController::isViewHidden() const { return !statusView_ || statusView_->isHidden(); }

void ZKWStatusViewController::clearStatusMessage() {
    // Also forgets the code, so setStatusCode must call this before it stores the new one.
    currentStatusCode_ = 0;
    statusMsgField_->setStringValue(" ");
    statusInfoField_->setStringValue("");
}

// ---- Showing and hiding

void ZKWStatusViewController::showStatusView(bool show, bool withActivityIndicator, bool withStartupLogo,
                                             std::int64_t statusCode) {
    // The order matters: the code may change what the flags set up. Code 3, for example, stops a
    // spinner just started, and code 5 starts the fill after showLogo or hideLogo has stopped the
    // timer.
    showStatusView(show, withActivityIndicator, withStartupLogo);
    setStatusCode(statusCode);
}

void ZKWStatusViewController::showStatusView(bool show, bool withActivityIndicator, bool withStartupLogo) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // Read before the fades below, which change the hidden flag; the spinner branch needs the
    // state from before the call.
    const bool wasHidden = isViewHidden();
    auto container = zkwWebViewController_.lock();
    auto webView = container ? container->webView() : nullptr;
    // Asking for the spinner keeps the overlay up even with show false. A turned-away app gets the
    // web view back whatever the flags say.
    if ((!show && !withActivityIndicator) || ZKWCommon::isAppTurnedAway()) {
        fadeIn(webView.get(), kFadeDuration);
        fadeOut(statusView_.get(), kFadeDuration);
        clearHydrationError();
    } else {
        fadeOut(webView.get(), kFadeDuration);
        fadeIn(statusView_.get(), kFadeDuration);
    }
    if (withActivityIndicator) {
        fadeIn(activityIndicator_.get(), kSpinnerFadeDuration);
        activityIndicator_->startAnimation();
    } else {
        activityIndicator_->stopAnimation();
        // If the overlay was hidden on entry the spinner fades out; if it was already up, the
        // spinner goes at once.
        if (wasHidden) {
            fadeOut(activityIndicator_.get(), kFadeDuration);
        } else {
            activityIndicator_->setHidden(true);
        }
    }
    // Callers that hide the overlay pass true here, which keeps the logo in place while the
    // overlay fades instead of dropping it at the start.
    if (withStartupLogo) {
        showLogo();
    } else {
        hideLogo();
    }
}

// The immediate form of hiding, without fades. The web view's alpha is put back to 1, since an
// earlier fadeOut may have left it transparent.
void ZKWStatusViewController::hideViewNow() {
    statusView_->setHidden(true);
    auto container = zkwWebViewController_.lock();
    setShown(container ? container->webView() : nullptr, true);
    clearHydrationError();
}

void ZKWStatusViewController::unhideViewNow() {
    // For a turned-away app the overlay must not cover the web view, the same rule as in
    // showStatusView.
    if (ZKWCommon::isAppTurnedAway()) return;
    auto container = zkwWebViewController_.lock();
    if (auto webView = container ? container->webView() : nullptr) webView->setHidden(true);
    setShown(statusView_, true);
}

void ZKWStatusViewController::stopAndHideActivityIndicator() {
    activityIndicator_->stopAnimation();
    fadeOut(activityIndicator_.get(), kSpinnerFadeDuration);
}

// ---- Logo

void ZKWStatusViewController::showLogo() {
    // The still logo replaces the fill animation, so the shared timer is dropped before the green
    // picture is set.
    stopLogoAnimationTimer();
    statusImageView_->setImageName(kImageGreen);
    setShown(statusImageView_, true);
    setShown(logoMask_, true);
    setShown(logoWhiteBK_, true);
}

void ZKWStatusViewController::hideLogo() {
    stopLogoAnimationTimer();
    statusImageView_->setHidden(true);
    logoMask_->setHidden(true);
    logoWhiteBK_->setHidden(true);
}

void ZKWStatusViewController::doLoadingAnimation() {
    // A fill already running is left alone, whichever overlay began it. Going from code 5 to code
    // 8 therefore continues the animation instead of starting it over.
    if (logoAnimationTimer()) return;
    statusImageView_->setImageName(kImageGray);
    for (const auto& view : {statusImageView_, animatedGreenFill_, logoMask_, logoWhiteBK_}) setShown(view, true);
    // Puts the fill back on the logo, because an earlier run leaves it moved up by its own height.
    animatedGreenFill_->setFrame(logoWhiteBK_->frame());
    // The timer's block holds the view weakly, so a pending timer does not keep the picture of a
    // closed overlay alive.
    std::weak_ptr<ui::ImageView> weakFill = animatedGreenFill_;
    logoAnimationTimer() = base::Timer::scheduled(kFillAnimationDelay, false, [weakFill](base::Timer& fired) {
        auto fill = weakFill.lock();
        if (!fill) return;
        const ui::Rect from = fill->frame();
        // Holding the timer until the completion runs also keeps its address from being reused, so
        // the comparison there can't match a later timer by chance.
        const std::shared_ptr<base::Timer> mine = fired.shared_from_this();
        ui::AnimationContext::runAnimationGroup(
            [&](ui::AnimationContext& context) {
                context.setDuration(kFillAnimationDuration);
                context.setTimingFunction("easeOut");
                // Slides the fill by its full height. In the layout of loadView, y goes from 340
                // to 460 while the size stays the same.
                fill->animator().setFrame({from.x, from.y + from.height, from.width, from.height});
            },
            [mine] {
                // Only the animation this timer started; another may have begun since.
                if (logoAnimationTimer() == mine) stopLogoAnimationTimer();
            });
    });
}

void ZKWStatusViewController::finishAnimation() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // With no fill on screen there is nothing to bring to an end, so the overlay simply fades out
    // with the still logo.
    if (!logoAnimationTimer() || animatedGreenFill_->isHidden()) {
        showStatusView(false, false, true);
        return;
    }
    const ui::Rect image = statusImageView_->frame();
    const ui::Rect fill = animatedGreenFill_->frame();
    // The overlay may be gone when the animation completes, so the completion holds it weakly.
    std::weak_ptr<ZKWStatusViewController> weak = shared_from_this();
    ui::AnimationContext::runAnimationGroup(
        [&](ui::AnimationContext&) {
            // The end position puts the fill's top edge at the middle of the status image. With y
            // 340 and both heights 120, the new y is 340 + 60 - 120 = 280.
            animatedGreenFill_->animator().setFrame({fill.x, image.y + image.height / 2 - fill.height, fill.width, fill.height});
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->showStatusView(false, false, true);
            self->animatedGreenFill_->setFrame(self->logoWhiteBK_->frame());
            // Must follow showStatusView, whose showLogo has just turned three of these pictures
            // on again.
            for (const auto& view : {self->statusImageView_, self->animatedGreenFill_, self->logoMask_, self->logoWhiteBK_})
                view->setHidden(true);
            stopLogoAnimationTimer();
        });
}

// ---- Codes

void ZKWStatusViewController::setCenterButtonSignOut(bool signOut) {
    if (signOut) {
        statusCenterButton_->setTitle(localized("ZKW_WEB.STATUS_SIGN_OUT_BUTTON.LABEL", "Sign Out"));
        statusCenterButton_->setAction(kSignOutAction);
    } else {
        statusCenterButton_->setTitle(localized("ZKW_WEB.STATUS_RETRY_BUTTON.LABEL", "Retry"));
        statusCenterButton_->setAction(kRetryAction);
    }
}

void ZKWStatusViewController::showPicture(const char* name) {
    statusImageView_->setImageName(name);
    setShown(statusImageView_, true);
}

void ZKWStatusViewController::setStatusCode(std::int64_t code, const std::string& statusInfo) {
    // This has to come first: setting the code clears the info field, which would wipe out the
    // text set below.
    setStatusCode(code);
    statusInfoField_->setStringValue(statusInfo);
}

void ZKWStatusViewController::setStatusCode(std::int64_t code) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // Codes 5 and 8 show the fill animation and must not interrupt one in progress. Any other code
    // ends it and hides its layers.
    if (code != 5 && code != 8) {
        for (const auto& view : {animatedGreenFill_, logoMask_, logoWhiteBK_}) view->setHidden(true);
        stopLogoAnimationTimer();
    }
    clearStatusMessage();
    currentStatusCode_ = code;
    // Starts from no buttons and a centre button meaning Retry, so nothing carries over from the
    // previous code; the cases below turn on what they need.
    for (const auto& button : {statusCenterButton_, statusBackButton_, statusRehydrateButton_}) button->setHidden(true);
    setCenterButtonSignOut(false);

    const auto message = [this](const char* key, const std::string& value) {
        statusMsgField_->setStringValue(localized(key, value));
    };
    const auto centerButton = [this](bool signOut) {
        setCenterButtonSignOut(signOut);
        statusCenterButton_->setHidden(false);
    };
    // Cases that break get this picture or the one they choose. Cases that return have set the
    // image themselves, and showPicture would replace it.
    const char* picture = kImageCaution;
    switch (code) {
        case 0:
            // No status: the message is already cleared and the buttons hidden, so only the
            // picture has to go.
            statusImageView_->setImageName({});
            return;
        case 1:
            message("ZKW_WEB.CANT_CONNECT_TO_ZKW",
                    "It looks like you’re not connected to the Internet. Check your network connection, and try again.");
            activityIndicator_->stopAnimation();
            picture = kImageNoConnection;
            break;
        case 2: {
            const base::Value& name = base::Bundle::main()->objectForInfoDictionaryKey("CFBundleDisplayName");
            const std::string format = localized("ZKW_WEB.UNSUPPORTED_BROWSER",
                                                 "Zelkara does not support viewing web pages with this version of %@.");
            statusMsgField_->setStringValue(base::format(format, name.stringValue()));
            break;
        }
        case 3:
        case 4:
            message(code == 3 ? "ZKW_WEB.SERVER_ERROR" : "ZKW_WEB.SERVER_UNAVAILABLE", kServerErrorText);
            centerButton(false);
            activityIndicator_->stopAnimation();
            break;
        case 5:
        case 8:
            message(code == 5 ? "ZKW_SWITCH_COMPANY" : "ZKW_OPENING_HOMEPAGE", kPreparingText);
            // Sets the gray image itself and leaves the spinner as it was.
            doLoadingAnimation();
            return;
        case 6:
            message("ZKW_SWITCH_COMPANY_FAILED", kServerErrorText);
            // This overload does not set a code, so there is no recursion, and the message above
            // stays. It shows the green logo, which showPicture then replaces with the caution
            // sign.
            showStatusView(true, false, true);
            break;
        case 7:
            message("ZKW_LOADING_PAGE", kPreparingText);
            showLogo();
            return;
        case 9: {
            const std::string host = webApplicationHost();
            const std::string text = host.empty()
                                         ? "Sorry for the detour, but you’ll need to access this company from your browser."
                                         : base::format("Sorry for the detour, but you’ll need to access this company "
                                                        "from your browser at %@.",
                                                        host);
            message("ZKW_WEB.STATUS.VIEW.CLASSIC", text);
            centerButton(true);
            activityIndicator_->stopAnimation();
            break;
        }
        case 10:
            message("ZKW_WEB.STATUS.VIEW.HYDRATION.ERROR", kServerErrorText);
            centerButton(true);
            activityIndicator_->stopAnimation();
            break;
        case 11:
        case 15:
            message("ZKW_WEB.STATUS.VIEW.HYDRATION.TIMEOUT.ERROR",
                    "It’s taking longer than usual to get your data. Wait a moment and try again.");
            centerButton(false);
            activityIndicator_->stopAnimation();
            picture = kImageSlowConnection;
            break;
        case 12:
        case 13:
            message("ZKW_WEB.OAUTH_SERVICE.UNAVAILABLE.ERROR", "We’re having some trouble logging you in, please try again later.");
            centerButton(false);
            activityIndicator_->stopAnimation();
            break;
        case 14:
            message("ZKW_WEB.PAYROLL_SIGNED_OUT.ERROR",
                    "It looks like you’re using payroll in a different location. \nIf you continue, you’ll close any other "
                    "payroll session you have open.");
            // The user has to choose here, so Back and Continue appear while the centre button,
            // which lies across them, stays hidden.
            statusBackButton_->setHidden(false);
            statusRehydrateButton_->setHidden(false);
            activityIndicator_->stopAnimation();
            break;
        case 16:
            message("ZKW_WEB.STATUS.VIEW.LOADING.RETRY",
                    "We are sorry for the delay, but it’s taking longer than usual to get your data.");
            centerButton(false);
            // Offers Retry but keeps the logo and any running spinner, since the load is reported
            // as slow, not as failed.
            showLogo();
            return;
        case 17:
            message("ZKW_WEB.STATUS.VIEW.CLIENTCOMPANY.ERROR",
                    "If you are an Accountant and trying to sign in to a client company directly, \nplease sign in to your "
                    "Accountant company first, then switch to the client company.");
            centerButton(true);
            activityIndicator_->stopAnimation();
            break;
        default:
            // An unknown code shows the caution sign without text or buttons, and
            // currentStatusCode still reports it.
            break;
    }
    showPicture(picture);
}

// ---- Buttons

void ZKWStatusViewController::statusRetryAction() {
    clearHydrationError();
    auto controller = companyController();
    // Offline the present message stays, as there is no load to announce. The container hears of
    // the retry either way.
    if (controller && controller->isOnline()) {
        setStatusCode(7);
        // Comes after the code, which has set the loading text; this overload keeps that text and
        // adds the spinner.
        showStatusView(true, true, true);
    }
    if (auto container = zkwWebViewController_.lock()) container->doUserRetryAction();
}

void ZKWStatusViewController::statusSignOutAction() {
    clearHydrationError();
    std::make_shared<SignOutNavigationCommand>()->beginNavigation();
}

void ZKWStatusViewController::statusBackAction() {
    clearHydrationError();
    showStatusView(false, false, true);
    // The overlay is only fading at this point. Clearing also resets the code to 0, so the old
    // error is no longer reported.
    clearStatusMessage();
    auto container = zkwWebViewController_.lock();
    if (auto webView = container ? container->webView() : nullptr) (void)webView->goBack();  // nothing behind: stays
}

void ZKWStatusViewController::statusRehydrateAction() {
    clearHydrationError();
    // Uncovers the web view before the company controller is asked to rehydrate; without a
    // controller the button only dismisses the overlay.
    showStatusView(false, false, true);
    if (auto controller = companyController()) controller->rehydrate();
}

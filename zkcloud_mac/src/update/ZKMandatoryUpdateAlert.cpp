/*
 * Shows the window for a required update and turns the user's answer into a number for the
 * delegate. The factory creates the alert, hands it the update controller and then builds the
 * window, whose layout depends on the update item, the host's settings and the updater's delegate.
 * Button actions and the window's close request arrive at the alert, and the paths that finish it
 * meet in one method that tears the window down and reports the choice once. Release notes load in
 * a web view, and a flag set when that load ends decides whether a navigation stays in the view or
 * goes to the system. The work is expected on the main thread.
 */
#include "update/ZKMandatoryUpdateAlert.h"

#include <algorithm>

#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "sys/SoftwareUpdater.h"
#include "sys/UpdateDriver.h"
#include "sys/UpdateHost.h"
#include "sys/UpdaterDelegate.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/MenuItem.h"
#include "ui/ProgressIndicator.h"
#include "ui/TextField.h"
#include "ui/TextMeasurer.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "update/ZKNAppUpdate.h"
#include "utilities/ZKPLogger.h"
#include "web/Frame.h"
#include "web/WebView.h"

namespace {

constexpr double kWindowWidth = 620;
constexpr double kWindowHeight = 370;
// The install button starts at 450 and is 150 wide, so it ends at 600 and leaves this much of the
// 620 wide window.
constexpr double kRightMargin = 20;

// A single pass over the input, so the ampersands it writes are not escaped again: "a<b & c"
// becomes "a&lt;b &amp; c". A newline becomes a tag because HTML would otherwise fold it into a
// space. The cases are all ASCII, so the bytes of multi-byte UTF-8 characters pass through
// unchanged.
std::string escapeHTML(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\n': out += "<br>"; break;
            default: out += c;
        }
    }
    return out;
}

// Measured with the button's own font, plus a fixed 48: a title 152 wide gives a button of 200.
// Call it after the title is set.
double titleWidth(const ui::Button& button) { return ui::TextMeasurer::sizeOfString(button.title(), button.font()).width + 48; }

}  // namespace

// The English text serves twice, as the default given to the lookup and as the result when the
// lookup returns nothing, so callers always get a string.
std::string ZKMandatoryUpdateAlert::localized(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()->localizedStringForKey(std::string(key), std::string(value), std::nullopt).value_or(std::string(value));
}

// Building the window calls shared_from_this, which needs a shared_ptr that already owns the
// alert, so it cannot happen in the constructor. The controller is stored before that step because
// displaying the release notes reads its configured message.
std::shared_ptr<ZKMandatoryUpdateAlert> ZKMandatoryUpdateAlert::make(sys::AppcastItem item, std::shared_ptr<sys::UpdateHost> host,
                                                                     std::shared_ptr<ZKMandatoryUpdateAlertDelegate> delegate,
                                                                     std::weak_ptr<ZKNAppUpdate> controller) {
    std::shared_ptr<ZKMandatoryUpdateAlert> alert(new ZKMandatoryUpdateAlert(std::move(item), std::move(host), std::move(delegate)));
    alert->updateController_ = std::move(controller);
    alert->awakeFromNib();
    return alert;
}

ZKMandatoryUpdateAlert::ZKMandatoryUpdateAlert(sys::AppcastItem item, std::shared_ptr<sys::UpdateHost> host,
                                               std::shared_ptr<ZKMandatoryUpdateAlertDelegate> delegate)
    : updateItem_(std::move(item)), host_(std::move(host)), delegate_(std::move(delegate)) {}

// The view is null if the window was never built. Stopping here also covers an alert that is
// released without a choice having been made.
ZKMandatoryUpdateAlert::~ZKMandatoryUpdateAlert() {
    if (releaseNotesView_) releaseNotesView_->stopLoading();
}

// The host's name replaces the %@, so a translation of this text has to keep that placeholder.
std::string ZKMandatoryUpdateAlert::titleText() const {
    ZK_DCHECK_MAIN_THREAD();
    return base::format(localized("ALERT.TITLE.MANDATORY_UPDATE_READY", "A required update for %@ is available!"), host_->name());
}

// A version displayer, when set, takes precedence. Otherwise equal display versions get their
// build versions appended so the sentence can tell them apart: "5.2" and "5.2" with builds 5201
// and 5200 read "5.2 (5201)" and "5.2 (5200)".
std::string ZKMandatoryUpdateAlert::descriptionText() const {
    ZK_DCHECK_MAIN_THREAD();
    std::string itemVersion = updateItem_.displayVersionString;
    std::string hostVersion = host_->displayVersion();
    if (versionDisplayer_) {
        versionDisplayer_(itemVersion, hostVersion);
    } else if (itemVersion == hostVersion) {
        itemVersion += base::format(" (%@)", updateItem_.versionString);
        hostVersion += base::format(" (%@)", host_->version());
    }
    return base::format("%@ %@ is now available--you have %@.", host_->name(), itemVersion, hostVersion);
}

std::string ZKMandatoryUpdateAlert::applicationIcon() const { return host_->iconName(); }

// The controller is held weakly. Once it is gone the answer is true, so false needs a live
// controller that reports no sign-in.
bool ZKMandatoryUpdateAlert::isLoggedIn() const {
    ZK_DCHECK_MAIN_THREAD();
    auto controller = updateController_.lock();
    return !controller || controller->isSignedIn();
}

// True while the host's info dictionary has no fixed HTML display size. The window gets its frame
// autosave name in that case and an empty name otherwise.
bool ZKMandatoryUpdateAlert::showsReleaseNotesText() const {
    ZK_DCHECK_MAIN_THREAD();
    return host_->objectForInfoDictionaryKey(sys::kUpdaterFixedHTMLDisplaySizeKey).isNull();
}

// The host's explicit setting wins either way, even over an item that has notes. Without it, a
// description with some visible text or a release notes URL is enough; a description of blanks and
// no URL gives false.
bool ZKMandatoryUpdateAlert::showsReleaseNotes() const {
    ZK_DCHECK_MAIN_THREAD();
    const base::Value& shows = host_->objectForInfoDictionaryKey(sys::kUpdaterShowReleaseNotesKey);
    if (!shows.isNull()) return shows.boolValue();
    if (base::containsNonWhiteSpace(updateItem_.itemDescription)) return true;
    return updateItem_.releaseNotesURL.has_value();
}

// A missing host setting means yes. The updater's delegate is asked last and overrides the host in
// both directions, but an empty answer from it leaves the host's value standing.
bool ZKMandatoryUpdateAlert::allowsAutomaticUpdates() const {
    ZK_DCHECK_MAIN_THREAD();
    const base::Value& allows = host_->objectForInfoDictionaryKey(sys::kUpdaterAllowsAutomaticUpdatesKey);
    bool answer = allows.isNull() || allows.boolValue();
    if (auto updater = sys::SoftwareUpdater::sharedUpdater())
        if (auto delegate = updater->delegate())
            if (auto changed = delegate->updaterShouldAllowAutomaticUpdate(*updater, updateItem_)) answer = *changed;
    return answer;
}

void ZKMandatoryUpdateAlert::awakeFromNib() {
    ZK_DCHECK_MAIN_THREAD();
    window_ = ui::Window::make(localized("UPDATE_MANDATORY.WINDOW.TITLE", "Required Software Update"), {0, 0, kWindowWidth, kWindowHeight},
                               ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleResizable);
    // Frames count upwards from the bottom edge: buttons at 14, checkbox at 60, notes from 90 to
    // 265, title at 320. The text column runs from 110 to 600.
    auto content = ui::View::make({0, 0, kWindowWidth, kWindowHeight});
    auto title = ui::TextField::make(titleText(), {110, 320, 490, 20});
    title->setEditable(false);
    description_ = ui::TextField::make(descriptionText(), {110, 295, 490, 20});
    description_->setEditable(false);
    releaseNotesTitle_ = ui::TextField::make({}, {110, 270, 490, 17});
    releaseNotesTitle_->setEditable(false);
    releaseNotesArea_ = ui::View::make({110, 90, 490, 175});
    // The web view sits in a holder so that the loading spinner can be laid over it as a sibling;
    // displayReleaseNotes finds this holder through the web view's superview.
    auto holder = ui::View::make({0, 0, 490, 175});
    releaseNotesView_ = web::WebView::make({0, 0, 490, 175});
    holder->addSubview(releaseNotesView_);
    releaseNotesArea_->addSubview(holder);
    automaticUpdateButton_ = ui::Button::checkbox({}, {110, 60, 490, 18});
    laterButton_ = ui::Button::make({}, {300, 14, 150, 32});
    installButton_ = ui::Button::make({}, {450, 14, 150, 32});
    progressBar_ = ui::ProgressIndicator::make({110, 50, 490, 12});
    progressBar_->setHidden(true);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{title, description_, releaseNotesTitle_, releaseNotesArea_,
                                                                   automaticUpdateButton_, laterButton_, installButton_, progressBar_})
        content->addSubview(view);
    window_->setContentView(content);
    window_->setDelegate(shared_from_this());

    auto self = shared_from_this();
    // The handlers capture the alert weakly so that they do not keep it alive, and a click that
    // arrives after its release does nothing.
    std::weak_ptr<ZKMandatoryUpdateAlert> weak = self;
    setActionHandler("installNow:", [weak](ui::UserInterfaceItem*) { if (auto s = weak.lock()) s->installNow(); });
    setActionHandler("installLater:", [weak](ui::UserInterfaceItem*) { if (auto s = weak.lock()) s->installLater(); });
    setActionHandler("toggleAutomaticallyDownloadUpdate:", [weak](ui::UserInterfaceItem*) {
        if (auto s = weak.lock()) s->toggleAutomaticallyDownloadUpdate();
    });
    setActionHandler("openInfoURL:", [weak](ui::UserInterfaceItem*) { if (auto s = weak.lock()) s->openInfoURL(); });
    installButton_->setTarget(self);
    installButton_->setAction("installNow:");
    laterButton_->setTarget(self);
    laterButton_->setAction("installLater:");
    automaticUpdateButton_->setTarget(self);
    automaticUpdateButton_->setAction("toggleAutomaticallyDownloadUpdate:");

    // 1. Texts.
    laterButton_->setTitle(localized("UPDATE_MANDATORY.LATER.BUTTON", "Install on Quit"));
    automaticUpdateButton_->setTitle(localized("UPDATE_MANDATORY.AUTOMATICDOWNLOADS.CHECKBOX",
                                               "Automatically download and install updates in the future"));
    releaseNotesTitle_->setStringValue(localized("UPDATE_MANDATORY.RELEASENOTES.TITLE", "What's New:"));
    installButton_->setTitle(localized("UPDATE_MANDATORY.INSTALL.BUTTON", "Install and Relaunch Update"));
    // 2, 3. Level and saved frame.
    if (host_->isBackgroundApplication()) window_->setLevel(ui::kFloatingWindowLevel);
    (void)window_->setFrameAutosaveName(showsReleaseNotesText() ? std::string(kFrameAutosaveName) : std::string());  // a name in use is kept

    // 4. Without release notes the window loses their area.
    ui::Rect frame = window_->frame();
    // Asked once and reused for the window height, the notes area and the checkbox, so the three
    // cannot disagree if the delegate would answer differently a second time.
    const bool allowsAutomatic = allowsAutomaticUpdates();
    if (!showsReleaseNotes()) {
        // With a notes view 175 high the window loses 205 when the checkbox is shown and 215 when
        // it is not, so a height of 370 becomes 165 or 155. The new style mask also drops
        // resizing.
        double shrink = releaseNotesView_->frame().height + 40 - (allowsAutomatic ? 10 : 0);
        frame.height -= shrink;
        window_->setStyleMask(ui::kWindowStyleTitled | ui::kWindowStyleClosable);
    } else if (!allowsAutomatic) {
        ui::Rect area = releaseNotesArea_->frame();
        // Without the checkbox the notes grow down into its row: y goes from 90 to 70 and the
        // height from 175 to 195, so the top edge stays at 265.
        area.y -= 20;
        area.height += 20;
        releaseNotesArea_->setFrame(area);
    }
    // 5. An informational item leads to its page.
    if (updateItem_.isInformationOnly()) {
        installButton_->setTitle("Learn More...");
        installButton_->setAction("openInfoURL:");
    }
    // 6. "Install on Quit" stays hidden.
    laterButton_->setHidden(true);
    automaticUpdateButton_->setHidden(!allowsAutomatic);
    automaticUpdateButton_->setState(host_->boolForUserDefaultsKey(sys::kUpdaterAutomaticallyUpdateKey) ? ui::ControlState::On
                                                                                                        : ui::ControlState::Off);
    // 7. Buttons as wide as their titles, right-aligned.
    ui::Rect install = installButton_->frame();
    // The right edge is taken before the width changes and stays fixed. With an edge of 600 and a
    // new width of 248, x becomes 352; a later button 150 wide then starts at 352 - 3 - 150 = 199.
    const double right = install.x + install.width;
    install.width = titleWidth(*installButton_);
    install.x = right - install.width;
    installButton_->setFrame(install);
    ui::Rect later = laterButton_->frame();
    later.width = titleWidth(*laterButton_);
    later.x = install.x - 3 - later.width;
    laterButton_->setFrame(later);
    // The hidden later button still counts. Widths of 248 and 150 need 20 + 248 + 150 + 3 + 110 =
    // 531, which fits in 620; the window is widened when the sum is larger and is not narrowed
    // here.
    const double needed = kRightMargin + install.width + later.width + 3 + 110;
    if (needed > frame.width) frame.width = needed;
    // 9. Frame, release notes.
    window_->setFrame(frame);
    if (showsReleaseNotes()) displayReleaseNotes();
    else releaseNotesArea_->setHidden(true);
    if (!updateItem_.isInformationOnly()) installButton_->setTitle(localized("UPDATE_MANDATORY.INSTALL.BUTTON", "Install and Relaunch Update"));
}

// Sources are tried in order: the release notes URL, the controller's configured message, then the
// item's own description, which is loaded as HTML. Delegates are set before the load starts so
// that its callbacks reach the alert.
void ZKMandatoryUpdateAlert::displayReleaseNotes() {
    ZK_DCHECK_MAIN_THREAD();
    releaseNotesView_->setFrameLoadDelegate(weak_from_this());
    releaseNotesView_->setPolicyDelegate(weak_from_this());
    releaseNotesView_->setUIDelegate(weak_from_this());
    if (auto holder = releaseNotesView_->superview()) {
        const ui::Rect bounds = holder->frame();
        // Centred in the holder: for 490 by 175 the spinner's origin is (229, 71.5).
        releaseNotesSpinner_ = ui::ProgressIndicator::make({(bounds.width - 32) / 2, (bounds.height - 32) / 2, 32, 32},
                                                           ui::ProgressIndicatorStyle::Spinning);
        holder->addSubview(releaseNotesSpinner_);
        releaseNotesSpinner_->startAnimation();
    }
    // Must be cleared before the load begins, since the navigation policy lets a request into the
    // view only while this is false.
    webViewFinishedLoading_ = false;
    if (updateItem_.releaseNotesURL) {
        auto url = net::URL::parse(*updateItem_.releaseNotesURL);
        // A URL that does not parse, or one with the file scheme, shows a fixed refusal text in
        // place of the notes and does not fall back to the other sources.
        if (!url || url->hasScheme("file")) {
            releaseNotesView_->loadHTMLString(std::string(kFileReleaseNotesRefused), std::nullopt);
            return;
        }
        net::URLRequest request(*url, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 30);
        // The updater's delegate may replace the whole request, cache policy included; an empty
        // answer keeps the one built here.
        if (auto updater = sys::SoftwareUpdater::sharedUpdater())
            if (auto delegate = updater->delegate())
                if (auto replaced = delegate->updaterReleaseNotesRequest(*updater, updateItem_, request)) request = *replaced;
        releaseNotesView_->loadRequest(std::move(request));
        return;
    }
    auto controller = updateController_.lock();
    if (controller && controller->mandatoryItemDescription() && !controller->mandatoryItemDescription()->empty()) {
        // The configured message is text: shown as such, never as markup.
        releaseNotesView_->loadHTMLString(escapeHTML(*controller->mandatoryItemDescription()), std::nullopt);
    } else {
        releaseNotesView_->loadHTMLString(updateItem_.itemDescription, std::nullopt);
    }
}

void ZKMandatoryUpdateAlert::installNow() { endWithSelection(0); }

// Reports the same choice as closing the window, 1, but first posts the install-on-quit
// notification, with the alert as its object.
void ZKMandatoryUpdateAlert::installLater() {
    ZK_DCHECK_MAIN_THREAD();
    base::NotificationCenter::defaultCenter().post(sys::kUpdateInstallOnQuitNotification, shared_from_this());
    endWithSelection(1);
}

bool ZKMandatoryUpdateAlert::windowShouldClose(ui::Window&) {
    ZK_DCHECK_MAIN_THREAD();
    endWithSelection(1);
    return true;
}

// Stores the checkbox's current state under the key from which awakeFromNib sets the checkbox, so
// the next alert opens with the same state.
void ZKMandatoryUpdateAlert::toggleAutomaticallyDownloadUpdate() {
    ZK_DCHECK_MAIN_THREAD();
    host_->setObjectForUserDefaultsKey(base::Value(automaticUpdateButton_->state() == ui::ControlState::On), sys::kUpdaterAutomaticallyUpdateKey);
}

// Does not end the alert: the window stays open and no choice is reported. A failure to open the
// page is only logged.
void ZKMandatoryUpdateAlert::openInfoURL() {
    ZK_DCHECK_MAIN_THREAD();
    if (!updateItem_.infoURL) return;
    if (auto opened = sys::Workspace::shared().openURL(*updateItem_.infoURL); !opened)
        ZKP_LOG_ERROR(base::format("-update- %@", opened.error().localizedDescription()));
}

// The flag is set before anything else, so a second click or a close request during teardown
// returns at once and the delegate hears one choice. The window must have been built, as the views
// are used without a null check.
void ZKMandatoryUpdateAlert::endWithSelection(std::int64_t choice) {
    ZK_DCHECK_MAIN_THREAD();
    if (ended_) return;
    ended_ = true;
    auto self = shared_from_this();  // the delegate may let go of the alert
    releaseNotesView_->stopLoading();
    releaseNotesView_->setFrameLoadDelegate({});
    releaseNotesView_->setPolicyDelegate({});
    releaseNotesView_->removeFromSuperview();
    // Detached before closing so that the window does not call back into an alert that is already
    // ending. The update delegate is told last, when the window has been closed.
    window_->setDelegate(nullptr);
    window_->close();
    if (delegate_) delegate_->updateAlertFinishedWithChoice(*this, choice);
}

// Starts a new run of progress, so call it before setProgressValue. Zero or a negative maximum
// makes the bar indeterminate: -1 is stored as 0, while 2048 gives a measured bar starting at 0.
void ZKMandatoryUpdateAlert::setMaxProgressValue(double value) {
    ZK_DCHECK_MAIN_THREAD();
    maxProgressValue_ = std::max(value, 0.0);
    progressValue_ = 0;
    progressBar_->setMaxValue(maxProgressValue_);
    progressBar_->setDoubleValue(0);
    progressBar_->setIndeterminate(maxProgressValue_ == 0);
    progressBar_->startAnimation();
}

// An absolute amount on the scale of the maximum, not an increment: with a maximum of 2048, 512
// fills a quarter of the bar.
void ZKMandatoryUpdateAlert::setProgressValue(double value) {
    ZK_DCHECK_MAIN_THREAD();
    progressValue_ = value;
    progressBar_->setDoubleValue(value);
}

void ZKMandatoryUpdateAlert::didFinishLoadForFrame(web::WebView&, web::Frame& frame) {
    ZK_DCHECK_MAIN_THREAD();
    // Subframes can finish while the page itself is still loading; counting one of them would send
    // the rest of the load out of the view.
    if (!frame.isMainFrame()) return;
    webViewFinishedLoading_ = true;
    if (releaseNotesSpinner_) releaseNotesSpinner_->setHidden(true);
    releaseNotesView_->setNeedsDisplay();
}

void ZKMandatoryUpdateAlert::decidePolicyForNavigationAction(web::WebView&, const base::Dictionary&, const net::URLRequest& request,
                                                             web::Frame&, web::Frame*,
                                                             const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    ZK_DCHECK_MAIN_THREAD();
    // The load of the notes themselves, redirects included, stays in the view. Afterwards a
    // followed link is passed to the system and ignored here, so the notes remain on screen. Each
    // path gives the listener one answer.
    if (!webViewFinishedLoading_) {
        listener->use();
        return;
    }
    if (request.url())
        if (auto opened = sys::Workspace::shared().openURL(request.url()->absoluteString()); !opened) ZKP_LOG_ERROR(base::format("-update- %@", opened.error().localizedDescription()));
    listener->ignore();
}

std::vector<std::shared_ptr<ui::MenuItem>> ZKMandatoryUpdateAlert::contextMenuItemsForElement(
    web::WebView&, const base::Dictionary&, std::vector<std::shared_ptr<ui::MenuItem>> defaultItems) {
    ZK_DCHECK_MAIN_THREAD();
    std::erase_if(defaultItems, [](const std::shared_ptr<ui::MenuItem>& item) {
        const std::int64_t tag = item->tag();
        // Bit n of the mask marks tag n for removal, so tag 3 goes if bit 3 is set. The range test
        // comes first because shifting by a negative or too large count is undefined; tags outside
        // 0 to 12 are kept, and the remaining items keep their order.
        return tag >= 0 && tag <= 12 && ((kRemovedMenuTags >> tag) & 1) != 0;
    });
    return defaultItems;
}

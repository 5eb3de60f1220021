// The web container's side of the page: its status messages and the calls of its embedded controller.

#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "reusable/ColorView.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/String+Helpers.h"
#include "utilities/URL+Helpers.h"
#include "web/ScriptObject.h"
#include "web/WebView.h"
#include "web/server/ZKNJavaScriptBridge.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWStatusViewController.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/ZKWWebStatusRequest.h"
#include "zkw/ZKWWebViewController.h"

namespace {

constexpr double kViewNudgeDelay = 2;

// A script string literal between the quote the call is written with.
std::string singleQuoted(std::string_view text) { return ZKNJavaScriptBridge::scriptStringLiteral(text, '\''); }
std::string doubleQuoted(std::string_view text) { return ZKNJavaScriptBridge::scriptStringLiteral(text, '"'); }

}  // namespace

// ---- Status messages

void ZKWWebViewController::handleZKWStatusUpdate(const base::Notification& notification) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto request = std::dynamic_pointer_cast<ZKWWebStatusRequest>(notification.senderObject());
    if (!request) return;
    const std::string message = base::asciiLowercased(request->getMessage());

    // The two messages every container hears, whichever web view sent them.
    if (message == "trowser-data-changed") {
        auto poster = notification.userInfo.get("controller").asObjectOf<ZKWWebViewController>();
        if (poster.get() == this) {
            std::optional<base::Dictionary> segments;
            if (request->sourceURL()) segments = base::Dictionary{{"feature", base::Value(getTrackingFeature())}};
            track("Transaction", "DataChanged", segments);
        } else {
            refreshData();  // other windows show the changed data
        }
        return;
    }
    if (message == "zkw-setup-steps-complete") {
        setIsInCompanySetup(false);
        ZKWWebCachingManager::wipeOutZKWCurrentCacheFolder();
        return;
    }

    auto source = request->sourceView();
    if (!source || !webView_ || source.get() != static_cast<web::ScriptEvaluator*>(webView_.get())) return;
    if (message == "trowser-did-show") {
        if (statusViewController_) statusViewController_->showStatusView(false, false, false);
    } else if (message == "page-ready") {
        zkwPageIsReady();
        if (ignoreNextPageReady_) {
            ignoreNextPageReady_ = false;
        } else {
            auto company = companyController();
            if (company && company->isSessionHydrated() && !inZKTSwitch_) {
                if (statusViewController_) statusViewController_->finishAnimation();
                const auto mainURL = webView_->mainFrameURL();
                ZKWCommon::perfTimeLog(base::format("ZKWPerfStartupLog, %@ Loaded",
                                                    mainURL ? mainURL->absoluteString() : std::string("(null)")),
                                       false);
                setIsInCompanySetup(isCompanySetupURL(request->sourceURL()));
                if (auto window = myWindowController(); window && request->sourceURL())
                    window->updateFavoritesURL(*request->sourceURL());
                track("ZKWWeb", "PageReady", base::Dictionary{{"feature", base::Value(getTrackingFeature())}});
            }
        }
        if (zkwUrls_.get("USE_VIEW_NUDGE").boolValue()) {
            std::weak_ptr<ZKWWebViewController> weak = weak_from_this();
            base::DispatchQueue::main()->after(kViewNudgeDelay, [weak] {
                if (auto self = weak.lock()) self->iFrameResize();
            });
        }
    } else if (message == "dialog-will-show") {
        suppressPDFDownloadLink();
    } else if (message == "show-pdf-dialog") {
        const base::Value& url = request->getProperties().get("url");
        if (url.isString()) showPDF(url.stringValue(), true);
    }
}

// ---- Queries through the facade

bool ZKWWebViewController::openNavItem(const std::string& route) {
    return callZKWFacade(base::format("zkw.embeddedController.openNavItem(%@);", singleQuoted(route)));
}

bool ZKWWebViewController::canHandleAction(const std::string& action) {
    std::string result;
    return callZKWFacade(base::format("zkw.embeddedController.canHandleAction(%@);", doubleQuoted(action)), &result) &&
           isTrue(result);
}

bool ZKWWebViewController::isClientCompany() const {
    std::string result;
    return const_cast<ZKWWebViewController*>(this)->callZKWFacade("zkw.embeddedController.isClientCompany()", &result) &&
           result == "true";
}

bool ZKWWebViewController::isPayrollEnabled() const {
    std::string result;
    return const_cast<ZKWWebViewController*>(this)->callZKWFacade("zkw.embeddedController.isPayrollEnabled()", &result) &&
           result == "true";
}

bool ZKWWebViewController::shouldUseRedesignedReports() {
    std::string result;
    return callZKWFacade("zkw.embeddedController.useRedesignedReports()", &result) && result == "true";
}

bool ZKWWebViewController::isShowingSpinner() {
    if (!webView_ || webView_->evaluate("typeof zkw.embeddedController.isShowingSpinner") != "function") return false;
    return isTrue(webView_->evaluate("zkw.embeddedController.isShowingSpinner();"));
}

// ---- Actions

void ZKWWebViewController::openWhiteBox(const std::string& item) {
    (void)callZKWFacade(base::format("zkw.embeddedController.openWhiteBox(%@);", singleQuoted(item)));  // no answer
}

void ZKWWebViewController::globalAction(const std::string& path) {
    (void)callZKWFacade(base::format("zkw.embeddedController.globalAction(%@);", singleQuoted(path)));  // no answer
}

void ZKWWebViewController::trowserAction(const std::string& action) {
    (void)callZKWFacade(base::format("zkw.embeddedController.trowserAction(%@);", singleQuoted(action)));  // no answer
}

void ZKWWebViewController::setDirtyEnabled(bool enabled) {
    if (webView_)
        (void)webView_->evaluate(base::format("zkw.embeddedController.setDirtyEnabled(%@);", enabled ? "true" : "false"));
}

void ZKWWebViewController::showDirtyDialog(const std::string& message) {
    // The page answers later with "show-dirty-continued" or "show-dirty-cancelled".
    if (webView_)
        (void)webView_->evaluate(base::format("zkw.embeddedController.showDirtyDialog(%@);", singleQuoted(message)));
}

void ZKWWebViewController::switchVOContext(const std::shared_ptr<base::Object>& clientSwitch) {
    auto argument = std::dynamic_pointer_cast<web::ScriptObject>(clientSwitch);
    auto window = webView_ ? webView_->windowScriptObject() : nullptr;
    if (!argument || !window) return;
    auto controller = window->valueForKeyPath("zkw.embeddedController");
    if (!controller || !controller->isObject() || !controller->object()) return;
    auto function = controller->object()->valueForKey("switchVOContext");
    if (!function || !function->isFunction()) return;
    (void)controller->object()->callMethod("switchVOContext", {web::ScriptValue(argument)});  // no answer
}

// ---- The view and the page's links

void ZKWWebViewController::iFrameResize() {
    const ui::Rect frame = containerView_ ? containerView_->frame() : ui::Rect{};
    if (auto own = isViewLoaded() ? view() : nullptr)
        own->setFrame({frame.x, frame.y, frame.width + 1, frame.height});
    if (containerView_) containerView_->setFrame(frame);
}

void ZKWWebViewController::suppressPDFDownloadLink() {
    if (!webView_) return;
    (void)webView_->evaluate(
        "var missing = document.getElementsByClassName('missingPdf'); "
        "for (var i = 0; i < missing.length; i++) { missing[i].style.display = 'none'; }");
}

bool ZKWWebViewController::isCompanySetupURL(const std::optional<net::URL>& url) const {
    if (!url || !isFromTavrik(*url)) return false;
    const base::Value& setup = zkwUrls_.get("setup");
    return setup.isString() && url->lastPathComponent() == setup.stringValue();
}

std::string ZKWWebViewController::getTrackingFeature() const { return webView_ ? webView_->mainFrameTitle() : std::string(); }

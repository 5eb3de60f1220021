// The company controller's saved window states and menu routes.
#include "uiNavigation/ZKNCompanyController.h"

#include "app/ZKPUserCompanyContext.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "ui/Application.h"
#include "ui/RectString.h"
#include "ui/Window.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNSubWindowControllerInterface.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/Dictionary+Helpers.h"
#include "utilities/ZKPLogger.h"
#include "web/WebView.h"
#include "zkw/ZKTContext.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

constexpr std::int64_t kFormActionPrint = 29;
constexpr std::int64_t kFirstCreateFormAction = 100;

std::shared_ptr<ZKWWindowControllerInterface> webWindowOf(const std::shared_ptr<ui::Window>& window) {
    return window ? std::dynamic_pointer_cast<ZKWWindowControllerInterface>(window->delegate()) : nullptr;
}

std::shared_ptr<const ZKNCompanyControllerServices> services() { return ZKNCompanyControllerServices::shared(); }

bool isDockApplication() { return ui::Application::shared().activationPolicy() == ui::ActivationPolicy::Regular; }

}  // namespace

// ---- Saving

void ZKNCompanyController::saveWindowStates() {
    if (!isDockApplication() || !isSessionHydrated()) return;
    auto context = userCompanyContext();
    if (!context) return;
    base::Array states;
    if (!zktContext_ || zktContext_->accountantStatus() != 1) {
        const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(className());
        const std::string prefix = ZKWCommon::getZkwBaseUrl() + zkwUrlStringForKey(section, "app");
        for (const auto& window : ui::Application::shared().orderedWindows()) {
            auto controller = webWindowOf(window);
            if (!controller || !window->isVisible()) continue;
            auto container = controller->zkwWebViewController();
            auto view = container ? container->webView() : nullptr;
            auto url = view ? view->mainFrameURL() : std::nullopt;
            if (!url) continue;
            const std::string text = url->absoluteString();
            if (!text.starts_with(prefix)) continue;
            const std::string route = text.substr(prefix.size());
            if (ZKWConfigurationManager::stringContainsPattern(route, "DONT_SAVE_WINDOW_URLS", className())) {
                if (const auto wipe = services()->wipeOutZKWCurrentCacheFolder) wipe();
                continue;
            }
            base::Dictionary state;
            state.set(std::string(kWindowStateZKWDeepLinkKey), base::Value(route));
            state.set(std::string(kWindowStateFrameKey), base::Value(ui::stringFromRect(window->frame())));
            if (!window->title().empty()) state.set(std::string(kWindowStateTitleKey), base::Value(window->title()));
            states.push_back(base::Value(std::move(state)));
        }
    }
    if (auto written = context->writeUserCompanyData(base::Value(std::move(states)), kSavedWindowStatesKey);
        !written) {
        ZKP_LOG_WARNING(base::format("Saving the window states failed: %@", written.error().description()));
    }
}

// ---- Restoring

void ZKNCompanyController::restoreWindowStatesForContext(const std::shared_ptr<ZKPUserCompanyContext>& context) {
    onMain([&] {
        if (zktContext_ && zktContext_->accountantStatus() == 1) return;
        if (frontZKWWindowController()) return;
        restoreWindowFramesForContext(context);
    });
}

void ZKNCompanyController::restoreWindowFramesForContext(const std::shared_ptr<ZKPUserCompanyContext>& given) {
    auto context = given ? given : userCompanyContext();
    if (isDockApplication()) return runRestore(context);
    std::weak_ptr<ZKNCompanyController> weak = self();
    nsNotificationObserver_ = std::make_shared<base::ObserverToken>(base::NotificationCenter::defaultCenter().addObserver(
        kProcessTypeDidTransformNotification, nullptr, [weak, context](const base::Notification&) {
            if (auto controller = weak.lock()) controller->runRestore(context);
        }));
}

void ZKNCompanyController::runRestore(const std::shared_ptr<ZKPUserCompanyContext>& context) {
    auto pending = std::move(nsNotificationObserver_);  // removed when this turn ends
    nsNotificationObserver_.reset();
    restoredZKWWindowControllers_.clear();
    const base::Value saved = context ? context->readUserCompanyData(kSavedWindowStatesKey) : base::Value();
    const base::Array* states = saved.asArray();
    if (states && !states->empty()) {
        bool first = true;
        for (const auto& value : *states) {
            const base::Dictionary state = value.asDictionary() ? *value.asDictionary() : base::Dictionary();
            if (first && exceptedWindowController_) {
                exceptedWindowController_->setRestorableWindowSettings(state);
                restoredZKWWindowControllers_.push_back(exceptedWindowController_);
            } else if (auto window = createZKWWindowController()) {
                window->setRestorableWindowSettings(state);
                const base::Value* frame = state.find(kWindowStateFrameKey);
                const base::Value* title = state.find(kWindowStateTitleKey);
                window->loadMyWindowWithFrame(
                    frame && frame->isString() ? ui::rectFromString(*frame->asString()) : ui::Rect{},
                    title && title->isString() ? std::optional<std::string>(*title->asString()) : std::nullopt, false,
                    false);
                restoredZKWWindowControllers_.push_back(window);
            }
            first = false;
        }
    } else if (!frontZKWWindowController()) {
        if (auto window = createZKWWindowController()) {
            const bool accountant = zktContext_ && zktContext_->accountantStatus() == 1;
            base::Dictionary state;
            state.set(std::string(kWindowStateZKWSmartLinkKey), base::Value(std::string(accountant ? "clients" : "")));
            window->setRestorableWindowSettings(state);
            window->loadMyWindowWithFrame({}, std::nullopt, false, false);
            restoredZKWWindowControllers_.push_back(window);
        }
    }

    std::weak_ptr<ZKNCompanyController> weak = self();
    const auto order = [weak] {
        if (auto controller = weak.lock()) controller->orderRestoredWindows();
    };
    if (!ui::Application::shared().isHidden()) {
        base::DispatchQueue::main()->async(order);
        return;
    }
    nsNotificationObserver_ = std::make_shared<base::ObserverToken>(base::NotificationCenter::defaultCenter().addObserver(
        ui::kApplicationDidUnhideNotification, nullptr,
        [order](const base::Notification&) { base::DispatchQueue::main()->async(order); }));
}

void ZKNCompanyController::orderRestoredWindows() {
    nsNotificationObserver_.reset();
    std::shared_ptr<ui::Window> previous;
    for (const auto& controller : restoredZKWWindowControllers_) {
        auto window = controller->window();
        if (!window) continue;
        if (!previous) {
            window->makeKeyAndOrderFront();
        } else {
            window->orderWindow(ui::WindowOrderingMode::Below, previous);
        }
        previous = window;
    }
    if (isSessionHydrated()) notifyWindowsHydrationSuccessful();
}

void ZKNCompanyController::restoreWindowContents() {
    for (const auto& window : std::vector(restoredZKWWindowControllers_)) {
        if (window != exceptedWindowController_) window->restoreWindowContents();
    }
    restoredZKWWindowControllers_.clear();
}

// ---- Menu routes

bool ZKNCompanyController::sendToFrontWebView(const std::function<void(ZKWWebViewControllerInterface&)>& action) {
    auto front = frontZKWWindowController();
    auto container = front ? front->zkwWebViewController() : nullptr;
    if (!container) return false;
    action(*container);
    if (auto window = front->window()) window->makeKeyAndOrderFront();
    return true;
}

void ZKNCompanyController::openRouteInNewWindow(const std::optional<std::string>& route, const std::string& initiator) {
    if (!route) return;  // the mapping logged what is missing
    auto command = std::make_shared<OpenZKWWindowNavigationCommand>();
    command->setZkwSmartLink(route);
    command->setWindowInitiator(initiator);
    command->beginNavigation();
}

void ZKNCompanyController::openCreateMenuItemWithTag(std::int64_t tag) {
    if (!isSessionHydrated()) return;
    if (sendToFrontWebView([tag](auto& page) { page.openCreateMenuItemWithTag(tag); })) return;
    ui::Application::shared().beep();
    ZKP_LOG_WARNING(base::format("Unable to open create without an open window CompanyActionTypeTag %ld", tag));
}

void ZKNCompanyController::openCompanyMenuItemWithTag(std::int64_t tag) {
    if (sendToFrontWebView([tag](auto& page) { page.openCompanyMenuItemWithTag(tag); })) return;
    openRouteInNewWindow(ZKWCommon::zkwCompanyPathForMenuTagId(tag), "CompanyMenu");
}

void ZKNCompanyController::openNavMenuItemWithTag(std::int64_t tag) {
    if (sendToFrontWebView([tag](auto& page) { page.openNavMenuItemWithTag(tag); })) return;
    openRouteInNewWindow(ZKWCommon::zkwNavigationPathForMenuTagId(tag), "NavigateMenu");
}

void ZKNCompanyController::openReportsMenuItemWithTag(std::int64_t tag) {
    (void)sendToFrontWebView([tag](auto& page) { page.openReportsMenuItemWithTag(tag); });  // no window: nothing
}

void ZKNCompanyController::openNavItemOfType(std::int64_t type) {
    if (sendToFrontWebView([type](auto& page) { page.openNavItemOfType(type); })) return;
    openRouteInNewWindow(ZKWCommon::zkwOpenNavPathForMenuTagId(type), "SearchZelkara");
}

void ZKNCompanyController::globalActionOfType(std::int64_t type) {
    if (sendToFrontWebView([type](auto& page) { page.globalActionOfType(type); })) return;
    openRouteInNewWindow(ZKWCommon::zkwGlobalPathForMenuTagId(type), "OpenCompany");
}

void ZKNCompanyController::trowserActionOfType(std::int64_t type) {
    auto key = ui::Application::shared().keyWindow();
    auto delegate = key ? key->delegate() : nullptr;
    if (type < kFirstCreateFormAction && delegate) {
        if (auto web = std::dynamic_pointer_cast<ZKWWindowControllerInterface>(delegate)) {
            if (auto container = web->zkwWebViewController()) container->trowserActionOfType(type);
            if (auto front = frontZKWWindowController(); front && front->window()) front->window()->makeKeyAndOrderFront();
        } else if (auto sub = std::dynamic_pointer_cast<ZKNSubWindowControllerInterface>(delegate)) {
            if (type == kFormActionPrint) sub->printForFormAction();
        }
        return;
    }
    openRouteInNewWindow(ZKWCommon::zkwCreatePathForMenuTagId(type), "CreateMenu");
}

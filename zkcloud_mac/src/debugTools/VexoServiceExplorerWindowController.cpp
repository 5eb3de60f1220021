#include "debugTools/VexoServiceExplorerWindowController.h"

#include "app/ZKPUserCompanyContext.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "login/ZKNSignOnNotifications.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"
#include "ui/Button.h"
#include "ui/PopUpButton.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Service.h"
#include "zkw/services/VAVAccountsService.h"
#include "zkw/services/VAVTransactionsService.h"
#include "zkw/services/VexoActivityFeedService.h"
#include "zkw/services/VexoDashboardInsightsService.h"

namespace {

constexpr std::int64_t kSignedIn = 1;

// The last "/"-separated component of a URI, a trailing "/" aside.
std::string lastComponent(std::string_view uri) {
    while (uri.size() > 1 && uri.back() == '/') uri.remove_suffix(1);
    return std::string(base::split(uri, '/').back());
}

}  // namespace

VexoServiceExplorerWindowController::VexoServiceExplorerWindowController()
    : ui::WindowController(std::string(kWindowNibName)) {}

VexoServiceExplorerWindowController::~VexoServiceExplorerWindowController() = default;

std::shared_ptr<VexoServiceExplorerWindowController> VexoServiceExplorerWindowController::make() {
    return std::make_shared<VexoServiceExplorerWindowController>();
}

std::shared_ptr<VexoServiceExplorerWindowController> VexoServiceExplorerWindowController::self() {
    return std::static_pointer_cast<VexoServiceExplorerWindowController>(shared_from_this());
}

std::shared_ptr<VexoServiceDelegate> VexoServiceExplorerWindowController::serviceDelegate() {
    return std::static_pointer_cast<VexoServiceDelegate>(self());
}

void VexoServiceExplorerWindowController::loadWindow() {
    auto window = ui::Window::make("Services Platform Explorer", {0, 0, 800, 600},
                                   ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleResizable);
    auto content = ui::View::make({0, 0, 800, 600});
    window->setContentView(content);
    companyNameField_ = ui::TextField::label("", {20, 565, 760, 18});
    requestURLLabel_ = ui::TextField::label("Request:", {20, 535, 80, 18});
    requestURLPopUpButton_ = ui::PopUpButton::make({100, 530, 560, 26});
    callButton_ = ui::Button::make("Call", {670, 530, 110, 26});
    callButton_->setAction("tryServiceAction:");
    responseLabel_ = ui::TextField::label("", {20, 500, 760, 18});
    responseTextView_ = ui::TextView::make({0, 0, 760, 470});
    responseTextView_->setEditable(false);
    auto scroll = ui::ScrollView::make({20, 20, 760, 470});
    scroll->setDocumentView(responseTextView_);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{companyNameField_, requestURLLabel_, requestURLPopUpButton_,
                                                                  callButton_, responseLabel_, scroll})
        content->addSubview(view);
    setWindow(window);
}

void VexoServiceExplorerWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    services_ = {std::make_shared<VAVAccountsService>(),       std::make_shared<VAVTransactionsService>(),
                 std::make_shared<VexoDashboardInsightsService>(), std::make_shared<ZKWMacActivityFeedService>(),
                 std::make_shared<VexoActivityFeedService>(),  std::make_shared<ActivityFeedV2Service>()};
    if (auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController()) {
        auto context = front->userCompanyContext();
        if (context && context->loginStatus() == kSignedIn) userCompanyContext_ = context;
    }
    initControls();

    setActionHandler("tryServiceAction:", [this](ui::UserInterfaceItem*) { tryServiceAction(); });
    callButton_->setTarget(std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::WindowController>(self())));

    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<VexoServiceExplorerWindowController> weak = self();
    auto onMain = [weak](std::function<void(VexoServiceExplorerWindowController&, const base::Notification&)> handler) {
        return [weak, handler = std::move(handler)](const base::Notification& notification) {
            base::DispatchQueue::main()->asyncReentrant([weak, handler, notification] {
                if (auto self = weak.lock()) handler(*self, notification);
            });
        };
    };
    observers_.push_back(center.addObserver(kZKPN_LOGIN_SUCCESSFUL, nullptr, onMain([](auto& self, const auto& n) {
        self.loginSuccessful(std::dynamic_pointer_cast<ZKPUserCompanyContext>(n.senderObject()));
    })));
    for (auto name : {kZKPN_LOGOUT_SUCCESSFUL, ZKPN_COMPANY_WILL_SWITCH})
        observers_.push_back(center.addObserver(name, nullptr, onMain([](auto& self, const auto&) { self.logoutSuccessful(); })));
    observers_.push_back(center.addObserver(ui::kWindowDidBecomeKeyNotification, std::static_pointer_cast<void>(window()),
                                            onMain([](auto& self, const auto&) { self.initControls(); })));
}

void VexoServiceExplorerWindowController::initControls() {
    initCompanyName();
    initRequestPopUp();
    initResponseFields();
}

void VexoServiceExplorerWindowController::initResponseFields() {
    responseLabel_->setStringValue(std::string(kWaitingText));
    setupResponseTextView();
}

void VexoServiceExplorerWindowController::initCompanyName() { companyNameField_->setStringValue(companyLine(userCompanyContext_)); }

std::string VexoServiceExplorerWindowController::companyLine(const std::shared_ptr<ZKPUserCompanyContext>& context) {
    if (!context || context->loginStatus() != kSignedIn) return "";
    auto realm = context->currentRealm();
    if (!realm || !realm->id() || !realm->name()) return "";
    auto service = realm->service();
    const std::string component = service && service->baseUri() && !service->baseUri()->empty() ? lastComponent(*service->baseUri()) : "unknown";
    return *realm->name() + base::format(" (%@, %@)", component, *realm->id());
}

void VexoServiceExplorerWindowController::loginSuccessful(const std::shared_ptr<ZKPUserCompanyContext>& context) {
    userCompanyContext_ = context;
    initControls();
}

void VexoServiceExplorerWindowController::logoutSuccessful() {
    userCompanyContext_ = nullptr;
    initControls();
}

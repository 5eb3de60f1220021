#include "uiNavigation/ZKNBackForwardToolbarItem.h"

#include "ui/Toolbar.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"

namespace {

constexpr std::string_view kBackItem = "ZKNToolbarBackItem";
constexpr std::string_view kForwardItem = "ZKNToolbarForwardItem";

}  // namespace

void ZKNBackForwardToolbarItem::validate() {
    auto company = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    auto bar = toolbar();
    auto window = bar ? std::dynamic_pointer_cast<ZKNCommandChain>(bar->delegate()) : nullptr;
    if (!company || company->isUiLocked() || !window) {
        setEnabled(false);
        return;
    }
    std::int64_t type = 0;
    if (itemIdentifier() == kBackItem) type = kCanGoBack;
    else if (itemIdentifier() == kForwardItem) type = kCanGoForward;
    else return;
    auto message = ZKNMessage::make(type);
    message->setTargetController(window);
    auto answer = ZKCloudAppDelegateInterface::shared()->parentToChild(message);
    setEnabled(!answer || answer->responseCode() != kResponseNO);
}

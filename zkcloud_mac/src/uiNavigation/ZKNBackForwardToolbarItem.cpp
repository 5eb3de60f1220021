/*
 * Enables or disables the back and forward items by sending a can-go question down the controller
 * chain, with the toolbar's window controller as its target.
 */
#include "uiNavigation/ZKNBackForwardToolbarItem.h"

#include "ui/Toolbar.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKWWindowController.h"

void ZKNBackForwardToolbarItem::validate() {
    auto company = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    auto bar = toolbar();
    auto window = bar ? std::dynamic_pointer_cast<ZKNCommandChain>(bar->delegate()) : nullptr;
    if (!company || company->isUiLocked() || !window) {
        setEnabled(false);
        return;
    }
    std::int64_t type = 0;
    if (itemIdentifier() == kZKNToolbarBackItem) type = kCanGoBack;
    else if (itemIdentifier() == kZKNToolbarForwardItem) type = kCanGoForward;
    else return;
    auto message = ZKNMessage::make(type);
    message->setTargetController(window);
    auto answer = ZKCloudAppDelegateInterface::shared()->parentToChild(message);
    // No reply counts as yes: just an explicit NO disables the item, so a null answer or another
    // code leaves it enabled.
    setEnabled(!answer || answer->responseCode() != kResponseNO);
}

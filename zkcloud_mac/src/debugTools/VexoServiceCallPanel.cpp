#include "debugTools/VexoServiceCallPanel.h"

#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "ui/Menu.h"
#include "ui/PopUpButton.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "zkw/services/VexoService.h"
#include "zkw/services/VexoServiceResponse.h"

void VexoServiceCallPanel::setupResponseTextView() {
    responseLabel_->setStringValue(std::string(kWaitingText));
    clearResponseTextView();
}

void VexoServiceCallPanel::clearResponseTextView() { setResponseTextViewText(""); }

void VexoServiceCallPanel::setResponseTextViewText(const std::string& text) {
    responseTextView_->setString(text);
    responseTextView_->setNeedsDisplay();
}

void VexoServiceCallPanel::tryServiceAction() {
    ZK_DCHECK_MAIN_THREAD();
    response_ = nullptr;
    responseLabel_->setStringValue(std::string(kRetrievingText));
    clearResponseTextView();
    const auto index = requestURLPopUpButton_->indexOfSelectedItem();
    if (index < 0 || static_cast<std::size_t>(index) >= services_.size()) return;
    services_[static_cast<std::size_t>(index)]->callServiceWithDelegate(serviceDelegate(), false);
}

void VexoServiceCallPanel::initRequestPopUp() {
    auto menu = requestURLPopUpButton_->menu();
    menu->removeAllItems();
    for (const auto& service : services_)
        requestURLPopUpButton_->addItemWithTitle(base::format("%@ (%@)", service->className(), service->getRequestURLString()));
    requestURLPopUpButton_->selectItemAtIndex(services_.empty() ? -1 : 0);
}

void VexoServiceCallPanel::serviceRetrievedResponse(const std::shared_ptr<VexoService>&,
                                                    const std::shared_ptr<VexoServiceResponse>& response) {
    ZK_DCHECK_MAIN_THREAD();
    response_ = response;
    if (!response) return;
    responseLabel_->setStringValue(std::string(response->isFromMockService() ? kMockResponseText : kServerResponseText));
    setResponseTextViewText(response->json().description());
}

void VexoServiceCallPanel::serviceFailedWithError(const std::shared_ptr<VexoService>&, const base::Error& error) {
    ZK_DCHECK_MAIN_THREAD();
    responseLabel_->setStringValue(std::string(kErrorText));
    setResponseTextViewText(error.description());
}

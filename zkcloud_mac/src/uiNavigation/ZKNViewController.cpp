#include "uiNavigation/ZKNViewController.h"

#include "app/ZKPUserCompanyContext.h"
#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "reusable/ColorView.h"
#include "ui/View.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKPNavigationCommand.h"
#include "utilities/ZKPLogger.h"

namespace {

bool containsRect(const ui::Rect& outer, const ui::Rect& inner) {
    return !inner.isEmpty() && inner.x >= outer.x && inner.y >= outer.y && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

ui::Rect boundsInWindow(const ui::View& view) {
    const ui::Point origin = view.convertPointToWindow(view.bounds().origin());
    return {origin.x, origin.y, view.bounds().width, view.bounds().height};
}

}  // namespace

ZKNViewController::ZKNViewController() = default;

ZKNViewController::ZKNViewController(std::optional<std::string> nibName, std::shared_ptr<const base::Bundle> bundle)
    : ui::ViewController(std::move(nibName), std::move(bundle)) {}

ZKNViewController::~ZKNViewController() = default;

std::shared_ptr<ZKNMessage> ZKNViewController::parentToChild(const std::shared_ptr<ZKNMessage>& message) {
    ZK_DCHECK_MAIN_THREAD();
    if (!message) {
        ZKP_LOG_ERROR("message cannot be nil");
        throw base::InternalInconsistency("parentToChild: message cannot be nil");
    }
    message->setResponseCode(kResponseYES);
    return message;
}

std::shared_ptr<ZKNCompanyController> ZKNViewController::companyController() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto own = ZKNCompanyController::companyControllerForView(*view())) return own;
    if (auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController()) return front;
    if (auto companion = StatusItemControllerInterface::sharedMenuBarController()) {
        auto context = companion->userCompanyContext();
        if (auto controller = context ? std::dynamic_pointer_cast<ZKNCompanyController>(context->controller()) : nullptr)
            return controller;
    }
    ZKP_LOG_ERROR("Yikes! This could be trouble. I can't find the company controller!");
    return nullptr;
}

void ZKNViewController::showFocusRingForView(const std::shared_ptr<ui::View>& view) {
    ZK_DCHECK_MAIN_THREAD();
    if (focusRingView_ || !view) return;
    ui::Rect ring = boundsInWindow(*view);
    ring = {ring.x - 4, ring.y - 4, ring.width + 8, ring.height + 8};
    std::shared_ptr<ui::View> host = view;
    for (auto parent = view->superview(); parent; parent = parent->superview()) {
        host = parent;
        if (containsRect(boundsInWindow(*parent), ring)) break;
    }
    const ui::Point origin = host->convertPointFromWindow(ring.origin());
    auto ringView = ColorView::make({origin.x, origin.y, ring.width, ring.height});
    ringView->showFocusRing(true);
    ringView->setBackgroundColor(std::nullopt);
    host->addSubview(ringView);
    focusRingView_ = ringView;
}

void ZKNViewController::hideFocusRing() {
    ZK_DCHECK_MAIN_THREAD();
    if (!focusRingView_) return;
    focusRingView_->removeFromSuperview();
    focusRingView_.reset();
}

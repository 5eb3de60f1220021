#include "login/ZKNAppStoreProgressViewController.h"

#include <initializer_list>

#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressIndicator.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "utilities/String+Helpers.h"

namespace {

constexpr double kWidth = 420;
constexpr double kHeight = 570;

}  // namespace

ZKNAppStoreProgressViewController::ZKNAppStoreProgressViewController(std::optional<std::string>, std::shared_ptr<const base::Bundle> bundle)
    : ui::ViewController(std::string(kNibName), std::move(bundle)) {
    setActionHandler(std::string(kCancelAction), [this](ui::UserInterfaceItem* sender) { cancelAppStoreProgressClicked(sender); });
    setActionHandler(std::string(kRetryAction), [this](ui::UserInterfaceItem* sender) { retryAppStoreProgressClicked(sender); });
}

std::shared_ptr<ZKNAppStoreProgressViewController> ZKNAppStoreProgressViewController::make(std::optional<std::string> nibName,
                                                                                           std::shared_ptr<const base::Bundle> bundle) {
    return std::make_shared<ZKNAppStoreProgressViewController>(std::move(nibName), std::move(bundle));
}

ZKNAppStoreProgressViewController::~ZKNAppStoreProgressViewController() = default;

void ZKNAppStoreProgressViewController::loadView() {
    ZK_DCHECK_MAIN_THREAD();
    auto view = ui::View::make({0, 0, kWidth, kHeight});
    progressIndicator_ = ui::ProgressIndicator::make({(kWidth - 32) / 2, 300, 32, 32}, ui::ProgressIndicatorStyle::Spinning);
    progressIndicator_->setDisplayedWhenStopped(false);
    statusText_ = ui::TextField::label("", {20, 250, kWidth - 40, 34});
    statusImageView_ = ui::ImageView::make("", {(kWidth - 64) / 2, 360, 64, 64});
    errorCancelButton_ = ui::Button::make("", {kWidth / 2 - 130, 180, 120, 32});
    errorRetryButton_ = ui::Button::make("", {kWidth / 2 + 10, 180, 120, 32});
    auto me = shared_from_this();
    errorCancelButton_->setTarget(me);
    errorCancelButton_->setAction(std::string(kCancelAction));
    errorRetryButton_->setTarget(me);
    errorRetryButton_->setAction(std::string(kRetryAction));
    for (const auto& subview : std::initializer_list<std::shared_ptr<ui::View>>{progressIndicator_, statusText_, statusImageView_,
                                                                                errorCancelButton_, errorRetryButton_}) {
        view->addSubview(subview);
    }
    setView(view);
    awakeFromNib();
}

void ZKNAppStoreProgressViewController::awakeFromNib() {
    ZK_DCHECK_MAIN_THREAD();
    showProgressIndicatorWithMessage("");  // the window sets its message right after adding the page
    statusImageView_->setImage(std::nullopt);
    errorCancelButton_->setTitle(localized("GENERAL.BUTTON.CANCEL.TITLE", "Cancel"));
    errorRetryButton_->setTitle(localized("CREATE_COMPANY.BUTTON.ERROR.RETRY.TITLE", "Try Again"));
    hideErrorButtons();
}

void ZKNAppStoreProgressViewController::hideErrorButtons() {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& button : {errorCancelButton_, errorRetryButton_}) {
        button->setEnabled(false);
        button->setHidden(true);
    }
}

void ZKNAppStoreProgressViewController::showProgressIndicatorWithMessage(const std::string& message) {
    ZK_DCHECK_MAIN_THREAD();
    (void)view();
    progressIndicator_->startAnimation();
    statusText_->setStringValue(message);
    statusText_->setHidden(false);
    hideErrorButtons();
}

void ZKNAppStoreProgressViewController::hideProgressIndicatorAndMessage() {
    ZK_DCHECK_MAIN_THREAD();
    (void)view();
    progressIndicator_->stopAnimation();
    statusText_->setHidden(true);
}

void ZKNAppStoreProgressViewController::forward(std::string_view action, ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    auto parent = parentController();
    if (parent && parent->respondsToAction(action)) parent->performAction(action, sender);
}

void ZKNAppStoreProgressViewController::cancelAppStoreProgressClicked(ui::UserInterfaceItem* sender) { forward(kCancelAction, sender); }

void ZKNAppStoreProgressViewController::retryAppStoreProgressClicked(ui::UserInterfaceItem* sender) { forward(kRetryAction, sender); }

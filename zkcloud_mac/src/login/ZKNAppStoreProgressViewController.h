#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/ViewController.h"

namespace base {
class Bundle;
}
namespace ui {
class Button;
class ImageView;
class ProgressIndicator;
class TextField;
class UserInterfaceItem;
}

// The progress page of the native sign-up window: a spinner with a status text while the account and the
// company are made, and Cancel and Try Again buttons that forward to the window (they stay disabled and
// hidden). The view is built in code. Main thread.
class ZKNAppStoreProgressViewController : public ui::ViewController,
                                          public std::enable_shared_from_this<ZKNAppStoreProgressViewController> {
public:
    static constexpr std::string_view kNibName = "ZKNAppStoreProgressView";
    static constexpr std::string_view kCancelAction = "cancelAppStoreProgressClicked:";
    static constexpr std::string_view kRetryAction = "retryAppStoreProgressClicked:";

    // initWithNibName:bundle:; the page's own nib whatever is given.
    static std::shared_ptr<ZKNAppStoreProgressViewController> make(std::optional<std::string> nibName = std::nullopt,
                                                                   std::shared_ptr<const base::Bundle> bundle = nullptr);
    ZKNAppStoreProgressViewController(std::optional<std::string> nibName, std::shared_ptr<const base::Bundle> bundle);
    ~ZKNAppStoreProgressViewController() override;

    std::shared_ptr<ui::ActionTarget> parentController() const { return parentController_.lock(); }
    void setParentController(const std::shared_ptr<ui::ActionTarget>& parent) { parentController_ = parent; }

    void showProgressIndicatorWithMessage(const std::string& message);
    void hideProgressIndicatorAndMessage();
    // Forwarded to the parent when it answers the same action.
    void cancelAppStoreProgressClicked(ui::UserInterfaceItem* sender);
    void retryAppStoreProgressClicked(ui::UserInterfaceItem* sender);

    // ---- Outlets (made with the view)
    const std::shared_ptr<ui::ProgressIndicator>& progressIndicator() const { return progressIndicator_; }
    const std::shared_ptr<ui::TextField>& statusText() const { return statusText_; }
    const std::shared_ptr<ui::ImageView>& statusImageView() const { return statusImageView_; }
    const std::shared_ptr<ui::Button>& errorCancelButton() const { return errorCancelButton_; }
    const std::shared_ptr<ui::Button>& errorRetryButton() const { return errorRetryButton_; }

protected:
    void loadView() override;

private:
    void awakeFromNib();
    void forward(std::string_view action, ui::UserInterfaceItem* sender);
    void hideErrorButtons();

    std::weak_ptr<ui::ActionTarget> parentController_;
    std::shared_ptr<ui::ProgressIndicator> progressIndicator_;
    std::shared_ptr<ui::TextField> statusText_;
    std::shared_ptr<ui::ImageView> statusImageView_;
    std::shared_ptr<ui::Button> errorCancelButton_;
    std::shared_ptr<ui::Button> errorRetryButton_;
};

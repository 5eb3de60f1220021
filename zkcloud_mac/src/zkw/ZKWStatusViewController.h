#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Object.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class ProgressIndicator;
class TextField;
}  // namespace ui
class StatusView;
class ZKNCompanyController;
class ZKWWebViewController;

// The status overlay of a web container: covers the web view while the company is prepared, while a page
// loads and when loading or the web session fails. The container picks a status code; the overlay decides
// what the code shows (message, picture, spinner, buttons) and what its buttons do. The logo fill
// animation is shared by every overlay of the process. Main thread only.
class ZKWStatusViewController : public ui::ViewController,
                                public base::Object,
                                public std::enable_shared_from_this<ZKWStatusViewController> {
public:
    static constexpr double kFadeDuration = 1.5;
    static constexpr double kSpinnerFadeDuration = 0.3;
    static constexpr double kFillAnimationDelay = 0.01;
    static constexpr double kFillAnimationDuration = 4.0;

    // Loads the view at once and lays it over the container's container view.
    static std::shared_ptr<ZKWStatusViewController> make(const std::shared_ptr<ZKWWebViewController>& container);
    explicit ZKWStatusViewController(const std::shared_ptr<ZKWWebViewController>& container);
    ~ZKWStatusViewController() override;

    std::string className() const override { return "ZKWStatusViewController"; }

    void showStatusView(bool show, bool withActivityIndicator, bool withStartupLogo, std::int64_t statusCode);
    void showStatusView(bool show, bool withActivityIndicator, bool withStartupLogo);
    void setStatusCode(std::int64_t code);
    void setStatusCode(std::int64_t code, const std::string& statusInfo);
    void clearStatusMessage();
    void finishAnimation();
    void hideViewNow();
    void unhideViewNow();
    void stopAndHideActivityIndicator();
    bool isViewHidden() const;
    std::int64_t currentStatusCode() const { return currentStatusCode_; }
    std::shared_ptr<ZKNCompanyController> companyController() const;

    // Button actions.
    void statusRetryAction();
    void statusSignOutAction();
    void statusBackAction();
    void statusRehydrateAction();

    // A logo fill animation runs in some window.
    static bool isLogoAnimationRunning();

    // Outlets.
    const std::shared_ptr<StatusView>& statusView() const { return statusView_; }
    const std::shared_ptr<ui::TextField>& statusMsgField() const { return statusMsgField_; }
    const std::shared_ptr<ui::TextField>& statusInfoField() const { return statusInfoField_; }
    const std::shared_ptr<ui::Button>& statusCenterButton() const { return statusCenterButton_; }
    const std::shared_ptr<ui::Button>& statusBackButton() const { return statusBackButton_; }
    const std::shared_ptr<ui::Button>& statusRehydrateButton() const { return statusRehydrateButton_; }
    const std::shared_ptr<ui::ImageView>& statusImageView() const { return statusImageView_; }
    const std::shared_ptr<ui::ImageView>& animatedGreenFill() const { return animatedGreenFill_; }
    const std::shared_ptr<ui::ImageView>& logoWhiteBK() const { return logoWhiteBK_; }
    const std::shared_ptr<ui::ImageView>& logoMask() const { return logoMask_; }
    const std::shared_ptr<ui::ProgressIndicator>& activityIndicator() const { return activityIndicator_; }

protected:
    // The interface "ZKWStatusView".
    void loadView() override;
    void viewDidLoad() override;

private:
    void showLogo();
    void hideLogo();
    void doLoadingAnimation();
    void setCenterButtonSignOut(bool signOut);
    void showPicture(const char* name);
    void clearHydrationError() const;

    std::weak_ptr<ZKWWebViewController> zkwWebViewController_;
    std::int64_t currentStatusCode_ = 0;

    std::shared_ptr<StatusView> statusView_;
    std::shared_ptr<ui::TextField> statusMsgField_;
    std::shared_ptr<ui::TextField> statusInfoField_;
    std::shared_ptr<ui::Button> statusCenterButton_;
    std::shared_ptr<ui::Button> statusBackButton_;
    std::shared_ptr<ui::Button> statusRehydrateButton_;
    std::shared_ptr<ui::ImageView> statusImageView_;
    std::shared_ptr<ui::ImageView> animatedGreenFill_;
    std::shared_ptr<ui::ImageView> logoWhiteBK_;
    std::shared_ptr<ui::ImageView> logoMask_;
    std::shared_ptr<ui::ProgressIndicator> activityIndicator_;
};

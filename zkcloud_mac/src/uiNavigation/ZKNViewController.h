#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "ui/ViewController.h"
#include "uiNavigation/ZKNCommandChain.h"

namespace ui {
class View;
}
class ColorView;
class ZKNCompanyController;
class ZKNMessage;
class ZKPNavigationCommand;

// The base view controller of the web container, the preference panes and the companion's views: the
// bottom link of a controller chain (it agrees to every message), the company controller its view works
// for, and a focus ring around any view. Main thread only.
class ZKNViewController : public ui::ViewController, public ZKNCommandChain, public base::Object {
public:
    std::string className() const override { return "ZKNViewController"; }

    ZKNViewController();
    ZKNViewController(std::optional<std::string> nibName, std::shared_ptr<const base::Bundle> bundle);
    ~ZKNViewController() override;

    // Answers kResponseYES. A missing record is a caller's error: logged, then InternalInconsistency
    // "parentToChild: message cannot be nil".
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override;

    // The company controller of the window showing the view, else the front company controller, else the
    // menu-bar companion's; none (logged) when there is none.
    std::shared_ptr<ZKNCompanyController> companyController();

    // Hooks for subclasses.
    virtual void startFresh() {}
    virtual void setupView() {}
    virtual void registerPanesWithLayoutManager() {}
    virtual void unregisterPanesWithLayoutManager() {}
    virtual void cleanup() {}

    // A ring 4 points outside the view, in the first superview that holds it all; nothing while one shows.
    void showFocusRingForView(const std::shared_ptr<ui::View>& view);
    void hideFocusRing();
    const std::shared_ptr<ColorView>& focusRingView() const { return focusRingView_; }

    bool isAnimatingViews() const { return isAnimatingViews_; }
    void setIsAnimatingViews(bool animating) { isAnimatingViews_ = animating; }
    const std::shared_ptr<ZKPNavigationCommand>& originNavCommand() const { return originNavCommand_; }
    void setOriginNavCommand(std::shared_ptr<ZKPNavigationCommand> command) { originNavCommand_ = std::move(command); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    std::shared_ptr<ColorView> focusRingView_;
    bool isAnimatingViews_ = false;
    std::shared_ptr<ZKPNavigationCommand> originNavCommand_;
    bool enabled_ = false;
};

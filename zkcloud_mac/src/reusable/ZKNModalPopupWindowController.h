#pragma once

#include <memory>

#include "reusable/ZKNAbstractPopoverWindowController.h"

class ZKNCompanyController;

// A popover without arrow above its point that runs a modal session while it shows and stays open when the
// application goes inactive. Its window comes from its creator. Main thread only.
class ZKNModalPopupWindowController : public ZKNAbstractPopoverWindowController {
public:
    static constexpr double kStepSeconds = 0.1;

    explicit ZKNModalPopupWindowController(const std::shared_ptr<ZKNCompanyController>& companyController,
                                           std::shared_ptr<ui::Window> window = nullptr)
        : companyController_(companyController), window_(std::move(window)) {}

    std::shared_ptr<ZKNCompanyController> companyController() const { return companyController_.lock(); }

    // Runs the modal session for its window in 0.1 s steps until it ends. An internal inconsistency inside
    // it is tracked and the session goes on; any other exception is tracked, ends the session and goes on
    // to the caller.
    void runAsModalSession();
    // Hides and releases the popover, then stops the modal loop.
    void closeModalPopover(const std::shared_ptr<void>& sender);
    // The window takes rect; its content view, keeping its size, is centred in it (rounded down).
    void sizeContentView(const ui::Rect& rect);
    void openModalPopover(const ui::Rect&) {}

    // The top centre of view (half its visible width rounded down).
    ui::Point positionForTarget(const std::shared_ptr<ui::View>& view) override;
    void applicationWillExitFullScreen() override;
    void applicationDidExitFullScreen() override;

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::weak_ptr<ZKNCompanyController> companyController_;
    std::shared_ptr<ui::Window> window_;  // until loaded
};

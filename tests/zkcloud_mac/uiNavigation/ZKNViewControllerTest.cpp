/*
 * Tests what a pane view controller does for its surroundings: it answers messages from its
 * parent, finds the company controller it belongs to and draws a focus ring around a view. The
 * lookup goes from the pane's window controller to the front company of ZKNCompaniesManager and
 * last to the menu bar companion, and the tests remove one source after another to reach the next.
 * Manager, companion and application are shared state, so the fixture resets them around the
 * tests.
 */
#include "uiNavigation/ZKNViewController.h"

#include <gtest/gtest.h>

#include "Stalwick/app/AppContextTestSupport.h"
#include "app/CompanyController.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Error.h"
#include "reusable/ColorView.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "ui/Window.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "zkcloud_mac/support/FakeWindowController.h"

namespace {

// Offers the pane a user company context and no company controller, so the pane has to get from
// the context to the controller by itself.
class FakeCompanion : public StatusItemControllerInterface {
public:
    void didLogOut() override {}
    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext() const override { return context.lock(); }
    // Held weakly, so the test must keep the company controller that supplies the context alive
    // while the pane asks.
    std::weak_ptr<ZKPUserCompanyContext> context;
};

// A pane whose view is a plain 200 x 100 view.
class Pane : public ZKNViewController {
protected:
    void loadView() override { setView(ui::View::make({0, 0, 200, 100})); }
};

class ZKNViewControllerTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        ui::Application::reset();
    }
    // The shared companion and the manager outlive a single test, so both are cleared here, before
    // the base fixture takes down its own context. A companion left behind would answer the lookup
    // of a later test.
    void TearDown() override {
        StatusItemControllerInterface::setSharedMenuBarController(nullptr);
        ZKNCompaniesManager::cleanup();
        ui::Application::reset();
        AppContextTest::TearDown();
    }
    // A window showing the pane's view, with delegate as its window controller.
    std::shared_ptr<ui::Window> show(Pane& pane, const std::shared_ptr<ui::WindowDelegate>& delegate) {
        auto window = ui::Window::make("Preferences", {0, 0, 400, 300});
        // Asking for pane.view() loads the view, and placing it in the window is what lets the
        // pane find a window and its delegate.
        window->setContentView(pane.view());
        window->setDelegate(delegate);
        return window;
    }
};

TEST_F(ZKNViewControllerTest, AgreesToEveryMessageAndRefusesNone) {
    Pane pane;
    EXPECT_FALSE(pane.isAnimatingViews());
    auto message = ZKNMessage::make(kViewCanClose);
    // The reply is the same message object with its response code filled in, not a new message.
    EXPECT_EQ(pane.parentToChild(message), message);
    EXPECT_EQ(message->responseCode(), kResponseYES);
    try {
        (void)pane.parentToChild(nullptr);
        FAIL() << "no exception";
    } catch (const base::InternalInconsistency& e) {
        // A null message is a caller's error and raises an exception with this exact text.
        EXPECT_STREQ(e.what(), "parentToChild: message cannot be nil");
    }
}

TEST_F(ZKNViewControllerTest, CompanyControllerOfItsWindowFirst) {
    auto own = CompanyController::make<ZKNCompanyController>();
    auto windowController = std::make_shared<zktest::NiceWindowController>("window", nullptr);
    windowController->company = own;
    Pane pane;
    auto window = show(pane, windowController);
    windowController->window_ = window;
    // A front company must exist here, otherwise the next check could not show that the window's
    // own company wins over it.
    ASSERT_TRUE(ZKNCompaniesManager::sharedInstance()->frontCompanyController());
    EXPECT_EQ(pane.companyController(), own);

    windowController->company.reset();  // a window without a company goes on to the manager
    EXPECT_EQ(pane.companyController(), ZKNCompaniesManager::sharedInstance()->frontCompanyController());
}

TEST_F(ZKNViewControllerTest, PreferencesPaneAnswersTheFrontCompanyController) {
    Pane pane;
    // A plain window delegate knows nothing of companies, so the lookup has to pass over it to the
    // manager.
    auto preferencesController = std::make_shared<ui::WindowDelegate>();
    auto window = show(pane, preferencesController);
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    ASSERT_TRUE(front);
    EXPECT_EQ(pane.companyController(), front);
}

TEST_F(ZKNViewControllerTest, CompanionsCompanyControllerLastThenNone) {
    // With no company in the manager and no window, the companion is the one source left. The
    // first check runs before it is installed and expects null.
    ZKNCompaniesManager::sharedInstance()->setCompanyControllers({});
    Pane pane;  // its view shows in no window
    EXPECT_EQ(pane.companyController(), nullptr);

    auto companionsCompany = CompanyController::make<ZKNCompanyController>();
    auto companion = std::make_shared<FakeCompanion>();
    companion->context = companionsCompany->userCompanyContext();
    StatusItemControllerInterface::setSharedMenuBarController(companion);
    EXPECT_EQ(pane.companyController(), companionsCompany);
}

// The ring stands 4 points outside the view, in the first superview that holds all of it; a second call
// while it shows adds nothing.
TEST_F(ZKNViewControllerTest, FocusRingAroundAView) {
    Pane pane;
    auto root = pane.view();
    auto box = ui::View::make({10, 10, 150, 80});
    // In root coordinates the field is at {12, 12, 60, 20}. Growing it by 4 on each side gives {8,
    // 8, 68, 28}, the frame expected below. In box coordinates the ring would start at -2, outside
    // the box, so root has to host it.
    auto field = ui::View::make({2, 2, 60, 20});  // the box is too tight for the ring
    root->addSubview(box);
    box->addSubview(field);

    pane.showFocusRingForView(field);
    pane.showFocusRingForView(field);
    auto ring = pane.focusRingView();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->superview(), root);
    // The two subviews are the box and one ring, so the second call added none.
    EXPECT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(ring->frame(), (ui::Rect{8, 8, 68, 28}));
    EXPECT_TRUE(ring->isShowingFocusRing());
    EXPECT_FALSE(ring->backgroundColor());
    ui::GraphicsContext context;
    ring->drawRect(context, ring->bounds());
    // The path is inset by half the line width: bounds of 68 by 28 less 1.5 on each side leave 65
    // by 25. The 3 point stroke thus ends exactly at the edge of the ring view and is not clipped.
    EXPECT_EQ(context.lines(), (std::vector<std::string>{"stroke path {1.5, 1.5, 65, 25} #7F9DD8FF width 3"}));

    pane.hideFocusRing();
    EXPECT_FALSE(pane.focusRingView());
    EXPECT_EQ(root->subviews().size(), 1u);
    // Hiding a ring that is already gone must be harmless.
    pane.hideFocusRing();

    // Here the ring, {16, 36, 28, 18}, fits inside the 150 x 80 box, so the nearest superview
    // takes it and the frame stays in box coordinates.
    auto roomy = ui::View::make({20, 40, 20, 10});
    box->addSubview(roomy);
    pane.showFocusRingForView(roomy);
    EXPECT_EQ(pane.focusRingView()->superview(), box);
    EXPECT_EQ(pane.focusRingView()->frame(), (ui::Rect{16, 36, 28, 18}));
    pane.hideFocusRing();

    auto lone = ui::View::make({0, 0, 30, 30});
    pane.showFocusRingForView(lone);
    EXPECT_EQ(pane.focusRingView()->superview(), lone) << "a view without superview hosts its own ring";
}

}  // namespace

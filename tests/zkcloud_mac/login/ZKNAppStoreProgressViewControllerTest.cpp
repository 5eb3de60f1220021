#include "login/ZKNAppStoreProgressViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ZKPAppConfig.h"
#include "support/TestBundle.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressIndicator.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace {

using Page = ZKNAppStoreProgressViewController;

class ProgressPageTest : public ::testing::Test {
protected:
    void TearDown() override { ZKPAppConfig::cleanup(); }
    zktest::TestBundle bundle{base::Dictionary{{"CFBundleShortVersionString", base::Value("1.0.0")}}};
};

TEST_F(ProgressPageTest, ALoadedPageSpinsAndKeepsItsTitledButtonsDisabledAndHidden) {
    auto page = Page::make();
    EXPECT_EQ(page->nibName(), "ZKNAppStoreProgressView");
    ASSERT_TRUE(page->view());
    EXPECT_TRUE(page->progressIndicator()->isAnimating());
    EXPECT_FALSE(page->statusText()->isHidden());
    EXPECT_FALSE(page->statusImageView()->image());
    struct Expected {
        std::shared_ptr<ui::Button> button;
        const char* title;
        const char* action;
    };
    for (const auto& [button, title, action] : {Expected{page->errorCancelButton(), "Cancel", "cancelAppStoreProgressClicked:"},
                                                Expected{page->errorRetryButton(), "Try Again", "retryAppStoreProgressClicked:"}}) {
        SCOPED_TRACE(title);
        EXPECT_EQ(button->title(), title);
        EXPECT_EQ(button->action(), action);
        EXPECT_EQ(button->target(), page);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(button->isHidden());
    }
}

TEST_F(ProgressPageTest, ASecondMessageReplacesTheTextWhileTheSpinnerKeepsRunning) {
    auto area = ui::View::make({0, 0, 420, 570});
    auto page = Page::make();
    area->addSubview(page->view());
    page->showProgressIndicatorWithMessage("Creating your Tavrik account...");
    page->showProgressIndicatorWithMessage("Creating your new company...");
    EXPECT_EQ(page->statusText()->stringValue(), "Creating your new company...");
    EXPECT_TRUE(page->progressIndicator()->isAnimating());
    EXPECT_TRUE(page->errorRetryButton()->isHidden());

    page->hideProgressIndicatorAndMessage();
    EXPECT_FALSE(page->progressIndicator()->isAnimating());
    EXPECT_TRUE(page->statusText()->isHidden());
    EXPECT_EQ(area->subviews(), std::vector<std::shared_ptr<ui::View>>{page->view()});  // still in place
}

TEST_F(ProgressPageTest, ButtonsForwardOnlyToAParentThatAnswersTheAction) {
    auto page = Page::make();
    (void)page->view();
    std::vector<std::pair<std::string, ui::UserInterfaceItem*>> calls;
    auto parent = std::make_shared<ui::ActionTarget>();
    parent->setActionHandler("cancelAppStoreProgressClicked:",
                             [&calls](ui::UserInterfaceItem* sender) { calls.emplace_back("cancel", sender); });
    page->setParentController(parent);
    page->performAction("cancelAppStoreProgressClicked:", page->errorCancelButton().get());
    page->retryAppStoreProgressClicked(page->errorRetryButton().get());  // the parent does not answer it
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "cancel");
    EXPECT_EQ(calls[0].second, page->errorCancelButton().get());
    parent.reset();
    page->cancelAppStoreProgressClicked(nullptr);  // a parent that is gone: nothing
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace

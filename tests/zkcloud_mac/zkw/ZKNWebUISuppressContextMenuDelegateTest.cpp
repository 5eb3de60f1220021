/*
 * Hands lists of menu items to a web view delegate, as the web engine would, and checks which ones
 * come back. The titles to keep come from the configuration by locale: the list of the current
 * locale if there is one, otherwise the en_US list. Items before "Ignore Spelling" are spelling
 * suggestions and stay whatever the lists say. The helpers turn short title lists into menu items
 * and the answer back into titles, so a test reads as list in, list out.
 */
#include "zkw/ZKNWebUISuppressContextMenuDelegate.h"

#include <gtest/gtest.h>

#include "base/Locale.h"
#include "ui/Application.h"
#include "web/WebView.h"
#include "zkwTestSupport.h"

namespace {

class ZKNWebUISuppressContextMenuDelegateTest : public zkwtest::WebHelpersTest {
protected:
    void SetUp() override {
        WebHelpersTest::SetUp();
        // A locale other than en_US, so that the fallback to the English titles can be seen.
        base::Locale::setCurrentForTesting(base::Locale("fr_FR"));
    }
    void TearDown() override {
        // One test puts its own delegate on the shared application; the reset keeps it from the
        // next test.
        ui::Application::reset();
        base::Locale::setCurrentForTesting(std::nullopt);
        WebHelpersTest::TearDown();
    }
    static void configureTitles(base::Dictionary byLocale) {
        ZKWConfigurationManager::sharedInstance()->setZkwConfigProperties(base::Dictionary{
            {"default", base::Value(base::Dictionary())},
            {"ZKNWebUISuppressContextMenuDelegate",
             base::Value(base::Dictionary{{"ZKW_GLOBAL_CONTEXT_MENU_ITEMS", base::Value(std::move(byLocale))}})}});
    }
    // The engine's items, "-" for a separator.
    static std::vector<std::shared_ptr<ui::MenuItem>> items(std::initializer_list<const char*> list) {
        std::vector<std::shared_ptr<ui::MenuItem>> made;
        // Taking each entry as std::string makes == compare text; on const char* it would compare
        // addresses.
        for (std::string title : list) made.push_back(title == "-" ? ui::MenuItem::separatorItem() : ui::MenuItem::make(title));
        return made;
    }
    static std::vector<std::string> describe(const std::vector<std::shared_ptr<ui::MenuItem>>& menu) {
        std::vector<std::string> titles;
        for (const auto& item : menu) titles.push_back(item->isSeparatorItem() ? "-" : item->title());
        return titles;
    }
    std::vector<std::shared_ptr<ui::MenuItem>> menuFor(std::vector<std::shared_ptr<ui::MenuItem>> defaults) {
        return delegate->contextMenuItemsForElement(*view, base::Dictionary{{"WebElementLinkURL", base::Value("https://x.example/a")}},
                                                    std::move(defaults));
    }

    std::shared_ptr<ZKNWebUISuppressContextMenuDelegate> delegate = std::make_shared<ZKNWebUISuppressContextMenuDelegate>();
    std::shared_ptr<web::WebView> view = web::WebView::make();
};

TEST_F(ZKNWebUISuppressContextMenuDelegateTest, EnglishTitlesDecideWithoutAListForTheLocale) {
    configureTitles({{"en_US", zkwtest::textList({"Copy", "Open Link in New Window", "Copy Link", "Reload"})},
                     {"de_DE", zkwtest::textList({"Back"})}});
    // "Ignore Spelling" marks the end of the suggestions and is itself dropped, and so is the
    // separator after it, which follows no kept item. "Back" is listed only for de_DE and goes
    // too.
    auto menu = menuFor(items({"Suggestion", "Other", "Ignore Spelling", "-", "Copy", "-", "Open Link in New Window", "Copy Link",
                               "-", "Reload", "Back"}));
    // Separators only where the engine put one right after a kept item; none between two kept items.
    EXPECT_EQ(describe(menu), (std::vector<std::string>{"Suggestion", "Other", "Copy", "-", "Open Link in New Window", "Copy Link", "-",
                                                        "Reload"}));
}

TEST_F(ZKNWebUISuppressContextMenuDelegateTest, TheLocalesOwnListWins) {
    configureTitles({{"en_US", zkwtest::textList({"Copy"})}, {"fr_FR", zkwtest::textList({"Reload"})}});
    EXPECT_EQ(describe(menuFor(items({"Copy", "Reload"}))), (std::vector<std::string>{"Reload"}));
}

TEST_F(ZKNWebUISuppressContextMenuDelegateTest, WithoutTitlesOnlyTheSpellingSuggestionsStay) {
    configureTitles({});
    EXPECT_EQ(describe(menuFor(items({"Suggestion", "Ignore Spelling", "Copy", "Reload"}))), (std::vector<std::string>{"Suggestion"}));
    // Without "Ignore Spelling" nothing counts as a suggestion, so the menu ends up empty.
    EXPECT_TRUE(menuFor(items({"Copy", "Reload"})).empty());
}

TEST_F(ZKNWebUISuppressContextMenuDelegateTest, TheNewWindowItemOpensAClientWindow) {
    auto appDelegate = std::make_shared<ui::ApplicationDelegate>();
    ui::Application::shared().setDelegate(appDelegate);
    configureTitles({{"en_US", zkwtest::textList({"Open Link in New Window"})}});
    auto menu = menuFor(items({"Open Link in New Window"}));
    ASSERT_EQ(menu.size(), 1u);
    // The kept item is pointed at the application delegate and carries the link from the element
    // dictionary that menuFor() passes.
    EXPECT_EQ(menu[0]->action(), "newAppWindow:");
    EXPECT_EQ(menu[0]->target(), appDelegate);
    EXPECT_EQ(menu[0]->representedObject(), base::Value("https://x.example/a"));
}

TEST_F(ZKNWebUISuppressContextMenuDelegateTest, DropsOnlyOnDragAndDropWebViews) {
    EXPECT_EQ(delegate->dragDestinationActionMaskForDraggingInfo(*view, {}), web::kDragDestinationActionNone);
}

}  // namespace

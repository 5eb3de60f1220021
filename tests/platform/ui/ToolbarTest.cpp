/*
 * Checks how a toolbar gets its items from a delegate, enables or disables them through the
 * responder chain, and reacts to a simulated user. The page is the first responder, so the actions
 * of the items are looked up there, while the segments item decides for itself. The tests set
 * flags on these objects and then let an event pass, since the flags take effect at the next
 * validation. The delegate logs what is added and removed.
 */
#include "ui/Toolbar.h"

#include <gtest/gtest.h>

#include "base/Error.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/User.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// The page view: goes back while it has history; validates the back item as a toolbar item and the
// refresh item only as a plain item.
class Page : public View {
public:
    using View::View;
    bool canGoBack = false;
    bool canRefresh = true;
    std::vector<std::string> done;
    bool acceptsFirstResponder() const override { return true; }
    // The forward action is missing here on purpose of the test below: with no responder for it,
    // the Forward item is disabled.
    bool respondsToAction(std::string_view action) const override {
        return action == "pageBack:" || action == "refreshData:";
    }
    void performAction(std::string_view action, UserInterfaceItem* sender) override {
        // A missing sender is recorded as tag -1.
        done.push_back(std::string(action) + " tag " + std::to_string(sender ? sender->tag() : -1));
    }
    // An empty answer means no opinion and passes the question on to validateUserInterfaceItem; a
    // plain false would settle it and disable the item.
    std::optional<bool> validateToolbarItem(ToolbarItem& item) override {
        if (item.action() == "pageBack:") return canGoBack;
        return std::nullopt;
    }
    std::optional<bool> validateUserInterfaceItem(const UserInterfaceItem& item) override {
        if (item.action() == "refreshData:") return canRefresh;
        return false;  // not asked for the back item: validateToolbarItem answered
    }
};

// An item with a two-segment control that validates itself: both segments follow one flag.
class SegmentsItem : public ToolbarItem {
public:
    using ToolbarItem::ToolbarItem;
    bool allowed = true;
    int validations = 0;
    void validate() override {
        ++validations;
        auto control = std::static_pointer_cast<SegmentedControl>(view());
        for (std::size_t segment = 0; segment < 2; ++segment) control->setEnabled(allowed, segment);
    }
};

class Items : public ToolbarDelegate {
public:
    // Kept so that the tests can reach the item's flag and counter; making the item again replaces
    // it.
    std::shared_ptr<SegmentsItem> favorites;
    std::vector<std::string> log;
    std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& identifier, bool) override {
        auto item = ToolbarItem::make(identifier);
        if (identifier == "BackItem") {
            item->setLabel("Back");
            item->setAction("pageBack:");
            item->setTag(7);
        } else if (identifier == "ForwardItem") {
            item->setLabel("Forward");
            item->setAction("pageForward:");
        } else if (identifier == "RefreshItem") {
            item->setLabel("Refresh");
            item->setAction("refreshData:");
            item->setTag(125);
        } else if (identifier == "FavoritesItem") {
            favorites = std::make_shared<SegmentsItem>(identifier);
            favorites->setLabel("Favorites");
            auto control = SegmentedControl::make({"star", "list"});
            favorites->setView(control);
            return favorites;
        } else {
            // Reached for "UnmadeItem", which is allowed but has no item. The flexible space has
            // no branch above either and still comes in, so the toolbar supplies that one itself.
            return nullptr;
        }
        return item;
    }
    std::vector<std::string> allowedItemIdentifiers(Toolbar&) override {
        return {"BackItem", "ForwardItem", "RefreshItem", "FavoritesItem", "UnmadeItem",
                std::string(kToolbarFlexibleSpaceItemIdentifier)};
    }
    // Two of these seven drop out for different reasons: "UnmadeItem" is allowed but cannot be
    // made, and "NotAllowedItem" is absent from the allowed list.
    std::vector<std::string> defaultItemIdentifiers(Toolbar&) override {
        return {"BackItem",      "ForwardItem", "UnmadeItem", "NotAllowedItem", std::string(kToolbarFlexibleSpaceItemIdentifier),
                "RefreshItem", "FavoritesItem"};
    }
    void toolbarWillAddItem(Toolbar&, ToolbarItem& item) override { log.push_back("add " + item.itemIdentifier()); }
    void toolbarDidRemoveItem(Toolbar&, ToolbarItem& item) override { log.push_back("remove " + item.itemIdentifier()); }
};

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        User::shared().reset();
        window = Window::make("Company", {0, 0, 400, 300});
        window->setContentView(View::make({0, 0, 400, 300}));
        window->contentView()->addSubview(page);
        toolbar->setDelegate(items);
        window->setToolbar(toolbar);
        window->makeKeyAndOrderFront();
        // Puts the page into the responder chain. Without it no item would find its action and the
        // validation tests would mean nothing, hence the assertion.
        ASSERT_TRUE(window->makeFirstResponder(page));
    }
    void TearDown() override {
        User::shared().reset();
        Application::reset();
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Page> page = std::make_shared<Page>(Rect{0, 0, 400, 300});
    std::shared_ptr<Toolbar> toolbar = Toolbar::make("CompanyToolbar");
    std::shared_ptr<Items> items = std::make_shared<Items>();
};

TEST_F(ToolbarTest, TheDefaultItemsThatAreAllowedAndMadeComeIn) {
    std::vector<std::string> identifiers;
    for (const auto& item : toolbar->items()) identifiers.push_back(item->itemIdentifier());
    EXPECT_EQ(identifiers, (std::vector<std::string>{"BackItem", "ForwardItem", "NSToolbarFlexibleSpaceItem",
                                                     "RefreshItem", "FavoritesItem"}));
    EXPECT_EQ(items->log.front(), "add BackItem");
    EXPECT_EQ(toolbar->itemWithIdentifier("BackItem")->toolbar(), toolbar);
    // The allowed list also governs later insertions. The plain space in the next check is not on
    // that list and is accepted all the same.
    EXPECT_FALSE(toolbar->insertItemWithItemIdentifier("NotAllowedItem", 0));
    EXPECT_TRUE(toolbar->insertItemWithItemIdentifier(std::string(kToolbarSpaceItemIdentifier), 0));
    toolbar->removeItemAtIndex(0);
    EXPECT_EQ(items->log.back(), "remove NSToolbarSpaceItem");
    // Five items remain, so index 9 is out of range and throws instead of being ignored.
    EXPECT_THROW(toolbar->removeItemAtIndex(9), base::InternalInconsistency);
}

TEST_F(ToolbarTest, ItemsValidateThroughTheResponderChainAfterEachEvent) {
    // The key itself has no meaning to the page; it is pressed because validation follows events.
    User::shared().pressKey("x");
    // Back: the page's validateToolbarItem says no; forward: nobody in the chain answers the action;
    // refresh: validateUserInterfaceItem says yes; the favourites item validates itself.
    EXPECT_EQ(Screen::describe(),
              "Window \"Company\" {0, 0, 400, 300} key main\n"
              "  Toolbar [Back] (disabled) [Forward] (disabled) [flexible space] [Refresh] "
              "[Favorites] Segments [star] [list]\n"
              "  View {0, 0, 400, 300}\n");
    EXPECT_EQ(items->favorites->validations, 2) << "a pass after the key down and one after the key up";

    // All three flags are turned to the opposite of what the first pass saw, so none of the checks
    // below can pass on a leftover state.
    page->canGoBack = true;
    page->canRefresh = false;
    items->favorites->allowed = false;
    User::shared().pressKey("x");
    EXPECT_TRUE(toolbar->itemWithIdentifier("BackItem")->isEnabled());
    EXPECT_FALSE(toolbar->itemWithIdentifier("RefreshItem")->isEnabled());
    auto control = std::static_pointer_cast<SegmentedControl>(items->favorites->view());
    EXPECT_FALSE(control->isEnabledForSegment(1));

    // A hidden toolbar is not validated.
    toolbar->setVisible(false);
    // A validation pass would now disable the Back item. That it stays enabled after the key shows
    // that no pass took place.
    page->canGoBack = false;
    User::shared().pressKey("x");
    EXPECT_TRUE(toolbar->itemWithIdentifier("BackItem")->isEnabled());
    toolbar->setVisible(true);
}

TEST_F(ToolbarTest, TheUserClicksEnabledItemsOnly) {
    page->canGoBack = true;
    EXPECT_TRUE(User::shared().clickToolbarItem(window, "BackItem"));
    EXPECT_EQ(page->done, (std::vector<std::string>{"pageBack: tag 7"}));

    std::vector<std::string> reports;
    User::shared().setUnexpectedHandler([&](const std::string& what) { reports.push_back(what); });
    // No other event comes between this change and the click, and the click is still refused: it
    // goes by the current answer of the page, not by the state from the last click.
    page->canGoBack = false;
    EXPECT_FALSE(User::shared().clickToolbarItem(window, "BackItem"));
    EXPECT_FALSE(User::shared().clickToolbarItem(window, "NoSuchItem"));
    ASSERT_EQ(reports.size(), 2u);
    // Compares just the beginning of the report; the description of the toolbar that follows is
    // left open.
    EXPECT_EQ(reports[0].substr(0, 39), "a disabled toolbar item \"BackItem\" in T");
    EXPECT_EQ(reports[1].substr(0, 35), "no toolbar item \"NoSuchItem\" in Too");
    // Still the one action from the first click: neither refused click reached the page.
    EXPECT_EQ(page->done.size(), 1u);
}

}  // namespace

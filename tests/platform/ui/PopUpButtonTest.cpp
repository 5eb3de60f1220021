/*
 * Checks what happens when an item of a pop-up button is chosen through chooseItemAtIndex. A table
 * of choices runs against a button built afresh for each case, with one handler recording who sent
 * the action and what was selected at that moment. A second test covers the open menu, which is
 * state shared through Menu::openPopUpMenu(). Application::reset() before and after keeps one case
 * from leaking into the next.
 */
#include "ui/PopUpButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ActionTarget.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {

using namespace ui;

// A person's choice selects the item and sends the item's own action, else the button's, before anyone
// reads the selection.
TEST(PopUpButtonTest, AChoiceSelectsTheItemAndSendsItsActionOrTheButtons) {
    // A refused choice returns false, leaves the selection at -1 and sends nothing, so heard stays
    // empty. For a choice that counts, heard is the sender's kind and the selected title, as in
    // "item:Invoices" for index 1.
    struct Case {
        const char* name;
        std::int64_t index;
        bool disabled;
        bool hidden;
        bool sent;
        std::int64_t selected;
        std::string heard;
    };
    const Case cases[] = {
        {"an item without an action", 0, false, false, true, 0, "button:Customers"},
        {"an item with its own action", 1, false, false, true, 1, "item:Invoices"},
        {"a separator", 2, false, false, false, -1, ""},
        {"a hidden item", 3, false, false, false, -1, ""},
        {"past the end", 4, false, false, false, -1, ""},
        {"a disabled button", 0, true, false, false, -1, ""},
        {"a hidden button", 0, false, true, false, -1, ""},
    };
    for (const auto& c : cases) {
        Application::reset();
        auto target = std::make_shared<ActionTarget>();
        auto button = PopUpButton::make({0, 0, 200, 26});
        std::string heard;
        target->setActionHandler("chosen:", [&](UserInterfaceItem* sender) {
            // Reading the selection inside the handler proves the order: if the action went out
            // before the item was selected, index would be -1 and heard would end in "none".
            const auto index = button->indexOfSelectedItem();
            const auto titles = button->itemTitles();
            heard = std::string(sender == button.get() ? "button:" : "item:") +
                    (index >= 0 ? titles[static_cast<std::size_t>(index)] : "none");
        });
        button->setAction("chosen:");
        button->setTarget(target);
        button->addItemWithTitle("Customers");
        button->addItemWithTitle("Invoices");
        auto own = button->menu()->itemAtIndex(1);
        own->setAction("chosen:");
        own->setTarget(target);
        button->menu()->addItem(MenuItem::separatorItem());
        button->addItemWithTitle("Vendors");
        // The separator takes index 2, so Vendors is at 3.
        button->menu()->itemAtIndex(3)->setHidden(true);
        button->setEnabled(!c.disabled);
        button->setHidden(c.hidden);
        EXPECT_EQ(button->chooseItemAtIndex(c.index), c.sent) << c.name;
        EXPECT_EQ(button->indexOfSelectedItem(), c.selected) << c.name;
        EXPECT_EQ(heard, c.heard) << c.name;
    }
    Application::reset();
}

TEST(PopUpButtonTest, AChoiceClosesTheOpenMenu) {
    Application::reset();
    auto button = PopUpButton::make({0, 0, 200, 26});
    button->addItemWithTitle("Customers");
    button->addItemWithTitle("Invoices");
    button->performClick();
    // Stops here if the menu did not open, since the later check that no menu is open would then
    // prove nothing.
    ASSERT_EQ(Menu::openPopUpMenu(), button->menu());
    (void)button->chooseItemAtIndex(1);  // nobody answers the button's action here
    EXPECT_FALSE(Menu::openPopUpMenu());
    EXPECT_EQ(button->indexOfSelectedItem(), 1);
    Application::reset();
}

}  // namespace

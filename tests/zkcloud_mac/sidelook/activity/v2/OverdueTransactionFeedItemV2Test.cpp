/*
 * Checks what an overdue item shows and does once the factory has made it: its title with links,
 * its route, its key, its click and its archived form. Each test passes the JSON of one
 * transaction to overdueItem, which wraps it in a group and sends it through the installed
 * factory, so parsing is covered as well. Titles are compared as marked text, which puts wording
 * and link targets into one string.
 */
#include "sidelook/activity/v2/OverdueTransactionFeedItemV2.h"

#include <gtest/gtest.h>

#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "sidelook/activity/v2/OverdueBillFeedItemV2.h"
#include "sidelook/activity/v2/OverdueInvoiceFeedItemV2.h"
#include "ui/Application.h"
#include "utilities/ZKPUtilities.h"
#include "zkcloud_mac/sidelook/activity/v2/v2TestSupport.h"
#include "zkw/activityFeed/v2/ActivityFeedV2OverdueTransactionDTO.h"

namespace sidelooktest {
namespace {

using OverdueTransactionFeedItemV2Test = FeedItemV2Test;

// The group is an invoices group even for bills, since the class comes from txnType. Anything but
// exactly one item records a failure and gives null, so callers assert the result before they use
// it.
std::shared_ptr<OverdueTransactionFeedItemV2> overdueItem(const std::string& transaction) {
    const auto made = FeedItem::feedItemsWithObject(base::Value(overdueGroup("OVERDUE_INVOICES_GROUP", "[" + transaction + "]")));
    EXPECT_TRUE(made && made->size() == 1) << transaction;
    return made && made->size() == 1 ? std::dynamic_pointer_cast<OverdueTransactionFeedItemV2>(made->front()) : nullptr;
}

// "text" for a plain run, "[text](link)" for a link.
std::string marked(const ui::AttributedString& title) {
    std::string out;
    for (const auto& run : title.runs()) out += run.attributes.link ? "[" + run.text + "](" + *run.attributes.link + ")" : run.text;
    return out;
}

// An empty or absent txnNumber drops the "for Invoice" part, and a number is accepted in place of
// a string, as with 88. A float could not hold 16777217.05, because its steps are 2 wide above
// 16777216, and would show $16,777,218.00. A nameId of 0 removes both links and the route, though
// txnId is still 12.
TEST_F(OverdueTransactionFeedItemV2Test, TitlesLinksAndRoutes) {
    const struct {
        const char* transaction;
        const char* title;
        const char* route;
    } cases[] = {
        {R"({"txnType": "invoice", "txnId": 12, "name": "Acme", "nameId": 5, "txnNumber": "", "amount": 10})",
         "[Acme's](customerdetail?nameId=5) payment of $10.00 is overdue.", "invoice?txnId=12"},
        {R"({"txnType": "invoice", "txnId": 12, "name": "Acme", "nameId": 5, "txnNumber": "1001", "amount": 250})",
         "[Acme's](customerdetail?nameId=5) payment of $250.00 for [Invoice 1001](invoice?txnId=12) is overdue.",
         "invoice?txnId=12"},
        {R"({"txnType": "bill", "txnId": 7, "name": "Parts Co", "nameId": 9, "txnNumber": 88, "amount": 1234567.89})",
         "[Parts Co's](customerdetail?nameId=9) payment of $1,234,567.89 for [Invoice 88](bill?txnId=7) is overdue.",
         "bill?txnId=7"},
        // Beyond single precision: the exact amount is shown.
        {R"({"txnType": "invoice", "txnId": 3, "name": "Acme", "nameId": 5, "amount": 16777217.05})",
         "[Acme's](customerdetail?nameId=5) payment of $16,777,217.05 is overdue.", "invoice?txnId=3"},
        // No positive name id: no links and an empty route.
        {R"({"txnType": "invoice", "txnId": 12, "name": "Acme", "nameId": 0, "txnNumber": "1001", "amount": 10})",
         "Acme's payment of $10.00 for Invoice 1001 is overdue.", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.transaction);
        const auto item = overdueItem(k.transaction);
        ASSERT_TRUE(item);
        EXPECT_EQ(marked(item->attributedTitle()), k.title);
        EXPECT_EQ(item->getDeepLink(), k.route);
    }
}

TEST_F(OverdueTransactionFeedItemV2Test, LinksAndTextsHaveTheFeedLook) {
    const auto item = overdueItem(R"({"txnType": "invoice", "txnId": 1, "name": "Acme", "nameId": 5, "txnNumber": "9", "amount": 1})");
    ASSERT_TRUE(item);
    // Held in a local so that the title outlives the loop; a temporary in the range expression
    // could be gone before the first pass.
    const auto title = item->attributedTitle();
    for (const auto& run : title.runs()) {
        SCOPED_TRACE(run.text);
        EXPECT_EQ(run.attributes.font, ui::Font::named("Helvetica Neue Light", 12));
        // Colour alone sets a link apart from plain text, since font and missing underline are the
        // same for both.
        EXPECT_EQ(run.attributes.foreground, ZKPUtilities::colorFromHEX(run.attributes.link ? 0x365EBF : 0x404040));
        EXPECT_FALSE(run.attributes.underline);
    }
}

// Both transactions have id 12, so only the type keeps their keys apart. The user notification
// carries the same key, which leads back from a notification to its item.
TEST_F(OverdueTransactionFeedItemV2Test, KeysAreTheTransactionTypeAndId) {
    const auto invoice = overdueItem(R"({"txnType": "invoice", "txnId": 12})");
    const auto bill = overdueItem(R"({"txnType": "bill", "txnId": 12})");
    ASSERT_TRUE(invoice && bill);
    EXPECT_EQ(invoice->key(), "invoice:12");
    EXPECT_EQ(bill->key(), "bill:12");
    EXPECT_EQ(FeedItem::keyIDFromUserNotification(invoice->userNotification()), "invoice:12");
}

TEST_F(OverdueTransactionFeedItemV2Test, AClickOpensTheRouteInAnyWindowAndMarksTheItemClicked) {
    const struct {
        const char* transaction;
        const char* route;
    } cases[] = {
        {R"({"txnType": "bill", "txnId": 4, "nameId": 2})", "bill?txnId=4"},
        {R"({"txnType": "bill", "txnId": 4, "nameId": 0})", ""},
    };
    // Both passes share the companion and the tracker, so their records are cleared first and the
    // counts below belong to one click. An empty route still starts one command and still marks
    // the item clicked.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.transaction);
        companion->commands.clear();
        tracker->events.clear();
        ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory);
        const auto item = overdueItem(k.transaction);
        ASSERT_TRUE(item);
        std::optional<base::Error> error;
        item->performClickAction(error);
        EXPECT_FALSE(error);
        EXPECT_TRUE(item->isClicked());
        ASSERT_EQ(companion->commands.size(), 1u);
        const auto& command = companion->commands[0];
        EXPECT_EQ(command->zkwDeepLink(), std::optional<std::string>(k.route));
        EXPECT_TRUE(command->makeWindowKey());
        EXPECT_TRUE(command->okToOpenExisting());
        EXPECT_TRUE(command->openInNewWindow());
        EXPECT_EQ(tracker->names(), (std::vector<std::string>{"AppStart/AppStartedSidelookNotification"}));
    }
    // The application object is shared, so the policy is put back for whatever runs next.
    ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Regular);
}

TEST_F(OverdueTransactionFeedItemV2Test, AnArchivedItemReadsBackAsItsOwnClass) {
    const auto item = overdueItem(R"({"txnType": "bill", "txnId": 4, "name": "Acme", "nameId": 2, "amount": 3.5})");
    ASSERT_TRUE(item);
    // Archived through a base pointer, so reading it back as OverdueBillFeedItemV2 shows that the
    // archive keeps the concrete class and not the pointer's static type.
    auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<FeedItem>(item)));
    ASSERT_TRUE(data);
    auto back = base::Unarchiver::unarchivedObject(*data);
    ASSERT_TRUE(back) << back.error().description();
    const auto read = back->asObjectOf<OverdueBillFeedItemV2>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->key(), "bill:4");
    EXPECT_EQ(read->date(), item->date());
    EXPECT_EQ(marked(read->attributedTitle()), "[Acme's](customerdetail?nameId=2) payment of $3.50 is overdue.");
}

}  // namespace
}  // namespace sidelooktest

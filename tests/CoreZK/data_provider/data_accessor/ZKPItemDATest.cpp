/*
 * Stores items as JSON through the item accessor and checks what comes back: column values,
 * account and parent links, tree order, type filters, counts and income account ids. Rows go in
 * through updateOneEntity, directly or by way of write(), and are read back from the accessor or
 * from the ZKPItem objects it returns. The tree tests compare ids in sequence, so they pin the
 * order as well as the membership.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "base/TimeZone.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPItemDA.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPItem.h"

namespace {

using accessortest::json;

class ItemDATest : public accessortest::AccessorTest {
protected:
    // The base fixture is set up before the accessor is requested. A failed ASSERT here makes
    // gtest skip the test body, which is why the tests use da without a null check.
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPItemDA::accessor();
        ASSERT_TRUE(da);
    }
    // A non-empty parent sets SubItem to true and appends a ParentRef; the closing brace is added
    // last to leave room for it. The ASSERT returns from this helper only, so after a failed write
    // the calling test still runs on.
    void write(const std::string& id, const std::string& name, const std::string& parent = "",
               const std::string& type = "Service", bool active = true) {
        std::string text =
            base::format(R"({"Id":"%@","Name":"%@","Type":"%@","Active":%@,"SubItem":%@)", id, name, type,
                         active ? "true" : "false", parent.empty() ? "false" : "true");
        if (!parent.empty()) text += base::format(R"(,"ParentRef":{"value":"%@"})", parent);
        ASSERT_TRUE(da->updateOneEntity(json(text + "}"))) << text;
    }
    static std::vector<std::string> ids(const ZKPItemDA::ItemList& items) {
        std::vector<std::string> out;
        // An item without an id becomes "?" instead of being dropped, so the list keeps its length
        // and positions.
        for (const auto& item : items) out.push_back(item->internalId().value_or("?"));
        return out;
    }
    std::shared_ptr<ZKPItemDA> da;
};

TEST_F(ItemDATest, ReadsTheColumnsAndResolvesTheAccounts) {
    // Account 40 is stored so that the income reference below has a row to resolve to; the expense
    // reference names an id that has none and must give a null account.
    ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(
        R"({"Id":"40","Name":"Sales","Active":true,"MetaData":{"CreateTime":"2024-01-02T03:04:05Z"}})")));
    // Amounts arrive in both JSON forms, UnitPrice as a string and PurchaseCost and QtyOnHand as
    // numbers, and all must read back as equal decimals.
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"1","Name":"Widget","Type":"Inventory","UnitPrice":"2.50",
        "SalesTaxIncluded":true,"Taxable":true,"Description":"A widget","Active":true,"SubItem":false,
        "IncomeAccountRef":{"value":"40"},"ExpenseAccountRef":{"value":"missing"},"PurchaseCost":1.25,
        "PurchaseDesc":"Bought","TrackQtyOnHand":true,"QtyOnHand":7,"InvStartDate":"2024-03-05",
        "PurchaseTaxIncluded":true})")));
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"2","Name":"Timed","Type":"Inventory",
        "InvStartDate":"2024-03-05T10:30:00Z"})")));
    // An empty value counts as success, not as a failed update.
    EXPECT_TRUE(da->updateOneEntity(base::Value()));
    auto item = da->getItemById(std::string("1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name(), "Widget");
    EXPECT_EQ(item->type(), "Inventory");
    EXPECT_EQ(item->unitPrice(), base::Decimal::fromString("2.50"));
    EXPECT_TRUE(item->priceIncludesTax());
    EXPECT_TRUE(item->isTaxable());
    EXPECT_EQ(item->purchaseCost(), base::Decimal::fromString("1.25"));
    EXPECT_EQ(item->purchaseDescription(), "Bought");
    EXPECT_EQ(item->qtyOnHand(), base::Decimal::fromString("7"));
    EXPECT_TRUE(item->trackQtyOnHand());
    EXPECT_TRUE(item->priceIncludesPurchaseTax());
    ASSERT_TRUE(item->incomeAccount());
    EXPECT_EQ(item->incomeAccount()->name(), "Sales");
    EXPECT_FALSE(item->expenseAccount());  // no such row
    // A date alone is its day at 12:00 UTC, written back as that day in every zone; a date-time is that moment.
    EXPECT_EQ(item->invStartDate(), parseRFC3339DateTime("2024-03-05T12:00:00Z"));
    // The first two zones lie at UTC+14 and UTC-12. Noon UTC on 5 March is 02:00 on 6 March in the
    // first and 00:00 on 5 March in the second, so simply taking the local day would fail in
    // Kiritimati.
    for (const char* zone : {"Pacific/Kiritimati", "Etc/GMT+12", "UTC"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        EXPECT_EQ(v3DataServicesDayString(*item->invStartDate()), "2024-03-05") << zone;
    }
    // Clears the zone override, which would otherwise stay at UTC, the last zone of the loop. The
    // loop uses EXPECT, so a mismatch there still reaches this line.
    base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
    auto timed = da->getItemById(std::string("2"));
    ASSERT_TRUE(timed);
    EXPECT_EQ(timed->invStartDate(), parseRFC3339DateTime("2024-03-05T10:30:00Z"));
}

// The expected list is depth first: each parent is followed by its whole subtree. Among siblings,
// names starting with a letter come before the rest, so "sub" precedes "9 sub" under Upper, and
// the accented name still ranks ahead of "#Sign" and "1 Digit".
TEST_F(ItemDATest, HierarchyPutsLetterNamesFirstAtEveryLevel) {
    write("digit", "1 Digit");
    write("sign", "#Sign");
    write("lower", "lower");
    write("upper", "Upper");
    write("accent", "\u00C9clair");  // a composed letter
    write("s-digit", "9 sub", "upper");
    write("s-letter", "sub", "upper");
    write("deep", "deep", "s-letter");
    EXPECT_EQ(ids(da->getAllItemsOfType({"Service"}, std::nullopt)),
              (std::vector<std::string>{"upper", "s-letter", "deep", "s-digit", "lower", "accent", "sign",
                                        "digit"}));
}

// "Under closed" is active itself but hangs below an inactive parent, so the tree omits it. The
// flat list ignores parents and keeps both it and the nameless item, dropping only the inactive
// row.
TEST_F(ItemDATest, HierarchyLeavesOutChildrenOfInactiveParentsAndNamelessItems) {
    write("off", "Closed", "", "Service", false);
    write("under", "Under closed", "off");
    write("blank", "");
    write("kept", "Kept");
    // Capture starts after the writes, so the count covers what is logged from the tree call
    // onwards.
    zktest::LogCapture log;
    // An empty type list does not mean "match nothing": the Service item is still returned.
    EXPECT_EQ(ids(da->getAllItemsOfType({}, std::nullopt)), std::vector<std::string>{"kept"});
    std::size_t lines = 0;
    for (auto at = log.text().find("Encountered an item without a name!"); at != std::string::npos;
         at = log.text().find("Encountered an item without a name!", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log.text();
    auto flat = da->getItemsWithTypes({"Service"});
    ASSERT_TRUE(flat);
    EXPECT_EQ(ids(*flat), (std::vector<std::string>{"blank", "kept", "under"}));
    // With no match this call yields a false result, while the tree call yields an empty list.
    EXPECT_FALSE(da->getItemsWithTypes({"Inventory"}));
    EXPECT_TRUE(da->getAllItemsOfType({"Inventory"}, std::nullopt).empty());
}

TEST_F(ItemDATest, CountsByType) {
    write("s1", "One");
    write("s2", "Two");
    write("s3", "Three", "", "Service", false);
    write("d", "Not counted here", "", "Discount");
    // One of these two rows is active. The expected Discount count of 1 rules out both counting
    // the inactive row and adding the active one to the Discount item written above, which would
    // give 2.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO discountitem_table_v3 (id, name, active) VALUES ('x', 'Ten off', 1), ('y', 'Old', 0)"));
    struct Case {
        const char* type;
        std::int64_t count;
    };
    for (const Case c : {Case{"Service", 2}, Case{"Discount", 1}, Case{"Unknown", 0}})
        EXPECT_EQ(da->numItemsOfType(std::string(c.type)), c.count) << c.type;
}

// The id comes back as stored in the reference; this test writes no account for it. An empty
// reference, an empty item id and an unknown item id all give no value.
TEST_F(ItemDATest, IncomeAccountIdOfAnItem) {
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"1","Name":"A","IncomeAccountRef":{"value":"40"}})")));
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"2","Name":"B","IncomeAccountRef":{"value":""}})")));
    EXPECT_EQ(da->incomeAccountIdForItemId(std::string("1")), "40");
    EXPECT_FALSE(da->incomeAccountIdForItemId(std::string("2")));
    EXPECT_FALSE(da->incomeAccountIdForItemId(std::string("")));
    EXPECT_FALSE(da->incomeAccountIdForItemId(std::string("none")));
}

TEST_F(ItemDATest, TheItemEntityReadsThroughTheAccessor) {
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"1","Name":"Top","IncomeAccountRef":{"value":"40"},
        "MetaData":{"CreateTime":"2024-01-02T03:04:05Z"}})")));
    write("2", "Leaf", "1");
    auto leaf = da->getItemById(std::string("2"));
    ASSERT_TRUE(leaf);
    ASSERT_TRUE(leaf->parentItem());
    EXPECT_EQ(leaf->parentItem()->name(), "Top");
    EXPECT_EQ(leaf->fullPathName(), "Top:Leaf");

    // No held income account: the stored one decides.
    ZKPItem unsaved;
    // Without an id there is no stored row to consult, and the item counts as purchase-only.
    EXPECT_TRUE(unsaved.isPurchaseOnlyItem());
    ZKPItem byId;
    byId.setInternalId(std::string("2"));
    EXPECT_TRUE(byId.isPurchaseOnlyItem());
    // Item 2 was stored without an income account and item 1 with account 40. Changing the id on
    // the same object must flip the answer, so an earlier result may not be kept.
    byId.setInternalId(std::string("1"));
    EXPECT_FALSE(byId.isPurchaseOnlyItem());
}

}  // namespace

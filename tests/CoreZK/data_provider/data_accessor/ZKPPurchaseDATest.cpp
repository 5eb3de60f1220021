/*
 * Checks ZKPPurchaseDA from stored JSON to lists, counts and grouped summaries. The fixture stores
 * the accounts, a customer and a vendor first, since purchases refer to them by id; write then
 * adds one purchase at a time through updateEntities and clears the purchase cache. Most tests
 * compare the ids of the returned lists, where order counts as much as content. The summary tests
 * group such lists by category, payee or payment account, and one builds its purchases in memory
 * to control which account objects are shared.
 */
#include "data_provider/data_accessor/ZKPPurchaseDA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEmployee.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPPurchaseLineItem.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"
#include "framework_extensions/String+YVExtensions.h"

using accessortest::batch;
using accessortest::json;

namespace {

std::string accountLine(const std::string& account, const std::string& amount, const std::string& extra = "") {
    // The amount goes in unquoted, so it must be the text of a JSON number. `extra` lands inside
    // the detail object, right after AccountRef, and must bring its own leading comma.
    return base::format(R"({"DetailType":"AccountBasedExpenseLineDetail","Amount":%@,
        "AccountBasedExpenseLineDetail":{"AccountRef":{"value":"%@"}%@}})",
                        amount, account, extra);
}

// Purchases are dated and given a rising update time by write, so tests can rely on the default
// newest-first order without setting times themselves.
class PurchaseDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPPurchaseDA::accessor();
        ASSERT_TRUE(da);
        // Accounts: bank, expense e1 with sub-account e1a, expense e2.
        for (const char* text : {R"({"Id":"bank","Name":"Bank","Active":true})",
                                 R"({"Id":"e1","Name":"Travel","Active":true})",
                                 R"({"Id":"e1a","Name":"Fares","SubAccount":true,"ParentRef":{"value":"e1"},"Active":true})",
                                 R"({"Id":"e2","Name":"Meals","Active":true})"})
            ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(text)));
        ASSERT_TRUE(ZKPCustomerDataAccessor::accessor()->updateOneEntity(json(R"({"Id":"c1","DisplayName":"Ann","Active":true})")));
        ASSERT_TRUE(ZKPVendorDA::accessor()->updateOneEntity(json(R"({"Id":"v1","DisplayName":"Shop","Active":true})")));
    }
    // One purchase paid from the bank on the day, with the payee fields and lines given.
    void write(const std::string& id, const std::string& day, const std::string& fields,
               const std::vector<std::string>& lines = {}) {
        // Joins the lines with commas and none in front; with no lines the record gets an empty
        // Line array.
        std::string lineText;
        for (const auto& line : lines) lineText += (lineText.empty() ? "" : ",") + line;
        // The counter supplies the last digit of the seconds, so the first nine writes of a test
        // get rising update times, 01 to 09. The tenth wraps to 00, so a test that depends on
        // update order must stay below ten writes.
        const std::string text = base::format(
            R"([{"Id":"%@","TxnDate":"%@","AccountRef":{"value":"bank"},"MetaData":{"LastUpdatedTime":"2026-01-01T00:00:0%@Z"}%@,"Line":[%@]}])",
            id, day, std::to_string(++written_ % 10), fields, lineText);
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void. A failure here ends the helper but not the calling test.
        ASSERT_TRUE(da->updateEntities(batch(text), base::Date(0), &count, nullptr, &error)) << text;
        ASSERT_FALSE(error);
        // Without this, a later read could be answered by cached purchases and not show what the
        // tables hold.
        da->clearPurchasesCache();
    }
    // Keeps the order of the list, so comparisons check sorting too. A purchase without id shows
    // as "?".
    static std::vector<std::string> ids(const ZKPPurchaseDA::PurchaseList& list) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back(p->internalId().value_or("?"));
        return out;
    }
    // The parse result is dereferenced unchecked, so the text must be a valid transaction date.
    static base::Date day(const std::string& text) { return *parseV3DataServicesTxnDate(text); }
    std::shared_ptr<ZKPPurchaseDA> da;
    // GoogleTest makes a new fixture object for each test, so the count starts again from zero.
    int written_ = 0;
};

// Each fragment starts with a comma because write splices it in directly after the MetaData
// object. Employee m1 has no stored row, unlike v1 and c1.
constexpr const char* kEmployee = R"(,"EntityRef":{"value":"m1","type":"Employee"},"TotalAmt":7)";
constexpr const char* kVendor = R"(,"EntityRef":{"value":"v1","type":"Vendor"},"TotalAmt":10)";
constexpr const char* kCustomer = R"(,"EntityRef":{"value":"c1","type":"Customer"},"TotalAmt":20)";

TEST_F(PurchaseDATest, EmployeePurchasesStayOutOfTheGeneralListsAndCounts) {
    // The employee purchase also has a line on e1 billed to customer c1, so the joined lists
    // further down have a reason to find it.
    write("pe", "2026-03-01", kEmployee, {accountLine("e1", "7", R"(,"CustomerRef":{"value":"c1"})")});
    write("pv", "2026-03-02", kVendor, {accountLine("e1", "10")});
    write("pn", "2026-03-03", R"(,"TotalAmt":3)");
    EXPECT_EQ(ids(da->getAllPurchasesSortedBy(std::nullopt)), (std::vector<std::string>{"pn", "pv"}));
    EXPECT_EQ(ids(da->getAllPurchasesSortedBy(std::nullopt, std::nullopt, std::nullopt)),
              (std::vector<std::string>{"pn", "pv"}));
    // A hollow instance carries just the id, which is all these lookups need.
    const auto bank = ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(std::string("bank"));
    EXPECT_EQ(ids(da->getAllPurchasesForAccount(bank, std::nullopt)), (std::vector<std::string>{"pn", "pv"}));
    EXPECT_EQ(da->purchasesCount(), 2);
    // A purchase without payee is counted under "None"; the vendor key is in lower case although
    // the record says "Vendor".
    EXPECT_EQ(da->purchasesCountByEntityType(), (std::map<std::string, std::int64_t>{{"None", 1}, {"vendor", 1}}));
    // ...but listed by payee id, by the joined lists and by type "employee".
    EXPECT_EQ(ids(da->getAllPurchasesForContactId(std::string("m1"), std::nullopt)), (std::vector<std::string>{"pe"}));
    const auto customer = ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>(std::string("c1"));
    EXPECT_EQ(ids(da->getAllPurchasesForCustomer(customer, std::nullopt)), (std::vector<std::string>{"pe"}));
    const auto e1 = ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(std::string("e1"));
    // A null payment account puts no limit on who paid, so both purchases with a line on e1 are
    // listed, newest first.
    EXPECT_EQ(ids(da->getAllPurchasesForAccount(nullptr, e1, std::nullopt)), (std::vector<std::string>{"pv", "pe"}));
    EXPECT_EQ(ids(da->getAllPurchasesForEntityType("employee", std::nullopt)), (std::vector<std::string>{"pe"}));
    // The dated type list also takes purchases without payee; the undated one never does.
    EXPECT_EQ(ids(da->getAllPurchasesForEntityType("employee", std::nullopt, std::nullopt, std::nullopt)),
              (std::vector<std::string>{"pn", "pe"}));
}

TEST_F(PurchaseDATest, JoinedListsListAPurchaseOnceAndDatesAreInclusive) {
    const std::string billed = R"(,"CustomerRef":{"value":"c1"})";
    // Both lines match customer c1 and account e1, so a plain join would return p1 twice.
    write("p1", "2026-03-01", kVendor, {accountLine("e1", "4", billed), accountLine("e1", "6", billed)});
    write("p2", "2026-03-05", kVendor, {accountLine("e2", "10")});
    const auto customer = ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>(std::string("c1"));
    EXPECT_EQ(ids(da->getAllPurchasesForCustomer(customer, std::nullopt)), (std::vector<std::string>{"p1"}));
    const auto e1 = ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(std::string("e1"));
    const auto bank = ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(std::string("bank"));
    EXPECT_EQ(ids(da->getAllPurchasesForAccount(bank, e1, std::nullopt)), (std::vector<std::string>{"p1"}));
    // Start and end on the same day still cover that day, and the next range includes both of its
    // end dates. The range from the 2nd to the 4th falls between the two purchases and is empty.
    EXPECT_EQ(ids(da->getAllPurchasesSortedBy(std::nullopt, day("2026-03-01"), day("2026-03-01"))),
              (std::vector<std::string>{"p1"}));
    EXPECT_EQ(ids(da->getAllPurchasesSortedBy(std::nullopt, day("2026-03-01"), day("2026-03-05"))),
              (std::vector<std::string>{"p2", "p1"}));
    EXPECT_TRUE(da->getAllPurchasesSortedBy(std::nullopt, day("2026-03-02"), day("2026-03-04")).empty());
}

TEST_F(PurchaseDATest, ADeletedRowIsNeverListedButReadsById) {
    write("pd", "2026-03-01", std::string(kVendor) + R"(,"Deleted":true)");
    EXPECT_TRUE(da->getAllPurchasesSortedBy(std::nullopt).empty());
    EXPECT_TRUE(da->getAllPurchasesForContactId(std::string("v1"), std::nullopt).empty());
    EXPECT_EQ(da->purchasesCount(), 0);
    // Reading by id applies no deleted filter, so the caller has to look at isDeleted itself. An
    // unknown id gives null.
    const auto read = da->getPurchaseById(std::string("pd"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeleted());
    EXPECT_FALSE(da->getDetailById(std::string("none")));
}

TEST_F(PurchaseDATest, TheRowReadsBackWithPayeeAccountsAndLines) {
    write("p1", "2026-03-01", std::string(kVendor) + R"(,"PaymentType":"Check","Credit":true,"DocNumber":"101")",
          {accountLine("e1a", "10")});
    const auto p = da->getPurchaseById(std::string("p1"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->purchaseType(), ZKPPurchase::kCheck);
    EXPECT_TRUE(p->isCredit());
    EXPECT_EQ(p->purchaseNumber(), "101");
    EXPECT_EQ(p->txnDate(), day("2026-03-01"));
    ASSERT_TRUE(p->purchasedFrom());
    // The type in EntityRef decides the class of the payee object.
    EXPECT_EQ(p->purchasedFrom()->className(), "ZKPVendor");
    EXPECT_EQ(p->purchasedFrom()->internalId(), "v1");
    ASSERT_TRUE(p->accountRef());
    EXPECT_EQ(p->accountRef()->name(), "Bank");
    ASSERT_EQ(p->lineItems().size(), 1u);
    // Credit is set on the purchase, yet the line row carries it as well.
    EXPECT_EQ(rows("SELECT isCredit FROM purchase_lineitemtable_v3"), (std::vector<std::string>{"1"}));
}

TEST_F(PurchaseDATest, AWholeListReadsLinesTaxRowsAndDependentsOnceNotPerPurchase) {
    // Larger than the number of statements the list may run, so even one statement per purchase
    // breaks the limit checked below.
    constexpr int kCount = 12;
    const std::string taxed = std::string(kVendor) +
                              R"(,"TxnTaxDetail":{"TaxLine":[{"Amount":1,"TaxLineDetail":{"TaxRateRef":{"value":"r1"}}}]})";
    // The modulo keeps the day at one digit, as the "2026-03-0" prefix requires: i = 8 gives the
    // 9th and i = 9 starts again at the 1st.
    for (int i = 0; i < kCount; ++i)
        write("p" + std::to_string(i), "2026-03-0" + std::to_string(1 + i % 9), taxed,
              {accountLine("e1a", "10"), accountLine("e2", "5")});
    // Makes sure each purchase really has a tax row to load; otherwise the statement counts below
    // would prove little.
    ASSERT_EQ(rows("SELECT count(*) FROM tax_detail_line_table_v3"), (std::vector<std::string>{std::to_string(kCount)}));
    const auto& statements = trace();
    const auto list = da->getAllPurchasesSortedBy(std::nullopt);
    // Copied as soon as the list returns, so statements run by the checks below are not counted.
    const std::vector<std::string> ran = statements;
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kCount));
    for (const auto& p : list) {
        ASSERT_EQ(p->lineItems().size(), 2u);
        const auto line = std::dynamic_pointer_cast<ZKPPurchaseLineItem>(p->lineItems().front());
        ASSERT_TRUE(line && line->purchaseAccount());
        EXPECT_EQ(line->purchaseAccount()->name(), "Fares");
        // The line is on e1a, and its parent e1 must come fully loaded with its name, not as a
        // bare id.
        ASSERT_TRUE(line->purchaseAccount()->parent());
        EXPECT_EQ(line->purchaseAccount()->parent()->name(), "Travel");
        ASSERT_TRUE(p->purchasedFrom());
        EXPECT_EQ(p->purchasedFrom()->internalId(), "v1");
        ASSERT_TRUE(p->accountRef());
        EXPECT_EQ(p->accountRef()->name(), "Bank");
    }
    // A handful of statements, whatever the number of purchases: none per purchase or per line.
    EXPECT_LT(ran.size(), static_cast<std::size_t>(kCount)) << ran.size() << " statements";
    // Counts the statements that mention a table anywhere in their text.
    auto count = [&](std::string_view part) {
        return std::ranges::count_if(ran, [&](const std::string& sql) { return sql.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("tax_detail_line_table_v3"), 1);
    EXPECT_EQ(count("purchase_lineitemtable_v3"), 1);
}

TEST_F(PurchaseDATest, NoSortDescriptorsOrderByDateThenUpdateTimeDescending) {
    write("a", "2026-03-01", kVendor);
    write("b", "2026-03-02", kVendor);
    write("c", "2026-03-02", kVendor);  // updated last
    // b and c share a date, so the update time decides: c was written third and b second, which
    // puts c first.
    EXPECT_EQ(ids(da->getAllPurchasesSortedBy(std::nullopt)), (std::vector<std::string>{"c", "b", "a"}));
    // The flag true means ascending. The id key is what separates b from c here.
    EXPECT_EQ(ids(da->getAllPurchasesSortedBy(std::vector<ZKPSortDescriptor>{{"txnDate", true}, {"id", true}})),
              (std::vector<std::string>{"a", "b", "c"}));
    // A key that names no column never reaches the statement.
    EXPECT_EQ(ids(da->getAllPurchasesSortedBy(std::vector<ZKPSortDescriptor>{{"id; DROP TABLE x", true}, {"id", false}})),
              (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(PurchaseDATest, CategorySummariesAddLinesUnderTheirTopLevelAccount) {
    // An item line names no account, so its 100 must not appear in any category total.
    const std::string itemLine =
        R"({"DetailType":"ItemBasedExpenseLineDetail","Amount":100,"ItemBasedExpenseLineDetail":{"ItemRef":{"value":"i1"}}})";
    write("p1", "2026-03-02", kVendor, {accountLine("e1", "4"), accountLine("e1a", "6"), itemLine});
    // Credit turns the sign of the lines: p2 adds -2.5 to e2 and -1 to e1, the parent of e1a.
    write("p2", "2026-03-01", std::string(kVendor) + R"(,"Credit":true)", {accountLine("e2", "2.5"), accountLine("e1a", "1")});
    write("p3", "2026-03-03", kVendor, {itemLine});
    const auto summary = da->getAllPurchasesGroupedByCategorySortedBy(std::nullopt);
    // Only e1 and e2 form groups; e1a is folded into e1, and p3 has nothing but an item line.
    ASSERT_EQ(summary.size(), 2u);
    // The key is matched by id, so a freshly made hollow account finds the group.
    const auto* travel = summary.find(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(std::string("e1")));
    ASSERT_TRUE(travel);
    EXPECT_EQ(travel->total, base::Decimal::fromString("9"));  // 4 + 6 - 1
    // p1 has two lines in this group but is listed once.
    EXPECT_EQ(ids(travel->purchases), (std::vector<std::string>{"p1", "p2"}));
    const auto* meals = summary.find(ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(std::string("e2")));
    ASSERT_TRUE(meals);
    EXPECT_EQ(meals->total, base::Decimal::fromString("-2.5"));

    // The sectioned form makes one section per category, with the section object holding the
    // account and total and the purchases as its rows.
    const auto sectioned = ZKPPurchaseDA::groupPurchasesByCategory(da->getAllPurchasesSortedBy(std::nullopt));
    ASSERT_EQ(sectioned->countAllSections(), 2u);
    const auto first = std::dynamic_pointer_cast<ZKPPurchasesSection>(sectioned->sectionAtIndex(0).asObject());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->account->internalId(), "e1");
    EXPECT_EQ(first->total, base::Decimal::fromString("9"));
    EXPECT_EQ(sectioned->objectsInSectionAtIndex(0).size(), 2u);

    // Here the categories themselves are the rows of a single section, so account and total are
    // read from each record and not from a section.
    const auto totals = da->getCategoriesFromAllPurchasesSortedBy(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(totals->countAllSections(), 1u);
    const auto records = totals->objectsInSectionAtIndex(0);
    ASSERT_EQ(records.size(), 2u);
    const auto r0 = std::dynamic_pointer_cast<ZKPPurchasesSection>(records[0].asObject());
    ASSERT_TRUE(r0);
    EXPECT_EQ(r0->account->internalId(), "e1");
    EXPECT_EQ(r0->total, base::Decimal::fromString("9"));
}

TEST_F(PurchaseDATest, CategorySummariesOfSharedAccountObjectsKeepTheKeyRules) {
    // Lines sharing one account object: a sub-account goes under its parent each time; a top-level account
    // without id equals no other key, so each of its lines makes a group of its own.
    auto top = ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(std::string("t"));
    // The sub-account carries the flag, the parent's id and the parent object, so its top-level
    // account can be reached without the database.
    auto sub = ZKPEntityBase::hollowInstanceWithId<ZKPAccount>(std::string("s"));
    sub->setSubAccount(true);
    sub->setParentId(std::string("t"));
    sub->setParent(top);
    auto unnamed = std::make_shared<ZKPAccount>();
    // Builds a purchase in memory. Lines keep the account pointer they are given, so the same
    // object can appear in several lines and purchases.
    auto purchase = [](std::vector<std::pair<std::shared_ptr<ZKPAccount>, const char*>> lines) {
        auto p = std::make_shared<ZKPPurchase>();
        ZKPTransaction::LineList made;
        for (const auto& [account, amount] : lines) {
            auto line = std::make_shared<ZKPPurchaseLineItem>();
            line->setPurchaseAccount(account);
            line->setRawAmount(base::Decimal::fromString(amount));
            made.push_back(line);
        }
        p->setLineItems(std::move(made));
        return p;
    };
    const auto p1 = purchase({{sub, "1"}, {unnamed, "2"}, {top, "4"}});
    const auto p2 = purchase({{unnamed, "8"}, {sub, "16"}, {nullptr, "32"}});
    // Worked through: top gets 1 + 4 from p1 and 16 from p2, so 21. The unnamed lines stay apart
    // as 2 and 8, and the 32 without account is left out.
    const auto summary = ZKPPurchaseDA::getAllPurchasesGroupedByCategoryWithPurchases({p1, p2});
    ASSERT_EQ(summary.size(), 3u);
    struct Expected {
        std::shared_ptr<ZKPAccount> key;
        const char* total;
        std::vector<std::shared_ptr<ZKPPurchase>> purchases;
    };
    // Groups come in order of first appearance, and top is first although p1 reaches it through
    // its sub-account.
    const std::vector<Expected> expected = {{top, "21", {p1, p2}}, {unnamed, "2", {p1}}, {unnamed, "8", {p2}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& group = summary.groups()[i];
        // Compares pointers, so the key must be the given account object itself and not an equal
        // one.
        EXPECT_EQ(group.key, expected[i].key) << i;
        EXPECT_EQ(group.total, base::Decimal::fromString(expected[i].total)) << i;
        EXPECT_EQ(group.purchases, expected[i].purchases) << i;
    }
}

TEST_F(PurchaseDATest, PayeeSummariesGroupByPayeeWithCreditsSubtracted) {
    write("p1", "2026-03-01", R"(,"EntityRef":{"value":"v1","type":"Vendor"},"TotalAmt":80)");
    write("p2", "2026-03-02", R"(,"EntityRef":{"value":"v1","type":"Vendor"},"TotalAmt":50,"Credit":true)");
    write("n1", "2026-03-03", R"(,"TotalAmt":5)");
    write("n2", "2026-03-04", R"(,"TotalAmt":6)");
    write("m1", "2026-03-05", kEmployee);
    write("m2", "2026-03-06", kEmployee);
    // An empty type puts no limit on the payee, so all six purchases come back.
    const auto all = da->getAllPurchasesForEntityType("", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(all.size(), 6u);
    const auto keyed = ZKPPurchaseDA::getAllPurchasesGroupedByContactWithPurchases(all);
    // The vendor, the null key, and one group per employee purchase.
    ASSERT_EQ(keyed.size(), 4u);
    // 80 less the credit of 50 leaves 30 for the vendor.
    const auto* vendor = keyed.find(ZKPEntityBase::hollowInstanceWithId<ZKPVendor>(std::string("v1")));
    ASSERT_TRUE(vendor);
    EXPECT_EQ(vendor->total, base::Decimal::fromString("30"));
    // Null is a key like others here: purchases without payee meet under it, while the two
    // employee purchases each stay alone although both name m1.
    const auto* none = keyed.find(nullptr);
    ASSERT_TRUE(none);
    EXPECT_EQ(ids(none->purchases), (std::vector<std::string>{"n2", "n1"}));
    // Sectioned: employees share the section of purchases without payee.
    const auto sectioned = ZKPPurchaseDA::groupPurchasesByContact(all);
    ASSERT_EQ(sectioned->countAllSections(), 2u);
    const auto shared = std::dynamic_pointer_cast<ZKPPurchasesSection>(sectioned->sectionAtIndex(0).asObject());
    ASSERT_TRUE(shared);
    // Holds n1, n2, m1 and m2, and the total is 5 + 6 + 7 + 7 = 25.
    EXPECT_EQ(sectioned->objectsInSectionAtIndex(0).size(), 4u);
    EXPECT_EQ(shared->total, base::Decimal::fromString("25"));
}

TEST_F(PurchaseDATest, AccountSummariesGoToTheTopLevelPaymentAccount) {
    // This purchase has no lines, so the 10 can only come from its TotalAmt, under the account
    // that paid.
    write("p1", "2026-03-01", R"(,"TotalAmt":10)");
    const auto keyed = da->getAllPurchasesGroupedByAccountSortedBy(std::nullopt);
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_EQ(keyed.groups()[0].key->internalId(), "bank");
    EXPECT_EQ(keyed.groups()[0].total, base::Decimal::fromString("10"));
    // No purchases give an empty summary, and an array that exists but has no sections.
    EXPECT_TRUE(ZKPPurchaseDA::getAllPurchasesGroupedByAccountWithPurchases({}).empty());
    EXPECT_EQ(ZKPPurchaseDA::groupPurchasesByAccount({})->countAllSections(), 0u);
}

TEST_F(PurchaseDATest, ThePurchaseProbeCopiesPurchasesWithLinesIntoTheNamedTable) {
    write("p1", "2026-03-01", kVendor, {accountLine("e1", "4"), accountLine("e2", "6")});
    // p2 has no lines and pe has an employee as payee; neither reaches the probe table, which
    // leaves p1 with its two lines.
    write("p2", "2026-03-02", kVendor);
    write("pe", "2026-03-03", kEmployee, {accountLine("e1", "7")});
    // The name contains a space, so it works as a table name only when quoted in the SQL.
    ZKPPurchaseDA::testReadingPurchaseSubFieldsIntoTempTable("probe table");
    EXPECT_EQ(rows("SELECT id, numLineItems FROM \"probe table\""), (std::vector<std::string>{"p1|2"}));
    // This call takes a whole statement, not a table name, so the quoting is up to the caller.
    ZKPPurchaseDA::testReadingFromTempTable("SELECT * FROM \"probe table\"");
}

}  // namespace

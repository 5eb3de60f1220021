/*
 * Exercises the account accessor: reading columns back, chart order, the parent tree, type
 * matching, the accounts used most on purchases, duplicate names and lookups by id or name.
 * write() builds one account's JSON and stores it through updateOneEntity, and ids() reduces an
 * answer to its ids. Comparing whole id lists checks order as well as membership, so the names,
 * numbers and types given to write() matter to the expected results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "model/accounting/ZKPAccount.h"

namespace {

using accessortest::json;

class AccountDATest : public accessortest::AccessorTest {
protected:
    // The accessor is fetched after the base SetUp has run. A fatal failure here keeps the test
    // body from running, so the tests use da without checking it again.
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPAccountDA::accessor();
        ASSERT_TRUE(da);
    }
    // One account row; parent "" is top level, type "-" none.
    void write(const std::string& id, const std::string& name, const std::string& parent = "",
               const std::string& type = "Bank", const std::string& number = "", bool active = true) {
        // The object is left open so that optional members can be appended; the MetaData text
        // closes both itself and the account. Values are not escaped, so a double quote in a name
        // would break the JSON.
        std::string text = base::format(R"({"Id":"%@","Name":"%@","Active":%@,"SubAccount":%@)", id, name,
                                        active ? "true" : "false", parent.empty() ? "false" : "true");
        if (!parent.empty()) text += base::format(R"(,"ParentRef":{"value":"%@"})", parent);
        if (type != "-") text += base::format(R"(,"AccountType":"%@")", type);
        if (!number.empty()) text += base::format(R"(,"AcctNum":"%@")", number);
        text += R"(,"MetaData":{"CreateTime":"2024-01-02T03:04:05Z"}})";
        ASSERT_TRUE(da->updateOneEntity(json(text))) << text;
    }
    // An account without an id shows up as "?", so a wrong answer fails the comparison instead of
    // throwing.
    static std::vector<std::string> ids(const ZKPAccountDA::EntryList& accounts) {
        std::vector<std::string> out;
        for (const auto& account : accounts) out.push_back(account->internalId().value_or("?"));
        return out;
    }
    std::shared_ptr<ZKPAccountDA> da;
};

TEST_F(AccountDATest, ReadsTheColumnsBack) {
    ASSERT_TRUE(da->updateOneEntity(json(R"({"Id":"7","SyncToken":"2","Name":"Checking","SubAccount":false,
        "Description":"Main","Active":true,"Classification":"Asset","AccountType":"Bank",
        "AccountSubType":"Checking","AcctNum":"1000","CurrentBalance":12.5,"CurrentBalanceWithSubAccounts":"20.25",
        "CurrencyRef":{"value":"USD"},"MetaData":{"CreateTime":"2024-01-02T03:04:05Z",
        "LastUpdatedTime":"2024-02-02T03:04:05Z"}})")));
    EXPECT_TRUE(da->updateOneEntity(base::Value()));  // nothing to write
    auto account = da->getAccountById(std::string("7"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->name(), "Checking");
    EXPECT_EQ(account->syncToken(), "2");
    EXPECT_EQ(account->accountDescription(), "Main");
    EXPECT_EQ(account->accountType(), ZKPAccount::stringToAccountType(std::string("Bank")));
    EXPECT_EQ(account->classification(), ZKPAccount::stringToAccountClassification(std::string("Asset")));
    EXPECT_EQ(account->accountNumber(), "1000");
    // One balance arrives as a JSON number and the other as text, and both have to read back as
    // the same exact decimals.
    EXPECT_EQ(account->currentBalance(), base::Decimal::fromString("12.5"));
    EXPECT_EQ(account->currentBalanceWithSubAccts(), base::Decimal::fromString("20.25"));
    EXPECT_EQ(account->currencyCode(), "USD");
    EXPECT_TRUE(account->isActive());
    EXPECT_FALSE(account->isSubAccount());
    // The empty value written above was accepted, yet it added no row.
    EXPECT_EQ(rows("SELECT count(*) FROM account_table_v3"), std::vector<std::string>{"1"});
}

TEST_F(AccountDATest, ChartOrderRanksTypesThenNumberAndName) {
    write("ar", "Receivable", "", "Accounts Receivable");
    write("b-none", "Petty", "", "Bank");
    write("b-9", "Nine", "", "Bank", "9");
    write("b-10", "Ten", "", "Bank", "10");
    write("odd", "Odd", "", "Made Up");
    write("null", "Untyped", "", "-");
    write("oe", "Other", "", "Other Expense");
    // Bank ranks first. Within it numbers compare as text, so "10" comes before "9", and the
    // account without a number follows both. "Made Up" and the missing type match no WHEN, so they
    // share the ELSE rank after Other Expense, and Odd comes before Untyped.
    EXPECT_EQ(ids(da->getAllAccountsSortedBy(std::nullopt)),
              (std::vector<std::string>{"b-10", "b-9", "b-none", "ar", "oe", "odd", "null"}));
    // The first 40 characters end right after the second WHEN, which pins Bank to rank 1.
    EXPECT_EQ(ZKPAccountDA::sortByAccountTypeClause().substr(0, 40),
              "CASE accountType WHEN 'Bank' THEN 1 WHEN");
    EXPECT_NE(ZKPAccountDA::sortByAccountTypeClause().find("WHEN 'Other Expense' THEN 15 ELSE 16 END"),
              std::string::npos);
}

TEST_F(AccountDATest, TreeLeavesOutChildrenOfInactiveParentsAndLinksParents) {
    write("p", "Parent");
    write("c", "Child", "p");
    write("g", "Grandchild", "c");
    write("off", "Closed", "", "Bank", "", false);
    write("orphan", "Under closed", "off");
    const auto tree = da->getAllAccountsSortedBy(std::nullopt);
    // "orphan" is active itself but hangs under an inactive account, so both are left out. The
    // others come parent first, one level after another.
    ASSERT_EQ(ids(tree), (std::vector<std::string>{"p", "c", "g"}));
    // Pointer equality: a parent has to be the very object in the list, not a second copy read for
    // the child.
    EXPECT_EQ(tree[1]->parent(), tree[0]);
    EXPECT_EQ(tree[2]->parent(), tree[1]);
}

TEST_F(AccountDATest, MatchingListsBindTheirValues) {
    write("1", "Cash", "", "Bank");
    write("2", "Sales", "", "Income");
    write("3", "Quote's", "", "Expense");
    EXPECT_TRUE(da->getAccountsMatchingTypes({}, std::nullopt).empty());
    // No values give no clause at all, not an empty pair of parentheses; otherwise there is one
    // placeholder for each value.
    EXPECT_EQ(ZKPAccountDA::convertedStringArrayToCommaSeparatedInClause({}), "");
    EXPECT_EQ(ZKPAccountDA::convertedStringArrayToCommaSeparatedInClause({"a", "b"}), "(?, ?) ");
    EXPECT_EQ(ids(da->getAccountsMatchingTypes({"Income", "Expense"}, std::nullopt)),
              (std::vector<std::string>{"2", "3"}));
    // Spliced into the statement, this text would close the list and match every row. Bound as a
    // value, it is just a type that no account has.
    EXPECT_TRUE(da->getAccountsMatchingTypes({"Bank') OR 1=1 --"}, std::nullopt).empty());
}

TEST_F(AccountDATest, TopAccountsForPurchaseAnswerOnlyUsedOnes) {
    for (const char* id : {"a", "b", "c", "d"}) write(id, std::string("Account ") + id, "", "Expense");
    std::int64_t line = 0;
    // Six lines of one purchase, numbered 1 to 6, use a three times, b twice, c once and d not at
    // all.
    for (const char* used : {"a", "a", "a", "b", "b", "c"})
        ASSERT_TRUE(manager->executeSQLUpdateWithArgs(
            "INSERT INTO purchase_lineitemtable_v3 (transactionId, lineNumber, accountId) VALUES ('p1', ?, ?)",
            {base::Value(++line), base::Value(used)}));
    // The limit is an upper bound: five are asked for, but d was never used, so three come back.
    // With a limit of 2, c drops out as the least used.
    auto top = da->getTopAccountsForPurchase(5, std::nullopt);
    ASSERT_TRUE(top);
    EXPECT_EQ(ids(*top), (std::vector<std::string>{"a", "b", "c"}));
    top = da->getTopAccountsForPurchase(2, std::nullopt);
    ASSERT_TRUE(top);
    EXPECT_EQ(ids(*top), (std::vector<std::string>{"a", "b"}));
}

TEST_F(AccountDATest, DuplicateNames) {
    write("p", "Parent");
    write("c", "Fuel", "p");
    write("top", "Savings");
    // An empty id stands for an account not stored yet, and an empty parent for one at top level.
    struct Case {
        const char* name;
        std::optional<std::string> id;
        std::optional<std::string> parent;
        bool duplicate;
    };
    const Case cases[] = {
        {"FUEL", std::nullopt, "p", true},               // a new sibling in other letter case
        {"Fuel", std::string("c"), "p", false},          // the account itself
        {"SAVINGS", std::nullopt, std::nullopt, false},  // top level: byte-wise equality
        {"Savings", std::nullopt, std::nullopt, true},
        {"Savings", std::string("top"), std::nullopt, false},
    };
    // The account is built in memory and not written, so each case is checked against the same
    // three stored rows.
    for (const auto& c : cases) {
        ZKPAccount account;
        account.setName(std::string(c.name));
        account.setInternalId(c.id);
        account.setParentId(c.parent);
        account.setSubAccount(c.parent.has_value());
        EXPECT_EQ(da->isDuplicateAccountName(account), c.duplicate) << c.name;
    }
}

TEST_F(AccountDATest, ByIdAndByNameTakeOnlyActiveLiveRows) {
    write("on", "Open");
    write("off", "Shut", "", "Bank", "", false);
    EXPECT_TRUE(da->getAccountById(std::string("on")));
    EXPECT_FALSE(da->getAccountById(std::string("off")));
    EXPECT_FALSE(da->getAccountById(std::string("")));
    ASSERT_TRUE(da->markEntityAsDeleted(json(R"({"Id":"on"})")));
    // The account was already read above, so the memory cache is emptied to make the next lookup
    // depend on the stored row.
    da->clearMemCache();
    EXPECT_FALSE(da->getAccountById(std::string("on")));
    EXPECT_FALSE(da->getAccountByName(std::string("Shut")));
}

TEST_F(AccountDATest, AStoredParentLoopEnds) {
    // Each account names the other as parent, and x is written before y exists. The lookup of x
    // still has to finish and find it. Neither can be reached from a top-level account, so the
    // tree comes out empty.
    write("x", "X", "y");
    write("y", "Y", "x");
    EXPECT_TRUE(da->getAccountById(std::string("x")));
    EXPECT_TRUE(da->getAllAccountsSortedBy(std::nullopt).empty());
}

}  // namespace

#include "model/accounting/ZKPAccount.h"

#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "CoreZK/support/FakeListAccessors.h"
#include "base/Archiver.h"
#include "support/LocaleScope.h"
#include "base/Unarchiver.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"

using accountingtest::FakeAccountDA;

namespace {

std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

base::Decimal dec(std::string_view text) { return base::Decimal::fromString(text); }

std::shared_ptr<ZKPAccount> account(std::string name, ZKPAccount::Enum type = 0) {
    auto made = std::make_shared<ZKPAccount>();
    made->setName(std::move(name));
    made->setAccountType(type);
    return made;
}

class AccountCycleTest : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST(AccountTest, TheTablesAndTheirConversions) {
    EXPECT_EQ(ZKPAccount::ZKPAccountClassificationStrings().size(), 5u);
    EXPECT_EQ(ZKPAccount::ZKPAccountTypeStrings().size(), 15u);
    const auto& subTypes = ZKPAccount::ZKPAccountSubTypeStrings();
    ASSERT_EQ(subTypes.size(), 118u);
    struct Row {
        std::size_t index;
        const char* text;
    };
    for (const Row& row :
         {Row{0, "AccountsPayable"}, Row{14, "CashOnHand"}, Row{20, "CreditCard"},
          Row{68, "OtherCurrentAssets"}, Row{78, "OwnersEquity"}, Row{96, "RetainedEarnings"},
          Row{107, "SuppliesMaterialsCogs"}, Row{117, "Vehicles"}})
        EXPECT_EQ(subTypes[row.index], row.text) << row.index;

    EXPECT_EQ(ZKPAccount::stringToAccountType("Credit Card"), 6);
    EXPECT_EQ(ZKPAccount::stringToAccountType("credit card"), -1);
    EXPECT_EQ(ZKPAccount::stringToAccountType(std::nullopt), -1);
    EXPECT_EQ(ZKPAccount::stringToAccountType(""), -1);
    EXPECT_EQ(ZKPAccount::stringToAccountSubType("RetainedEarnings"), 96);
    EXPECT_EQ(ZKPAccount::stringToAccountClassification("Revenue"), 4);
    EXPECT_EQ(ZKPAccount::accountTypeToString(-1), std::nullopt);
    EXPECT_EQ(ZKPAccount::accountTypeToString(15), std::nullopt);
    EXPECT_EQ(ZKPAccount::accountSubTypeToString(118), std::nullopt);
    EXPECT_EQ(ZKPAccount::accountClassificationToString(3), "Liability");

    struct TypeRow {
        ZKPAccount::Enum type, classification, defaultSubType;
        bool balanceSheet, liabilityOrEquity;
    };
    for (const TypeRow& row :
         {TypeRow{0, 0, 14, true, false}, TypeRow{4, 0, 68, true, false}, TypeRow{6, 3, 20, true, true},
          TypeRow{9, 1, 78, true, true}, TypeRow{11, 2, 107, false, false}, TypeRow{13, 4, 75, false, false},
          TypeRow{15, -1, -1, false, false}, TypeRow{-1, -1, -1, false, false}}) {
        EXPECT_EQ(ZKPAccount::accountClassificationForAccountType(row.type), row.classification) << row.type;
        EXPECT_EQ(ZKPAccount::defaultSubTypeForType(row.type), row.defaultSubType) << row.type;
        EXPECT_EQ(ZKPAccount::isBalanceSheetType(row.type), row.balanceSheet) << row.type;
        EXPECT_EQ(ZKPAccount::isLiabilityOrEquityType(row.type), row.liabilityOrEquity) << row.type;
    }
    EXPECT_EQ(ZKPAccount::accountTypes().size(), 15u);
    EXPECT_EQ(ZKPAccount::subTypesForType(3), std::nullopt);
    EXPECT_EQ(ZKPAccount::subTypesForType(-1), (std::vector<ZKPAccount::Enum>{-1}));
}

TEST(AccountTest, LocalizationKeysAndNames) {
    EXPECT_EQ(ZKPAccount::keyForAccountName("Accounts Receivable (A/R)"), "COA.ACCOUNTS_RECEIVABLE_AR");
    EXPECT_EQ(ZKPAccount::keyForAccountName("Investment - U.S. Government Obligations"),
              "COA.INVESTMENT_US_GOVERNMENT_OBLIGATIONS");
    EXPECT_EQ(ZKPAccount::keyForAccountName("   "), "");
    EXPECT_EQ(ZKPAccount::keyForAccountName(std::nullopt), "");

    accountingtest::TestPlatformConfiguration configuration{base::Dictionary{}};
    configuration.resources().write("en.lproj/ChartOfAccounts.strings",
                                    "\"COA.ACCOUNTS_RECEIVABLE_AR\" = \"Debtors\";\n");
    EXPECT_EQ(ZKPAccount::localizedAccountName("Accounts Receivable (A/R)"), "Debtors");
    EXPECT_EQ(ZKPAccount::localizedAccountName("My own account"), "My own account");
    EXPECT_EQ(ZKPAccount::localizedAccountName(""), "");
}

TEST(AccountTest, TheBodyWritesTableTextsAndLeavesOutWhatIsMissing) {
    ZKPAccount withoutDetail;
    withoutDetail.setName("Checking");
    withoutDetail.setAccountType(0);
    withoutDetail.setClassification(0);
    withoutDetail.setParentId("");
    withoutDetail.setOpeningBalanceDate(sameDayNoonUTCWithUTC(base::Date(1700000000)));
    const base::Dictionary body = withoutDetail.toV3Dictionary();
    EXPECT_EQ(body["Classification"], base::Value("Asset"));
    EXPECT_EQ(body["AccountType"], base::Value("Bank"));
    EXPECT_FALSE(body.contains("AccountSubType"));
    EXPECT_FALSE(body.contains("ParentRef"));
    EXPECT_EQ(body["SubAccount"], base::Value(false));
    EXPECT_EQ(body["OpeningBalanceDate"], base::Value("2023-11-14"));

    ZKPAccount sub;
    sub.setParentId("7");
    sub.setSubAccount(true);
    sub.setAccountSubType(20);
    sub.setCurrencyCode("EUR");
    sub.setCurrentBalance(dec("12.50"));
    const base::Dictionary subBody = sub.toV3Dictionary();
    EXPECT_EQ(subBody["ParentRef"], base::Value(base::Dictionary{{"value", "7"}}));
    EXPECT_EQ(subBody["CurrencyRef"], base::Value(base::Dictionary{{"value", "EUR"}}));
    EXPECT_EQ(subBody["AccountSubType"], base::Value("CreditCard"));
    EXPECT_EQ(subBody["CurrentBalance"], base::Value(dec("12.50")));
    EXPECT_FALSE(subBody.contains("AccountType"));
    EXPECT_FALSE(subBody.contains("Classification"));
}

TEST(AccountTest, DisplayBalancesFollowTheSignAReaderExpects) {
    struct Row {
        ZKPAccount::Enum type, subType;
        std::optional<base::Decimal> shown;
    };
    for (const Row& row : {Row{9, 96, std::nullopt}, Row{9, 78, dec("-500")}, Row{6, -1, dec("-500")},
                           Row{0, 14, dec("500")}, Row{10, 75, std::nullopt}, Row{-1, -1, std::nullopt}}) {
        ZKPAccount shown;
        shown.setAccountType(row.type);
        shown.setAccountSubType(row.subType);
        shown.setCurrentBalance(dec("500"));
        shown.setCurrentBalanceWithSubAccts(dec("500"));
        EXPECT_EQ(shown.displayCurrentBalance(), row.shown) << row.type << "/" << row.subType;
        EXPECT_EQ(shown.displayCurrentBalanceWithSubAccts(), row.shown) << row.type << "/" << row.subType;
    }
}

TEST(AccountTest, NumberAndNameTexts) {
    ZKPAccount plain;
    plain.setName("Sales");
    EXPECT_EQ(plain.accountNameAndNumber(), "Sales ");
    EXPECT_EQ(plain.accountNumberAndName(), "Sales");
    plain.setAccountNumber("4000");
    EXPECT_EQ(plain.accountNameAndNumber(), "Sales (4000)");
    EXPECT_EQ(plain.accountNumberAndName(), "4000 Sales");
}

TEST(AccountTest, ValidationStepsInOrder) {
    auto accounts = FakeAccountDA::install();
    accounts->add("1", "Taken");
    struct Row {
        std::optional<std::string> name, description, number;
        ZKPAccount::Enum type, subType;
        std::int64_t code;
    };
    const std::string longText(101, 'x');
    for (const Row& row : {Row{std::nullopt, {}, {}, 0, -1, 6000}, Row{" \n", {}, {}, 0, -1, 6000},
                           Row{longText, {}, {}, 0, -1, 6001}, Row{"A:B", {}, {}, 0, -1, 6002},
                           Row{"Fine", longText, {}, 0, -1, 6003}, Row{"Fine", {}, "12345678", 0, -1, 6004},
                           Row{"Fine", {}, "1234567", -1, -1, 6005}, Row{"taken", {}, {}, 0, -1, 0},
                           Row{"Taken", {}, {}, 0, -1, 6006}, Row{"Fine", {}, {}, -1, 3, 0}}) {
        ZKPAccount checked;
        checked.setName(row.name);
        checked.setAccountDescription(row.description);
        checked.setAccountNumber(row.number);
        checked.setAccountType(row.type);
        checked.setAccountSubType(row.subType);
        EXPECT_EQ(codeOf(checked.validateAccount()), row.code) << row.name.value_or("(none)");
    }
    ZKPAccount same;
    same.setInternalId("1");
    same.setName("Taken");
    same.setAccountType(0);
    EXPECT_EQ(codeOf(same.validateAccount()), 0);
}

TEST(AccountTest, TheParentIsReadOnceFoundAndTriedAgainAfterAFailedRead) {
    auto accounts = FakeAccountDA::install();
    ZKPAccount child;
    child.setName("Petty");
    child.setParentId("10");
    child.setSubAccount(true);
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(child.level(), 0u);
    const int readsBefore = accounts->reads;
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_GT(accounts->reads, readsBefore);

    auto inactive = accounts->add("10", "Cash");
    inactive->setIsActive(false);
    EXPECT_EQ(child.parent(), nullptr);
    inactive->setIsActive(true);
    inactive->setIsDeleted(true);
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(child.level(), 0u);
    inactive->setIsDeleted(false);
    ASSERT_EQ(child.parent(), inactive);
    const int readsAfter = accounts->reads;
    EXPECT_EQ(child.parent(), inactive);
    EXPECT_EQ(accounts->reads, readsAfter);
    EXPECT_EQ(child.level(), 1u);

    ZKPAccount blank;
    blank.setParentId(" ");
    EXPECT_EQ(blank.parent(), nullptr);
}

TEST(AccountTest, PathsAndDisplayNamesWithTheTopAncestor) {
    auto accounts = FakeAccountDA::install();
    accounts->add("1", "Assets of nineteen.");
    accounts->add("2", "Middle", "1");
    auto leaf = accounts->add("3", "Leaf", "2");
    EXPECT_EQ(leaf->level(), 2u);
    EXPECT_EQ(leaf->fullPathName(), "Assets of nineteen.:Middle:Leaf");
    EXPECT_EQ(ZKPAccount::displayName(*leaf), "Leaf");
    EXPECT_EQ(ZKPAccount::displayNameWithParent(*leaf, true), "Assets of... Leaf");
    EXPECT_EQ(ZKPAccount::parentDisplayNameFor(*leaf), "Assets of nineteen.");
    EXPECT_EQ(ZKPAccount::parentDisplayNameFor(*accounts->entries[0]), "");
    EXPECT_EQ(leaf->searchableBaseAccountName(), "Assets of nineteen.");
    EXPECT_EQ(accounts->entries[0]->fullPathName(), "Assets of nineteen.");

    struct Row {
        const char* parent;
        const char* own;
        const char* shown;
    };
    for (const Row& row :
         {Row{"Assets of nineteen.", "Leaf", "Assets of... Leaf"}, Row{"Assets", "Leaf", "Assets... Leaf"},
          Row{"TenLetters", "TenLetters", "TenLetters... TenLetters"}, Row{"", "Leaf", "Leaf"}})
        EXPECT_EQ(ZKPAccount::displayNameForAccountName(row.own, std::string(row.parent)), row.shown)
            << row.parent;
}

TEST_P(AccountCycleTest, ACycleOfParentsEndsEveryWalk) {
    auto accounts = FakeAccountDA::install();
    accounts->freshReads = GetParam();
    auto first = accounts->add("1", "First", "2");
    auto second = accounts->add("2", "Second", "1");
    EXPECT_EQ(first->level(), 1u);
    EXPECT_EQ(first->fullPathName(), "Second:First");
    EXPECT_EQ(ZKPAccount::displayNameWithParent(*first, true), "Second... First");
    EXPECT_EQ(first->searchableBaseAccountName(), "Second");
    EXPECT_NE(first->description().find("level=1"), std::string::npos);

    // The archive holds the parent once and writes the repeat as missing.
    const auto data = base::Archiver::archivedData(base::Value(first));
    ASSERT_TRUE(data.has_value());
    const auto unarchived = base::Unarchiver::unarchivedObjectOfClass<ZKPAccount>(*data);
    ASSERT_TRUE(unarchived.has_value());
    ZKPAccountDA::setAccessor(nullptr);
    ASSERT_NE((*unarchived)->parent(), nullptr);
    EXPECT_EQ((*unarchived)->parent()->name(), "Second");
    EXPECT_EQ((*unarchived)->parent()->parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(HeldAndFreshReads, AccountCycleTest, ::testing::Bool());

TEST(AccountTest, CopyAndArchiveKeepTheStoredFields) {
    testsupport::LocaleScope english("en_US");
    auto parent = account("Parent");
    parent->setInternalId("9");
    ZKPAccount source;
    source.setName("Bank");
    source.setParentId("9");
    source.setSubAccount(true);
    source.setParent(parent);
    source.setAccountType(0);
    source.setClassification(0);
    source.setAccountSubType(16);
    source.setAccountNumber("1000");
    source.setCurrentBalance(dec("10.5"));
    source.setCurrencyCode("USD");
    source.setOpeningBalance(dec("1"));
    source.setOpeningBalanceDate(base::Date(0));
    EXPECT_EQ(source.searchableAccountBalance(), "  10.50  10.50");
    EXPECT_EQ(source.searchableAccountType(), "Bank");
    EXPECT_EQ(source.searchableAccountSubType(), "Checking");

    const auto copied = std::static_pointer_cast<ZKPAccount>(source.copy());
    EXPECT_EQ(copied->parentId(), "9");
    EXPECT_EQ(copied->accountSubType(), 16);
    EXPECT_EQ(copied->currentBalance(), dec("10.5"));
    EXPECT_EQ(copied->openingBalance(), std::nullopt);
    EXPECT_EQ(copied->openingBalanceDate(), std::nullopt);

    const auto data = base::Archiver::archivedData(base::Value(std::make_shared<ZKPAccount>(source)));
    ASSERT_TRUE(data.has_value());
    const auto unarchived = base::Unarchiver::unarchivedObjectOfClass<ZKPAccount>(*data);
    ASSERT_TRUE(unarchived.has_value());
    const auto read = *unarchived;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name(), "Bank");
    EXPECT_TRUE(read->isSubAccount());
    EXPECT_EQ(read->accountType(), 0);
    EXPECT_EQ(read->accountSubType(), 16);
    EXPECT_EQ(read->accountNumber(), "1000");
    EXPECT_EQ(read->currencyCode(), "USD");
    ASSERT_NE(read->parent(), nullptr);
    EXPECT_EQ(read->parent()->name(), "Parent");
    EXPECT_EQ(read->openingBalance(), std::nullopt);
}

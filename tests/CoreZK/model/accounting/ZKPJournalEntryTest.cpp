#include <gtest/gtest.h>

#include "CoreZK/support/RecordingTaxScheme.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPVendor.h"

using accountingtest::RecordingTaxScheme;
using accountingtest::TransactionModelHarness;
using Line = ZKPJournalEntryLineItem;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

std::shared_ptr<Line> line(std::optional<std::string> posting, std::optional<const char*> amount) {
    auto made = std::make_shared<Line>();
    made->setPostingType(std::move(posting));
    if (amount) made->setAmount(dec(*amount));
    return made;
}

class JournalEntryTest : public ::testing::Test {
protected:
    JournalEntryTest() : harness_(TransactionModelHarness::Profile::US, keys()) {}
    static base::Dictionary keys() {
        RecordingTaxScheme::registerScheme();
        return base::Dictionary{{"salesTaxScheme", "RecordingTaxScheme"}};
    }

    // An entry with a template and the lines given.
    static std::shared_ptr<ZKPJournalEntry> entry(std::vector<std::shared_ptr<Line>> lines) {
        auto made = std::make_shared<ZKPJournalEntry>();
        made->setTemplate(std::make_shared<ZKPTemplate>());
        ZKPTransaction::LineList list(lines.begin(), lines.end());
        made->setLineItems(std::move(list));
        return made;
    }

    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(JournalEntryTest, ValidationChecksLinesSidesAndBalanceFirst) {
    const struct {
        const char* name;
        std::vector<std::shared_ptr<Line>> lines;
        std::optional<std::int64_t> code;  // none: balances and passes the layers below
    } cases[] = {
        {"one line", {line("Debit", "100.00")}, 3100},
        {"no lines", {}, 3100},
        {"sides ignore case", {line("Debit", "100.00"), line("credit", "100.00")}, std::nullopt},
        {"nothing rounded", {line("Debit", "100.00"), line("Credit", "99.999")}, 3102},
        {"two debits", {line("Debit", "5"), line("DEBIT", "5")}, 3101},
        {"no posting type is a credit", {line("Debit", "7.50"), line(std::nullopt, "7.5")}, std::nullopt},
        {"memo ignored", {line("Debit", "10"), line("Credit", "10"), line("Memo", "3")}, std::nullopt},
        {"memo is no credit", {line("Debit", "10"), line("Memo", "10")}, 3101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = entry(c.lines)->validate();
        if (!c.code) {
            EXPECT_TRUE(result.has_value()) << result.error().code();
            continue;
        }
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().code(), *c.code);
    }
}

TEST_F(JournalEntryTest, IsCreditIsExactWhileTheSidesIgnoreCase) {
    EXPECT_TRUE(line("Credit", "1")->isCredit());
    EXPECT_FALSE(line("credit", "1")->isCredit());
    EXPECT_FALSE(line(std::nullopt, "1")->isCredit());
}

TEST_F(JournalEntryTest, TheTotalIsTheCreditSideWhateverWasStored) {
    auto e =
        entry({line("Credit", "40.00"), line("credit", "60.00"), line("Debit", "100.00"), line("Memo", "9")});
    e->setTotalAmount(dec("5"));
    EXPECT_EQ(e->totalAmount(), dec("100.00"));
    EXPECT_EQ(e->creditAmount(), dec("100"));
    EXPECT_EQ(*e->storedTotalAmount(), dec("100"));
    base::Dictionary body;
    e->toV3Map(body);
    EXPECT_EQ(*jsonValueForKeyPath(body, "TotalAmt")->asDecimal(), dec("100"));
}

TEST_F(JournalEntryTest, TheNumberIsTheDocNumber) {
    ZKPJournalEntry e;
    e.setTxnNumber(std::string("JE-7"));
    EXPECT_EQ(e.docNumber(), "JE-7");
    EXPECT_EQ(e.txnNumber(), "JE-7");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPJournalEntry>(), "JournalEntry");
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPJournalEntry>(), "JournalEntry");
}

// The body read back through the column tables of the entry's and its lines' cache tables.
TEST_F(JournalEntryTest, TheBodyReadsBackThroughTheCacheColumns) {
    auto account = std::make_shared<ZKPAccount>();
    account->setInternalId(std::string("A1"));
    auto cls = std::make_shared<ZKPClass>();
    cls->setInternalId(std::string("C1"));
    auto location = std::make_shared<ZKPDepartment>();
    location->setInternalId(std::string("D1"));
    auto code = std::make_shared<ZKPSalesTaxCode>();
    code->setInternalId(std::string("T1"));
    auto debit = line("Debit", "12.34");
    debit->setInternalId(std::string("L1"));
    debit->setDescriptionText(std::string("rent"));
    debit->setAccount(account);
    debit->setEntityRef(std::string("55"));
    debit->setEntityType(std::string("Vendor"));
    debit->setCategory(cls);
    debit->setDepartment(location);
    debit->setRawSalesTaxCode(code);
    debit->setTaxApplicableOn(std::string("Purchase"));
    debit->setTaxAmount(dec("1.10"));
    auto credit = line("Credit", "12.34");
    auto e = entry({debit, credit});
    e->setInternalId(std::string("9"));
    e->setSyncToken(std::string("3"));
    e->setDocNumber(std::string("JE-1"));
    e->setTxnDate(parseV3DataServicesTxnDate("2015-03-04"));
    e->setNote(std::string("note"));
    e->setAdjustment(true);
    base::Dictionary body;
    e->toV3Map(body);

    const struct {
        const char* column;
        const char* path;
        base::Value expected;
    } columns[] = {
        {"id", "Id", base::Value("9")},
        {"syncToken", "SyncToken", base::Value("3")},
        {"docNumber", "DocNumber", base::Value("JE-1")},
        {"txnDate", "TxnDate", base::Value("2015-03-04")},
        {"privateNote", "PrivateNote", base::Value("note")},
        {"adjustment", "Adjustment", base::Value(true)},
        {"lineId", "Line[0].Id", base::Value("L1")},
        {"description", "Line[0].Description", base::Value("rent")},
        {"amount", "Line[0].Amount", base::Value(dec("12.34"))},
        {"detailType", "Line[0].DetailType", base::Value("JournalEntryLineDetail")},
        {"accountRef", "Line[0].JournalEntryLineDetail.AccountRef.value", base::Value("A1")},
        {"entityRef", "Line[0].JournalEntryLineDetail.Entity.EntityRef.value", base::Value("55")},
        {"entityType", "Line[0].JournalEntryLineDetail.Entity.Type", base::Value("Vendor")},
        {"postingType", "Line[0].JournalEntryLineDetail.PostingType", base::Value("Debit")},
        {"classId", "Line[0].JournalEntryLineDetail.ClassRef.value", base::Value("C1")},
        {"departmentId", "Line[0].JournalEntryLineDetail.DepartmentRef.value", base::Value("D1")},
        {"taxCodeId", "Line[0].JournalEntryLineDetail.TaxCodeRef.value", base::Value("T1")},
        {"taxApplicableOn", "Line[0].JournalEntryLineDetail.TaxApplicableOn", base::Value("Purchase")},
        {"taxAmount", "Line[0].JournalEntryLineDetail.TaxAmount", base::Value(dec("1.10"))},
        {"postingType", "Line[1].JournalEntryLineDetail.PostingType", base::Value("Credit")},
        {"detailType", "Line[1].DetailType", base::Value("JournalEntryLineDetail")},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        const auto value = jsonValueForKeyPath(body, c.path);
        ASSERT_TRUE(value.has_value()) << c.path;
        EXPECT_EQ(*value, c.expected) << c.path;
    }
    EXPECT_FALSE(jsonValueForKeyPath(body, "Line[1].JournalEntryLineDetail.Entity").has_value());
}

TEST_F(JournalEntryTest, EntityForLineAsksTheCacheOnlyForCustomersAndVendors) {
    auto customer = std::make_shared<ZKPCustomer>();
    auto vendor = std::make_shared<ZKPVendor>();
    harness_.provider().customersById["55"] = customer;
    harness_.provider().vendorsById["55"] = vendor;
    const struct {
        const char* name;
        std::optional<std::string> ref;
        std::optional<std::string> type;
        std::shared_ptr<ZKPContact> expected;
        int reads;
    } cases[] = {
        {"customer", "55", "Customer", customer, 1}, {"vendor", "55", "Vendor", vendor, 1},
        {"employee", "55", "Employee", nullptr, 0},  {"empty ref", "", "Customer", nullptr, 0},
        {"no type", "55", std::nullopt, nullptr, 0}, {"unknown customer", "56", "Customer", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness_.provider().nameReads = 0;
        auto l = line("Debit", "1");
        l->setEntityRef(c.ref);
        l->setEntityType(c.type);
        EXPECT_EQ(l->entityForLine(), c.expected);
        EXPECT_EQ(harness_.provider().nameReads, c.reads);
    }
}

TEST_F(JournalEntryTest, LinesByAccountSubTypeAndRegisterViewing) {
    auto bank = std::make_shared<ZKPAccount>();
    bank->setAccountSubType(3);
    auto other = std::make_shared<ZKPAccount>();
    other->setAccountSubType(4);
    auto first = line("Debit", "1");
    first->setAccount(bank);
    auto middle = line("Credit", "1");
    middle->setAccount(other);
    auto second = line("Credit", "1");
    second->setAccount(bank);
    auto e = entry({first, middle, second});
    EXPECT_EQ(e->lineItemWithAccountSubType(3, 0), first);
    EXPECT_EQ(e->lineItemWithAccountSubType(3, 1), second);
    EXPECT_EQ(e->lineItemWithAccountSubType(3, 2), nullptr);
    EXPECT_TRUE(first->canViewTransactionInRegister());
    EXPECT_FALSE(line("Debit", "1")->canViewTransactionInRegister());
    EXPECT_TRUE(line("Debit", std::nullopt)->canViewTransactionInRegister());  // a comment line
}

TEST_F(JournalEntryTest, CopiesKeepTheLineClassAndItsFields) {
    auto l = line("Credit", "4.20");
    l->setEntityRef(std::string("9"));
    const auto made = std::dynamic_pointer_cast<Line>(l->copy());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->postingType(), "Credit");
    EXPECT_EQ(made->entityRef(), "9");
    EXPECT_EQ(*made->amount(), dec("4.20"));
}

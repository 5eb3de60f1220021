/*
 * Checks one line of a transaction: how it is read from a JSON map, validated as money in or money
 * out, and copied. The map refers to entities by id; the category is looked up in the account
 * cache and the payee in the fake provider, both filled by the fixture before each test. An id
 * that finds nothing leaves the entity unset rather than failing the read.
 */
#include "model/accounting/dtx/ZKPDTXTransactionLineItem.h"

#include <gtest/gtest.h>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "base/JSON.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPVendor.h"
#include "model/accounting/dtx/ZKPDTXTransactionLineItemExposer.h"

namespace {

using accessortest::json;
using Line = ZKPDTXTransactionLineItem;

// Expects an object at the top level. Other text records a test failure and gives back an empty
// line, since a fatal gtest assertion cannot be used in a function that returns a value.
std::shared_ptr<Line> read(std::string_view text) {
    auto line = std::make_shared<Line>();
    const auto value = base::JSON::read(text);
    EXPECT_TRUE(value && value->asDictionary()) << text;
    if (value && value->asDictionary()) line->entityFromNextGenMap(*value->asDictionary());
    return line;
}

// Zero stands for a valid result, so that the table of checks can hold plain numbers; the error is
// read for a failed result alone.
std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

class DTXTransactionLineItemTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        auto accounts = ZKPAccountDA::accessor();
        ASSERT_TRUE(accounts);
        for (const char* text : {R"({"Id":"ar","Name":"Receivables","Active":true,"AccountType":"Accounts Receivable"})",
                                 R"({"Id":"x1","Name":"Meals","Active":true,"AccountType":"Expense"})"})
            ASSERT_TRUE(accounts->updateOneEntity(json(text)));
        vendor->setInternalId(std::string("55"));
        vendor->setName(std::string("Paper Co"));
        customer->setInternalId(std::string("66"));
        // Contacts are keyed by type name and id together, so a line must give both to find its
        // payee.
        provider->contacts[{"Vendor", "55"}] = vendor;
        provider->contacts[{"Customer", "66"}] = customer;
    }
    accountingtest::FakeFinancialDataProvider::Installed provider = accountingtest::FakeFinancialDataProvider::install();
    std::shared_ptr<ZKPVendor> vendor = std::make_shared<ZKPVendor>();
    std::shared_ptr<ZKPCustomer> customer = std::make_shared<ZKPCustomer>();
};

}  // namespace

TEST_F(DTXTransactionLineItemTest, ALineIsReadFromItsMapWithTheEntitiesFromTheCache) {
    const auto line = read(R"({"categoryId":"x1","amount":12.345678951,"nameId":"55","nameTypeFdmName":"Vendor"})");
    ASSERT_TRUE(line->amount());
    // The digits after the seventh place are 51, so .3456789 goes up to .3456790.
    EXPECT_EQ(*line->amount(), base::Decimal::fromString("12.345679"));  // 7 places, plain rounding
    ASSERT_TRUE(line->category());
    EXPECT_EQ(line->category()->name(), "Meals");
    EXPECT_EQ(line->payee(), vendor);
    EXPECT_FALSE(line->entityId());

    // A zero amount counts as present. The unknown account id gives no category, yet the amount
    // beside it is still read.
    const struct {
        const char* json;
        bool hasAmount;
        bool hasCategory;
        bool hasPayee;
    } cases[] = {
        {R"({})", false, false, false},
        {R"({"amount":"12.50"})", false, false, false},  // a text is no amount
        {R"({"categoryId":"nope","amount":0})", true, false, false},
        {R"({"nameId":"55"})", false, false, false},  // no name type
        {R"({"nameId":"66","nameTypeFdmName":"Customer"})", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto made = read(c.json);
        EXPECT_EQ(made->amount().has_value(), c.hasAmount);
        EXPECT_EQ(made->category() != nullptr, c.hasCategory);
        EXPECT_EQ(made->payee() != nullptr, c.hasPayee);
    }
}

TEST_F(DTXTransactionLineItemTest, MoneyInAndMoneyOutChecks) {
    auto hollow = std::make_shared<ZKPAccount>();  // no internal id
    // Both checks want a category with an internal id and return 1185 without it. Money in adds
    // one rule: a receivable category needs a customer as payee, so a vendor or no payee gives
    // 10000 there and 0 for money out.
    const struct {
        const char* name;
        std::shared_ptr<ZKPAccount> category;
        std::shared_ptr<ZKPContact> payee;
        std::int64_t moneyIn;
        std::int64_t moneyOut;
    } cases[] = {
        {"no category", nullptr, nullptr, 1185, 1185},
        {"category without id", hollow, nullptr, 1185, 1185},
        {"expense", read(R"({"categoryId":"x1"})")->category(), nullptr, 0, 0},
        {"receivable, vendor", read(R"({"categoryId":"ar"})")->category(), vendor, 10000, 0},
        {"receivable, no payee", read(R"({"categoryId":"ar"})")->category(), nullptr, 10000, 0},
        {"receivable, customer", read(R"({"categoryId":"ar"})")->category(), customer, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = Line::emptyLineItem();
        line->setCategory(c.category);
        line->setPayee(c.payee);
        EXPECT_EQ(codeOf(line->validate()), c.moneyIn);
        EXPECT_EQ(codeOf(line->validateAsMoneyOut()), c.moneyOut);
    }
}

TEST_F(DTXTransactionLineItemTest, ACopyIsAPlainLineWithoutTheIdSharingTheEntities) {
    // A subclass whose switch can be faked; copying through it shows that copy() makes the base
    // class and leaves the faked value behind.
    auto line = std::make_shared<ZKPDTXTransactionLineItemExposer>();
    line->setFakeIsPurchaseTrackingByCustomerEnabled(true);
    EXPECT_TRUE(line->isPurchaseTrackingByCustomerEnabled());
    line->setEntityId(std::string("L1"));
    line->setAmount(base::Decimal::fromString("4.20"));
    line->setPayee(vendor);
    line->setTxnDate(base::Date(86400.0 * 20000 + 43200));
    const auto made = std::dynamic_pointer_cast<Line>(line->copy());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "ZKPDTXTransactionLineItem");
    EXPECT_FALSE(made->isPurchaseTrackingByCustomerEnabled());
    EXPECT_FALSE(made->entityId());
    EXPECT_EQ(made->amount(), line->amount());
    // The payee is the same object, not a clone, so a change to it shows in both lines.
    EXPECT_EQ(made->payee(), vendor);
    EXPECT_EQ(made->txnDate(), line->txnDate());
    EXPECT_EQ(Line::emptyLineItem()->amount(), base::Decimal());
    // A search from position 0 that must return 0 tests for a prefix.
    EXPECT_EQ(made->description().rfind("#ZKPDTXTransactionLineItem: [amount=4.2", 0), 0u) << made->description();
    EXPECT_NE(made->description().find("payee=Paper Co;"), std::string::npos) << made->description();
}

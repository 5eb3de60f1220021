/*
 * Checks how sales transactions are turned from JSON and rows into model values, with the invoice
 * accessor standing in for the shared behaviour. The calculated values are tested without a
 * fixture, because they come straight from a parsed line list through a static call. The fixture
 * tests run against the accessors and manager that the base fixture provides: the address test
 * caches a customer before its invoices, and the custom field test feeds one selected column into
 * a fresh invoice. Most checks are tables of cases, and the failing input is printed with the
 * result.
 */
#include "data_provider/data_accessor/ZKPSalesTransactionDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPCustomField.h"
#include "model/accounting/ZKPInvoice.h"

using accessortest::batch;
using accessortest::json;

namespace {

// The calculated values as "shipping|discount rate|discount amount|subtotal", null as "-".
std::string calculated(std::string_view lines) {
    // The fragments are spliced in as they are, so a caller joins several with commas, and an
    // empty string gives an empty Line list.
    const auto entity = json(std::string(R"({"Id":"1","Line":[)") + std::string(lines) + "]}");
    const auto values = ZKPSalesTransactionDA::getCalculatedValues(*entity.asDictionary());
    std::string out;
    // The order of the keys fixes the order of the fields in the expected strings, so the two must
    // change together.
    for (auto key : {ZKP_V3_CALCULATED_SHIPPING_AMOUNT, ZKP_V3_CALCULATED_DISCOUNT_RATE,
                     ZKP_V3_CALCULATED_DISCOUNT_AMOUNT, ZKP_V3_CALCULATED_SUB_TOTAL_AMOUNT}) {
        const auto* value = values.find(key);
        if (!out.empty()) out += "|";
        // A key that is absent gives "?" and a value of an unexpected type gives "x". No case
        // expects either, so both show up as a mismatch instead of passing for null.
        if (!value) out += "?";
        else if (value->isNull()) out += "-";
        else if (const auto* d = value->asDecimal()) out += d->toString();
        else if (const auto i = value->asInteger()) out += std::to_string(*i);
        else out += "x";
    }
    // The tax keys only have to be present. A null value passes here, because find still returns a
    // pointer to it, and neither value goes into the string.
    EXPECT_TRUE(values.find(ZKP_V3_CALCULATED_TAX_RATE) && values.find(ZKP_V3_CALCULATED_TAX_AMOUNT));
    return out;
}

// Has the same detail type as kItem. Only the item reference SHIPPING_ITEM_ID makes its amount
// count as shipping.
constexpr const char* kShipping =
    R"({"DetailType":"SalesItemLineDetail","Amount":7,"SalesItemLineDetail":{"ItemRef":{"value":"SHIPPING_ITEM_ID"}}})";
constexpr const char* kItem =
    R"({"DetailType":"SalesItemLineDetail","Amount":40,"SalesItemLineDetail":{"ItemRef":{"value":"9"}}})";
// Carries a percent of 3 although it is not percent based, so a rate of 3 in the result would show
// that the flag was ignored.
constexpr const char* kFixedDiscount =
    R"({"DetailType":"DiscountLineDetail","Amount":5,"DiscountLineDetail":{"PercentBased":false,"DiscountPercent":3}})";
constexpr const char* kPercentDiscount =
    R"({"DetailType":"DiscountLineDetail","Amount":4,"DiscountLineDetail":{"PercentBased":true,"DiscountPercent":10}})";
constexpr const char* kSubtotal = R"({"DetailType":"SubTotalLineDetail","Amount":40,"SubTotalLineDetail":{}})";

TEST(SalesTransactionDACalculatedValuesTest, TheLineListGivesShippingDiscountAndSubtotal) {
    struct Case {
        std::string lines;
        const char* expected;
    } cases[] = {
        {kItem, "-|-|-|-"},  // no shipping line: shipping is null
        {std::string(kItem) + "," + kShipping + "," + kSubtotal, "7|-|-|40"},
        {kFixedDiscount, "-|-|5|-"},  // not percent based: the amount, no rate
        {kPercentDiscount, "-|10|4|-"},
        {std::string(kPercentDiscount) + "," + kFixedDiscount, "-|10|5|-"},  // the rate stays, the amount follows
        {"", "-|-|-|-"},
    };
    for (const auto& c : cases) EXPECT_EQ(calculated(c.lines), c.expected) << c.lines;
}

// Holds the invoice accessor for the tests below. The assertion in SetUp is fatal, so a test body
// does not run with a null accessor.
class SalesTransactionDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPInvoiceDA::accessor();
        ASSERT_TRUE(da);
    }
    // A fatal assertion in a helper returns only from the helper, so after a failed write the
    // calling test still goes on. The count is received but not checked.
    void write(ZKPDataAccessor& accessor, std::string_view jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(accessor.updateEntities(batch(jsonArray), base::Date(0), &count, nullptr, &error)) << jsonArray;
        ASSERT_FALSE(error);
    }
    std::shared_ptr<ZKPInvoiceDA> da;
};

TEST_F(SalesTransactionDATest, TheSubAccessorsAreSetAtConstruction) {
    EXPECT_EQ(da->customerDA(), ZKPCustomerDataAccessor::accessor());
    EXPECT_EQ(da->termsDA(), ZKPDataAccessor::accessor<ZKPTermsDA>());
    // Both sides are cast to ZKPDataAccessor pointers, so the comparison asks whether they are the
    // same object, whatever type taxCodeDA is declared to return.
    EXPECT_EQ(std::static_pointer_cast<ZKPDataAccessor>(da->taxCodeDA()),
              std::static_pointer_cast<ZKPDataAccessor>(ZKPSalesTaxCodeDataAccessor::accessor()));
}

TEST_F(SalesTransactionDATest, AnAddressRowWithTheCustomersIdIsTheCustomersAndAnyOtherIsCustom) {
    // The customer has to be cached first, since its address ids, 100 for billing and 101 for
    // shipping, are what the invoice's rows are matched against.
    write(*ZKPCustomerDataAccessor::accessor(),
          R"([{"Id":"c1","DisplayName":"Ann","Active":true,"BillAddr":{"Id":"100","Line1":"1 Main St"},
              "ShipAddr":{"Id":"101","Line1":"2 Dock Rd"}}])");
    // The two flags are decided separately. In the first case billing id 100 matches and gives
    // true, while shipping id 500 differs from 101 and gives false. An address that the invoice
    // leaves out counts as the customer's.
    struct Case {
        const char* addresses;
        bool customerBilling;
        bool customerShipping;
    } cases[] = {
        {R"("BillAddr":{"Id":"100","Line1":"1 Main St"},"ShipAddr":{"Id":"500","Line1":"Site 4"})", true, false},
        {R"("BillAddr":{"Id":"501","Line1":"PO Box 9"},"ShipAddr":{"Id":"101","Line1":"2 Dock Rd"})", false, true},
        {R"("BillAddr":{"Line1":"No id"})", false, true},  // a row without an id is custom
        {"", true, true},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same invoice, so a custom address left over from the case before
        // would also fail here. The comma is added only for a non-empty fragment, since JSON
        // allows none before the closing brace.
        write(*da, std::string(R"([{"Id":"i1","CustomerRef":{"value":"c1"}, "TotalAmt":1,"Balance":1)") +
                       (*c.addresses ? "," : "") + c.addresses + "}]");
        std::shared_ptr<ZKPError> error;
        const auto invoice = da->getInvoiceDetail(std::string("i1"), &error);
        ASSERT_TRUE(invoice) << c.addresses;
        EXPECT_FALSE(error);
        EXPECT_EQ(invoice->isCustomerBillingAddress(), c.customerBilling) << c.addresses;
        EXPECT_EQ(invoice->isCustomerShippingAddress(), c.customerShipping) << c.addresses;
        // A custom address exists exactly when the matching flag is false, so flag and pointer
        // must agree.
        EXPECT_EQ(invoice->customBillingAddress() == nullptr, c.customerBilling) << c.addresses;
        EXPECT_EQ(invoice->customShippingAddress() == nullptr, c.customerShipping) << c.addresses;
    }
    // The customer's own row is the transaction's billing address.
    write(*da, R"([{"Id":"i1","CustomerRef":{"value":"c1"},"BillAddr":{"Id":"100","Line1":"1 Main St"}}])");
    std::shared_ptr<ZKPError> error;
    const auto invoice = da->getInvoiceDetail(std::string("i1"), &error);
    ASSERT_TRUE(invoice);
    // The qualified name selects ZKPBillableTransaction's own billingAddress and bypasses an
    // override in a derived class.
    ASSERT_TRUE(invoice->ZKPBillableTransaction::billingAddress());
    EXPECT_EQ(invoice->ZKPBillableTransaction::billingAddress()->internalId(), "100");
}

TEST_F(SalesTransactionDATest, CustomFieldsComeFromTheirColumnAndNullLeavesThemAsTheyAre) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::vector<std::string>> names;  // none: the preset list stays
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"[]", std::vector<std::string>{}},
        {R"([{"Name":"PO","StringValue":"77","DefinitionId":"1"},{"Name":"Crew"}])",
         std::vector<std::string>{"PO", "Crew"}},
        {"not json", std::vector<std::string>{}},
        {R"({"Name":"PO"})", std::vector<std::string>{}},  // not a list
    };
    for (const auto& c : cases) {
        ZKPInvoice invoice;
        // The preset field tells a list that was left alone from one that was emptied: NULL keeps
        // "Preset", while "[]", malformed text and a lone object each leave no names.
        auto preset = std::make_shared<ZKPCustomField>();
        preset->setLabelName(std::string("Preset"));
        invoice.setCustomFields(ZKPSalesTransaction::CustomFieldList{preset});
        // Binding the text to a bare SELECT yields one row with a customFields column, so no
        // invoice has to be stored. A case without text binds NULL.
        auto rs = manager->executeSQLQuery("SELECT ? AS customFields", {c.text ? base::Value(*c.text) : base::Value()});
        ASSERT_TRUE(rs);
        ASSERT_TRUE(rs->next());
        ZKPSalesTransactionDA::readCustomFieldsFromResultSet(*rs, invoice);
        rs->close();
        const auto fields = invoice.customFields();
        ASSERT_TRUE(fields);
        std::vector<std::string> names;
        // The labels are compared in list order. "Crew" has neither value nor definition id and
        // must still be listed.
        for (const auto& field : *fields) names.push_back(field->labelName().value_or("?"));
        EXPECT_EQ(names, c.names.value_or(std::vector<std::string>{"Preset"})) << c.text.value_or("NULL");
    }
}

}  // namespace

/*
 * Checks what a sales transaction writes for the service and for storage: the v3 body, the v2
 * record, the XML declaration and the archive. Each test fills the fixture's transaction, asks it
 * for one of these forms and inspects the result. The company profile is installed before the
 * transaction is made, because tax keys differ between global, US and US with the 2012 tax model;
 * two derived fixtures select the US variants. For v2 the transaction merges into an existing
 * record, so those tests also check what the record keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "dto/ZKPNvsTransaction.h"
#include "dto/ZKPNvsTxnAddress.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// 2014-05-06 and 2014-06-05, held at 12:00 UTC.
constexpr base::Date kShipDay(1399377600.0);
// Thirty days after the ship day: 1399377600 + 30 × 86400 = 1401969600.
constexpr base::Date kDueDay(1401969600.0);

// Carries just a rate id and an amount, which is what the tax detail tests need to count tax lines
// and add up the total.
std::shared_ptr<ZKPTaxItemSummary> summary(const char* rateId, const char* amount) {
    auto rate = std::make_shared<ZKPSalesTax>();
    rate->setInternalId(std::string(rateId));
    auto made = std::make_shared<ZKPTaxItemSummary>();
    made->setTaxItem(rate);
    made->setTaxAmount(dec(amount));
    return made;
}

// A null id leaves the line without one, which is how a newly added line looks in the merge test.
std::shared_ptr<ZKPTransactionLineItem> lineWithId(const char* id, const char* amount) {
    auto line = SalesLines::regular(amount);
    if (id) line->setInternalId(std::string(id));
    return line;
}

// No amount is set here, so an amount found on the line after a merge must have come from the
// transaction's line.
std::shared_ptr<ZKPNvsTxnLineItem> recordLine(const char* id) {
    auto made = std::make_shared<ZKPNvsTxnLineItem>();
    made->setId(std::make_shared<ZKPNvsId>(std::string_view(id)));
    made->setDescriptionText(std::string("kept ") + id);
    return made;
}

// Derived fixtures choose the company by passing a profile and configuration keys; by default the
// company is global with no extra keys.
class SalesBodyTest : public ::testing::Test {
protected:
    explicit SalesBodyTest(Profile profile = Profile::Global, base::Dictionary keys = {})
        : harness_(profile, keys) {}

    // Starts from an empty dictionary on each call, so a test can change the transaction and ask
    // again without keys left over from the previous body.
    base::Dictionary body() const {
        base::Dictionary made;
        txn_->toV3Map(made);
        return made;
    }
    // Needs a body whose Line entry is an array, since the pointer is dereferenced unchecked. The
    // result refers into the dictionary passed in and must not outlive it.
    const base::Array& lines(const base::Dictionary& made) const { return *made.get("Line").asArray(); }

    // Declared before txn_, so the company profile is already installed when the transaction is
    // constructed.
    TransactionModelHarness harness_;
    std::shared_ptr<ZKPSalesTransaction> txn_ = std::make_shared<ZKPSalesTransaction>();
};

class SalesBodyUSTest : public SalesBodyTest {
protected:
    SalesBodyUSTest() : SalesBodyTest(Profile::US) {}
};

// Same US company as above; only the configuration key switches it to the 2012 tax model.
class SalesBody2012Test : public SalesBodyTest {
protected:
    SalesBody2012Test() : SalesBodyTest(Profile::US, base::Dictionary{{"zkwUSTaxModel2012", true}}) {}
};

}  // namespace

// ---- Sales keys

TEST_F(SalesBodyTest, APlainTransactionSendsTheAlwaysKeysAndOnlyItsItemLines) {
    // Only lines are set, so exactly two entries in Line show that neither a discount line nor a
    // shipping line is added unasked.
    txn_->setLineItems({SalesLines::regular("10"), SalesLines::regular("20")});
    const auto made = body();
    EXPECT_EQ(made.get("ApplyTaxAfterDiscount"), base::Value(true)) << "global: tax after the discount";
    EXPECT_EQ(made.get("EmailStatus"), base::Value("NotSet"));
    ASSERT_NE(made.get("CustomField").asArray(), nullptr);
    EXPECT_TRUE(made.get("CustomField").asArray()->empty());
    EXPECT_EQ(lines(made).size(), 2u);
    // Unset fields must be left out of the body altogether; a key present with a null or empty
    // value would fail here.
    for (const char* absent : {"CustomerRef", "TrackingNum", "PaymentMethodRef", "PaymentRefNum", "ShipDate",
                               "ShipMethodRef", "BillEmail", "DueDate", "Balance"})
        EXPECT_FALSE(made.contains(absent)) << absent;
}

// The body's key states the opposite of the transaction's property: tax before the discount is
// true, so ApplyTaxAfterDiscount is false. The test never sets the property, so the value comes
// with the US company.
TEST_F(SalesBodyUSTest, AUSCompanyAppliesTaxBeforeTheDiscount) {
    ASSERT_TRUE(txn_->taxBeforeDiscount());
    EXPECT_EQ(body().get("ApplyTaxAfterDiscount"), base::Value(false));
}

TEST_F(SalesBodyUSTest, AUSShippingLineSendsNoTaxInclusiveAmount) {
    txn_->setShippingAmount(dec("5"));
    const auto line = txn_->getShippingLineItemsV3Map();
    ASSERT_TRUE(line.has_value());
    // The global company sends this key for the same kind of line, even for an amount of 0, so its
    // absence depends on the profile.
    EXPECT_FALSE(line->get("SalesItemLineDetail").asDictionary()->contains("TaxInclusiveAmt"));
}

// Only 1 and 2 have texts of their own. Values outside the known range, such as 7 or −1, fall back
// to NotSet rather than failing or dropping the key.
TEST_F(SalesBodyTest, EmailStatusTexts) {
    const struct {
        std::int32_t status;
        const char* text;
    } cases[] = {{0, "NotSet"}, {1, "NeedToSend"}, {2, "EmailSent"}, {7, "NotSet"}, {-1, "NotSet"}};
    for (const auto& c : cases) {
        txn_->setEmailStatus(c.status);
        EXPECT_EQ(body().get("EmailStatus"), base::Value(c.text)) << c.status;
    }
}

TEST_F(SalesBodyTest, PresentFieldsAreWrittenWithDaysFromTheirUTCDate) {
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId(std::string("31"));
    txn_->setPrivateCustomer(customer);
    auto method = std::make_shared<ZKPPaymentMethod>();
    method->setInternalId(std::string("4"));
    txn_->setPaymentMethod(method);
    txn_->setTrackingNumber(std::string("Z1"));
    // The check number is sent as the payment reference, PaymentRefNum.
    txn_->setCheckNumber(std::string("1001"));
    txn_->setShipDate(kShipDay);
    txn_->setShippingMethodId(std::string("UPS"));
    // References and the e-mail address are wrapped in small dictionaries, so the checks below
    // read a nested value or Address key instead of a plain string.
    txn_->setTransactionEmailAddress(std::string("ann@example.com"));
    txn_->setDueDate(kDueDay);
    txn_->setBalance(dec("12.50"));
    auto field = std::make_shared<ZKPCustomField>();
    field->setType(1);
    field->setLabelName(std::string("PO"));
    field->setFieldValue(std::string("77"));
    txn_->setCustomFields(ZKPSalesTransaction::CustomFieldList{field});
    // The days are held at noon UTC. In a zone more than 12 hours ahead that is already the next
    // local day, yet the body must still say 2014-05-06 and 2014-06-05.
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        harness_.useZone(zone);
        const auto made = body();
        EXPECT_EQ(made.get("CustomerRef").asDictionary()->get("value"), base::Value("31"));
        EXPECT_EQ(made.get("PaymentMethodRef").asDictionary()->get("value"), base::Value("4"));
        EXPECT_EQ(made.get("TrackingNum"), base::Value("Z1"));
        EXPECT_EQ(made.get("PaymentRefNum"), base::Value("1001"));
        EXPECT_EQ(made.get("ShipDate"), base::Value("2014-05-06")) << zone;
        EXPECT_EQ(made.get("DueDate"), base::Value("2014-06-05")) << zone;
        EXPECT_EQ(made.get("ShipMethodRef").asDictionary()->get("value"), base::Value("UPS"));
        EXPECT_EQ(made.get("BillEmail").asDictionary()->get("Address"), base::Value("ann@example.com"));
        EXPECT_EQ(made.get("Balance"), base::Value(dec("12.50")));
        ASSERT_EQ(made.get("CustomField").asArray()->size(), 1u);
        EXPECT_EQ(made.get("CustomField").asArray()->at(0), base::Value(field->toJSON()));
    }
}

// ---- Discount and shipping lines

TEST_F(SalesBodyTest, TheDiscountLineSendsThePositiveAmountAndThePercentWhenThereIsOne) {
    // The transaction holds the discount as −15 and the line sends 15. The line counts as
    // percent-based only for a rate above 0, so a missing rate and a rate of 0 give the same
    // result.
    const struct {
        const char* name;
        std::optional<const char*> rate;
        bool percentBased;
    } cases[] = {
        {"rate 10", "10", true},
        {"no rate", std::nullopt, false},
        {"rate 0", "0", false},
        // Below the smallest single-precision number: the decimal rate is still above 0.
        {"tiny rate", "0.000000000000000000000000000000000000000000000001", true},
    };
    // With a single item line, the discount line must be the second and last entry of Line.
    txn_->setLineItems({SalesLines::regular("100")});
    txn_->setDiscount(dec("-15"));
    for (const auto& c : cases) {
        txn_->setDiscountRate(c.rate ? std::optional(dec(*c.rate)) : std::nullopt);
        const auto made = body();
        ASSERT_EQ(lines(made).size(), 2u) << c.name;
        const auto& line = *lines(made).back().asDictionary();
        EXPECT_EQ(line.get("Amount"), base::Value(dec("15"))) << c.name;
        EXPECT_EQ(line.get("DetailType"), base::Value("DiscountLineDetail"));
        const auto& detail = *line.get("DiscountLineDetail").asDictionary();
        EXPECT_EQ(detail.get("PercentBased"), base::Value(c.percentBased)) << c.name;
        // When the discount is not percent-based, the percent key must be absent, not sent as 0.
        if (c.percentBased)
            EXPECT_EQ(detail.get("DiscountPercent"), base::Value(dec(*c.rate))) << c.name;
        else
            EXPECT_FALSE(detail.contains("DiscountPercent")) << c.name;
    }
    // The tiny rate of the last case is still set, so a rate alone does not produce a line when
    // the discount is 0.
    txn_->setDiscount(dec("0"));
    EXPECT_EQ(txn_->getDiscountLineItemsV3Map(), std::nullopt);
}

TEST_F(SalesBodyTest, TheShippingLineIsSentForAnAmountOrForATaxCodeWithAnId) {
    EXPECT_EQ(txn_->getShippingLineItemsV3Map(), std::nullopt) << "no shipping line";
    // Setting a tax code is enough to create the shipping line; its amount is then 0, not missing.
    // Because this code has an id, the line is sent in spite of the zero amount.
    txn_->setShippingTaxCode(SalesLines::code(true, "5"));
    ASSERT_EQ(txn_->shippingAmount(), dec("0"));
    auto line = txn_->getShippingLineItemsV3Map();
    ASSERT_TRUE(line.has_value()) << "amount 0, code with an id";
    EXPECT_EQ(line->get("Amount"), base::Value(dec("0")));
    EXPECT_EQ(line->get("DetailType"), base::Value("SalesItemLineDetail"));
    const auto& detail = *line->get("SalesItemLineDetail").asDictionary();
    // Shipping is sent as an ordinary sales item line and is told apart by this fixed item id.
    EXPECT_EQ(detail.get("ItemRef").asDictionary()->get("value"), base::Value("SHIPPING_ITEM_ID"));
    EXPECT_EQ(detail.get("TaxCodeRef").asDictionary()->get("value"), base::Value("5"));
    EXPECT_EQ(detail.get("TaxInclusiveAmt"), base::Value(dec("0"))) << "global, gross amounts enabled";

    // The code is swapped on the existing shipping line. With an amount of 0 and no id to refer
    // to, there is nothing to send, so the whole line goes.
    auto withoutId = std::make_shared<ZKPSalesTaxCode>();
    txn_->shippingLine()->setRawSalesTaxCode(withoutId);
    EXPECT_EQ(txn_->getShippingLineItemsV3Map(), std::nullopt) << "amount 0, code without id";
    // An amount other than 0 brings the line back on its own. The code still has no id, so the
    // line is sent without a TaxCodeRef.
    txn_->setShippingAmount(dec("7.5"));
    line = txn_->getShippingLineItemsV3Map();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->get("Amount"), base::Value(dec("7.5")));
    EXPECT_FALSE(line->get("SalesItemLineDetail").asDictionary()->contains("TaxCodeRef"));
    const auto made = body();
    EXPECT_EQ(lines(made).back(), base::Value(*line)) << "the shipping line comes last";
}

// ---- Tax detail

TEST_F(SalesBodyTest, WithoutSummariesTheTaxDetailSendsTotalTaxZero) {
    // The transaction's tax amount of 4 must not reach the body: with no summaries TotalTax is 0.
    // The tax code is still sent.
    txn_->setSalesTaxCode(SalesLines::code(true, "9"));
    txn_->setTaxAmount(dec("4"));
    const auto made = body();
    const auto* detail = made.get("TxnTaxDetail").asDictionary();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->get("TotalTax"), base::Value(dec("0")));
    EXPECT_EQ(detail->get("TxnTaxCodeRef").asDictionary()->get("value"), base::Value("9"));
    txn_->setSalesTaxCode(nullptr);
    const auto without = body();
    // The whole dictionary is compared, so a stray tax code or tax line key would fail, not just a
    // wrong total.
    EXPECT_EQ(*without.get("TxnTaxDetail").asDictionary(), (base::Dictionary{{"TotalTax", base::Value(dec("0"))}}));
}

// The total is the sum of the summaries, 1.5 + 2.25 = 3.75, with one tax line for each. The
// transaction has a tax code, but this form of the detail leaves it out.
TEST_F(SalesBodyTest, WithSummariesAndWithoutThe2012ModelTheTaxableLayersDetail) {
    txn_->setSalesTaxCode(SalesLines::code(true, "9"));
    txn_->mutableTaxItemSummaries()["1"] = summary("1", "1.5");
    txn_->mutableTaxItemSummaries()["2"] = summary("2", "2.25");
    const auto made = body();
    const auto* detail = made.get("TxnTaxDetail").asDictionary();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->get("TotalTax"), base::Value(dec("3.75")));
    EXPECT_EQ(detail->get("TaxLine").asArray()->size(), 2u);
    EXPECT_FALSE(detail->contains("TxnTaxCodeRef"));
}

TEST_F(SalesBody2012Test, TheTaxDetailOfThe2012Model) {
    // This code is recognised by its external id, while the reference in the body still carries
    // its internal id, 99.
    auto pseudo = SalesLines::code(true, "99");
    pseudo->setExternalId(std::string("CustomSalesTax"));
    // Custom amounts take the transaction's tax amount as the total and send no tax lines. The
    // pseudo code sends the summaries: their sum and a line for each. With any other code only the
    // reference goes out and no total is stated.
    const struct {
        const char* name;
        std::shared_ptr<ZKPSalesTaxCode> code;
        bool custom;
        // No value means the TotalTax key must be absent, which is different from a total of 0.
        std::optional<const char*> totalTax;
        std::size_t taxLines;
    } cases[] = {
        {"custom amounts", SalesLines::code(true, "9"), true, "4", 0},
        {"the pseudo code", pseudo, false, "3.75", 2},
        {"any other code", SalesLines::code(true, "9"), false, std::nullopt, 0},
    };
    // The summaries add up to 3.75 while the tax amount is 4, so the total in the body shows which
    // of the two it came from.
    txn_->mutableTaxItemSummaries()["1"] = summary("1", "1.5");
    txn_->mutableTaxItemSummaries()["2"] = summary("2", "2.25");
    txn_->setTaxAmount(dec("4"));
    for (const auto& c : cases) {
        txn_->setSalesTaxCode(c.code);
        txn_->setHasCustomTaxAmounts(c.custom);
        const auto made = body();
        const auto* detail = made.get("TxnTaxDetail").asDictionary();
        ASSERT_NE(detail, nullptr) << c.name;
        EXPECT_EQ(detail->get("TxnTaxCodeRef").asDictionary()->get("value"), base::Value(*c.code->internalId()))
            << c.name;
        if (c.totalTax)
            EXPECT_EQ(detail->get("TotalTax"), base::Value(dec(*c.totalTax))) << c.name;
        else
            EXPECT_FALSE(detail->contains("TotalTax")) << c.name;
        // A detail without a TaxLine key gives a null pointer here, which counts as no tax lines.
        const auto* taxLines = detail->get("TaxLine").asArray();
        EXPECT_EQ(taxLines ? taxLines->size() : 0u, c.taxLines) << c.name;
    }
}

// ---- v2 record

TEST_F(SalesBodyTest, TheV2RecordCarriesTheHeaderAndAtMostOneTaxLine) {
    // Only the internal id is set, yet the record must carry it both as its internal and as its
    // external id.
    txn_->setInternalId(std::string("QB!12"));
    txn_->setSyncToken(std::string("3"));
    txn_->setNote(std::string());
    txn_->setMsg(std::string("Thanks"));
    txn_->setTaxAmount(dec("8"));
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setExternalId(std::string("QB!40"));
    customer->setName(std::string("Ann"));
    txn_->setPrivateCustomer(customer);
    auto address = std::make_shared<ZKPAddress>();
    address->setLine1(std::string("1 Main St"));
    // Once the billing address no longer follows the customer, the custom address is the one
    // written, tagged Billing.
    txn_->setIsCustomerBillingAddress(false);
    txn_->setCustomBillingAddress(address);
    auto tax = std::make_shared<ZKPSalesTax>();
    tax->setExternalId(std::string("QB!7"));
    tax->setName(std::string("State"));
    txn_->setSalesTax(tax);

    ZKPNvsTransaction record;
    // The record starts with two tax lines, one for another tax and one for the transaction's own
    // tax. The first must go, and the second must be reused as the same object with the new amount
    // and name.
    auto other = std::make_shared<ZKPNvsTxnTaxLineItem>();
    other->setTaxId(std::make_shared<ZKPNvsId>(std::string_view("QB!6")));
    auto same = std::make_shared<ZKPNvsTxnTaxLineItem>();
    same->setTaxId(std::make_shared<ZKPNvsId>(std::string_view("QB!7")));
    record.setTaxLines({other, same});
    // Set beforehand so that the null check after the merge shows the metadata being cleared, not
    // merely never filled.
    record.setMetaData(std::make_shared<ZKPNvsMetaData>());
    txn_->toNvsV2Dto(record);

    EXPECT_EQ(record.internalId()->zkpId(), "QB!12");
    EXPECT_EQ(record.externalId()->zkpId(), "QB!12");
    EXPECT_EQ(record.syncToken(), std::optional<std::string>("3"));
    EXPECT_EQ(record.metaData(), nullptr);
    ASSERT_NE(record.header(), nullptr);
    const auto& header = *record.header();
    EXPECT_EQ(header.note(), std::optional<std::string>(" ")) << "an empty note is one space";
    EXPECT_EQ(header.msg(), std::optional<std::string>("Thanks"));
    EXPECT_EQ(header.customerId()->zkpId(), "QB!40");
    EXPECT_EQ(header.customerName(), std::optional<std::string>("Ann"));
    ASSERT_NE(header.billAddr(), nullptr);
    EXPECT_EQ(header.billAddr()->tag(), std::optional<std::string>("Billing"));
    EXPECT_EQ(header.billAddr()->line1(), std::optional<std::string>("1 Main St"));
    EXPECT_EQ(header.shipAddr(), nullptr) << "no shipping address";
    ASSERT_EQ(record.taxLines().size(), 1u);
    EXPECT_EQ(record.taxLines()[0], same) << "the sales tax's own line is kept";
    EXPECT_EQ(record.taxLines()[0]->amount(), dec("8"));
    EXPECT_EQ(record.taxLines()[0]->taxName(), std::optional<std::string>("State"));
    EXPECT_EQ(header.taxId()->zkpId(), "QB!7");
    EXPECT_EQ(header.taxName(), std::optional<std::string>("State"));

    // Writes into the same record a second time. Without a sales tax the tax lines are emptied,
    // but the header keeps the tax name from the first run.
    txn_->setNote(std::string("Call first"));
    txn_->setSalesTax(nullptr);
    txn_->toNvsV2Dto(record);
    EXPECT_EQ(record.header()->note(), std::optional<std::string>("Call first"));
    EXPECT_TRUE(record.taxLines().empty());
    EXPECT_EQ(record.header()->taxName(), std::optional<std::string>("State")) << "header tax fields untouched";
}

TEST_F(SalesBodyTest, TheLinesMergeIntoTheRecordsLines) {
    // Each transaction line looks for its id among the record lines after the last match. A match
    // drops the record lines it passes over; a miss makes a new line and stays in place. In the
    // out of order case QB!b matches the second record line and passes QB!a, so QB!a is not found
    // afterwards and becomes new. Record lines left at the end are dropped.
    const struct {
        const char* name;
        std::vector<const char*> record;
        std::vector<const char*> model;  // nullptr: a new line
        std::vector<const char*> merged;  // "new": a new record line
    } cases[] = {
        {"b deleted, N new", {"QB!a", "QB!b", "QB!c"}, {"QB!a", nullptr, "QB!c"}, {"QB!a", "new", "QB!c"}},
        {"the last deleted", {"QB!a", "QB!b"}, {"QB!a"}, {"QB!a"}},
        // An id that no later record line has: a new record line, the later record lines kept.
        {"an unknown id", {"QB!a", "QB!b"}, {"QB!a", "QB!x", "QB!b"}, {"QB!a", "new", "QB!b"}},
        {"an unknown id last", {"QB!a"}, {"QB!x"}, {"new"}},
        {"an empty record", {}, {nullptr, "QB!x"}, {"new", "new"}},
        {"out of order", {"QB!a", "QB!b"}, {"QB!b", "QB!a"}, {"QB!b", "new"}},
    };
    for (const auto& c : cases) {
        // Kept after the merge, because its pointers tell whether a merged line is the record's
        // own object or a fresh one.
        ZKPNvsTransaction::LineList given;
        for (const char* id : c.record) given.push_back(recordLine(id));
        ZKPTransaction::LineList mine;
        for (const char* id : c.model) mine.push_back(lineWithId(id, "10"));
        txn_->setLineItems(mine);
        const auto merged = txn_->updateDtoLineItems(given);
        ASSERT_EQ(merged.size(), c.merged.size()) << c.name;
        // The result follows the order of the transaction's lines, so position i can be compared
        // directly with the expected list.
        for (std::size_t i = 0; i < merged.size(); ++i) {
            ASSERT_NE(merged[i], nullptr) << c.name;
            EXPECT_EQ(merged[i]->amount(), dec("10")) << c.name << " " << i;
            if (std::string(c.merged[i]) == "new") {
                // A new record line has no id, even when the transaction's line had one, as QB!x
                // does.
                EXPECT_EQ(merged[i]->id(), nullptr) << c.name << " " << i;
                continue;
            }
            // A surviving line keeps its record object and the fields the model does not know.
            const auto kept = std::find_if(given.begin(), given.end(), [&](const auto& r) { return r == merged[i]; });
            ASSERT_NE(kept, given.end()) << c.name << " " << i;
            EXPECT_EQ(merged[i]->id()->zkpId(), c.merged[i]) << c.name << " " << i;
        }
    }
}

// ---- XML declaration and archive

TEST_F(SalesBodyTest, TheXMLDeclarationOfTheSalesLayer) {
    // The lookup returns the general node type; attributes and children are read from the complex
    // element, so a failed cast must stop the test here.
    const auto node =
        std::dynamic_pointer_cast<XMLComplexElementMetaData>(getXMLMetaData(ZKPSalesTransaction::runtimeClass));
    ASSERT_NE(node, nullptr);
    // Joining XML name and property name into one text makes a wrong half fail as well. The two
    // often differ: customerTaxable reads isTaxable.
    std::vector<std::string> attributes;
    for (const auto& attribute : *node->attributesMetaData())
        attributes.push_back(attribute->name() + "=" + attribute->propertyName());
    for (const char* expected :
         {"taxBeforeDiscount=taxBeforeDiscount", "customerTaxable=isTaxable",
          "billingAddressFromCustomer=isCustomerBillingAddress",
          "shippingAddressFromCustomer=isCustomerShippingAddress", "taxRate=taxRate", "txnDate=txnDate"})
        EXPECT_NE(std::ranges::find(attributes, expected), attributes.end()) << expected;
    // The address elements are bound to the custom addresses, not to those taken from the
    // customer.
    const struct {
        const char* element;
        const char* property;
    } children[] = {{"salesTax", "salesTax"},
                    {"customer", "customer"},
                    {"billingAddress", "customBillingAddress"},
                    {"shippingAddress", "customShippingAddress"}};
    for (const auto& child : children) {
        const auto* info = node->childInfo(child.element);
        ASSERT_NE(info, nullptr) << child.element;
        EXPECT_EQ(info->propertyName(), child.property);
    }
}

TEST_F(SalesBodyTest, TheArchiveKeepsTheSalesFields) {
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setName(std::string("Ann"));
    txn_->setPrivateCustomer(customer);
    txn_->setCustomerId(std::string("31"));
    txn_->setIsTaxable(true);
    txn_->setTaxRate(dec("8.25"));
    txn_->setTaxBeforeDiscount(false);
    txn_->setShippingAmount(dec("7.50"));
    txn_->setDepositAmount(dec("20"));
    txn_->setShipDate(kShipDay);
    txn_->setTrackingNumber(std::string("Z1"));
    txn_->setCheckNumber(std::string("1001"));
    txn_->setEmailStatus(2);
    txn_->setDeliveryType(std::string("Email"));
    auto field = std::make_shared<ZKPCustomField>();
    field->setType(2);
    txn_->setCustomFields(ZKPSalesTransaction::CustomFieldList{field});

    // Archived through its base object type and read back as a sales transaction, so the concrete
    // class has to survive the round trip along with the fields.
    const auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(txn_)));
    ASSERT_TRUE(data.has_value());
    const auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPSalesTransaction>(*data);
    ASSERT_TRUE(read.has_value());
    const auto& back = **read;
    // The restored transaction must not be in editing mode.
    EXPECT_FALSE(back.isEditing());
    EXPECT_EQ(back.customerId(), std::optional<std::string>("31"));
    // The customer object and the customer id are set separately above, so both have to come back.
    ASSERT_NE(back.customer(), nullptr);
    EXPECT_EQ(back.customer()->name(), std::optional<std::string>("Ann"));
    EXPECT_TRUE(back.isTaxable());
    EXPECT_EQ(back.taxRate(), dec("8.25"));
    EXPECT_FALSE(back.taxBeforeDiscount());
    EXPECT_EQ(back.shippingAmount(), dec("7.50"));
    EXPECT_EQ(back.depositAmount(), dec("20"));
    // The ship day is compared as the full point in time, noon UTC included, not just as a
    // calendar day.
    EXPECT_EQ(back.shipDate(), kShipDay);
    EXPECT_EQ(back.trackingNumber(), std::optional<std::string>("Z1"));
    EXPECT_EQ(back.checkNumber(), std::optional<std::string>("1001"));
    EXPECT_EQ(back.emailStatus(), 2);
    EXPECT_EQ(back.deliveryType(), std::optional<std::string>("Email"));
    ASSERT_EQ(back.getV3CustomFields().size(), 1u);
    // Unarchiving makes a new custom field object, so the fields are compared by their JSON form
    // instead of by pointer.
    EXPECT_EQ(back.getV3CustomFields()[0], base::Value(field->toJSON()));
}

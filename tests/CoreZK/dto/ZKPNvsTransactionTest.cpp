/*
 * Checks how invoice, estimate and sales receipt records are written to XML, read back, turned
 * into accounting models and copied. The writing tests fill records by property name from two
 * tables, then compare the child elements found in the output with the table order. The reading
 * tests hand literal XML to converted(), which parses it into a record and asks that record for
 * its model. The leap day test joins both directions, going from model to record to XML and back
 * under several time zones, which the fixture's harness switches.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/XMLText.h"
#include "dto/ZKPNvsEstimate.h"
#include "dto/ZKPNvsInvoice.h"
#include "dto/ZKPNvsSalesReceipt.h"
#include "dto/ZKPNvsTransaction.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TransactionModelHarness;

namespace {

// Takes text rather than a double, since a value such as 0.80 has no exact binary form.
base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// Builds the date from whole days since 1970-01-01 plus twelve hours, in seconds and without using
// the local zone. For 5 March 2014 that is 16134 * 86400 + 43200 = 1394020800.
base::Date noonUTC(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    const auto days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    return base::Date(static_cast<double>(days) * 86400.0 + 12 * 3600.0);
}

// The text joins a domain and a value with '!', so "QB!5" is written as idDomain="QB" with the
// text 5. Each call makes a new object, so two ids with the same text still differ when their
// pointers are compared.
std::shared_ptr<ZKPNvsId> nvsId(std::string_view text) { return std::make_shared<ZKPNvsId>(text); }

// The names of the direct children of the first element named `parent`, in document order.
std::vector<std::string> childNames(const std::string& xml, std::string_view parent) {
    // This scans characters and is no XML parser: it relies on well-formed text without comments,
    // CDATA or a '>' inside an attribute value. A parent that is missing and one that is empty
    // both give an empty list.
    std::vector<std::string> names;
    std::size_t at = xml.find("<" + std::string(parent));
    while (at != std::string::npos) {
        // The character after the name must end it, or a longer name would match. Looking for
        // "Line" in the full invoice first meets "<Line1>" inside BillAddr; the '1' rejects it and
        // the search moves on.
        const char next = xml[at + parent.size() + 1];
        if (next == '>' || next == ' ' || next == '/') break;
        at = xml.find("<" + std::string(parent), at + 1);
    }
    if (at == std::string::npos) return names;
    std::size_t open = xml.find('>', at);
    // A self-closing parent has no end tag, so scanning on would report its following siblings as
    // its children.
    if (xml[open - 1] == '/') return names;
    int depth = 0;
    for (std::size_t i = open + 1; i < xml.size(); ++i) {
        if (xml[i] != '<') continue;
        const bool closing = xml[i + 1] == '/';
        const std::size_t end = xml.find('>', i);
        const bool empty = xml[end - 1] == '/';
        if (closing) {
            // At depth 0 no child is open, so this end tag belongs to the parent itself.
            if (depth == 0) break;
            --depth;
        } else {
            const std::size_t nameEnd = xml.find_first_of(" />", i + 1);
            // Names are taken at depth 0 and deeper ones are passed over. While Header is scanned,
            // BillAddr is recorded and raises the depth to 1, so its Line1 is not.
            if (depth == 0) names.push_back(xml.substr(i + 1, nameEnd - i - 1));
            // A self-closing child must not raise the depth, because no end tag follows to lower
            // it again.
            if (!empty) ++depth;
        }
        i = end;
    }
    return names;
}

// Selects the sample value that valueOf() supplies, and so has to match the type the property
// accepts, not what its name suggests: toBePrinted and serviceDate are Text here, while isTaxable
// is a Flag.
enum class Kind { Text, Id, Day, Amount, Flag };

// One table row: the element name expected in the XML and the property name used to set it. The
// two often differ, as with "Qty" and "quantity".
struct Field {
    const char* element;
    const char* property;
    Kind kind;
};

// Gives one fixed sample per kind. The full invoice test looks for some of them literally, such as
// <CustomerId idDomain="QB">1</CustomerId> and the date 2024-05-04, so changing a sample means
// changing those checks too.
base::Value valueOf(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return base::Value("x");
        case Kind::Id:
            // The id is cast to the base object type first, so that the value is built from an
            // object pointer.
            return base::Value(std::static_pointer_cast<base::Object>(nvsId("QB!1")));
        case Kind::Day:
            return base::Value(noonUTC(2024, 5, 4));
        case Kind::Amount:
            return base::Value(dec("1.5"));
        case Kind::Flag:
            return base::Value(true);
    }
    return {};
}

// Sets every field of the table through its property name; the element names in table order.
std::vector<std::string> fill(base::Object& object, const std::vector<Field>& fields) {
    std::vector<std::string> names;
    for (const Field& f : fields) {
        // A property name the object refuses is reported by name and the loop goes on, so one run
        // shows each bad row.
        EXPECT_TRUE(object.setValueForKey(valueOf(f.kind), f.property)) << f.property;
        names.emplace_back(f.element);
    }
    return names;
}

// The row order is the order in which the elements are expected in the XML. The full invoice test
// inserts BillAddr and ShipAddr by position, after the 36 rows that end with DueDate, so a row
// added above that point must move the insertion index and the expected count of 46 as well.
const std::vector<Field> kHeaderFields = {
    {"DocNumber", "docNumber", Kind::Text},
    {"TxnDate", "txnDate", Kind::Day},
    {"Msg", "msg", Kind::Text},
    {"Note", "note", Kind::Text},
    {"Status", "status", Kind::Text},
    {"CustomerId", "customerId", Kind::Id},
    {"CustomerName", "customerName", Kind::Text},
    {"JobId", "jobId", Kind::Id},
    {"JobName", "jobName", Kind::Text},
    {"RemitToId", "remitToId", Kind::Id},
    {"RemitToName", "remitToName", Kind::Text},
    {"ClassId", "classId", Kind::Id},
    {"ClassName", "className", Kind::Text},
    {"SalesRepId", "salesRepId", Kind::Id},
    {"SalesRepName", "salesRepName", Kind::Text},
    {"SalesTaxCodeId", "salesTaxCodeId", Kind::Id},
    {"SalesTaxCodeName", "salesTaxCodeName", Kind::Text},
    {"PONumber", "PONumber", Kind::Text},
    {"FOB", "FOB", Kind::Text},
    {"ShipDate", "shipDate", Kind::Day},
    {"SubTotalAmt", "subTotal", Kind::Amount},
    {"TaxId", "taxId", Kind::Id},
    {"TaxName", "taxName", Kind::Text},
    {"TaxGroupId", "taxGroupId", Kind::Id},
    {"TaxGroupName", "taxGroupName", Kind::Text},
    {"TaxRate", "taxRate", Kind::Amount},
    {"TaxAmt", "taxAmount", Kind::Amount},
    {"TotalAmt", "totalAmount", Kind::Amount},
    {"ToBePrinted", "toBePrinted", Kind::Text},
    {"ToBeEmailed", "toBeEmailed", Kind::Text},
    {"Custom", "custom", Kind::Text},
    {"ARAccountId", "ARAccountId", Kind::Id},
    {"ARAccountName", "ARAccountName", Kind::Text},
    {"SalesTermId", "salesTermId", Kind::Id},
    {"SalesTermName", "salesTermName", Kind::Text},
    {"DueDate", "dueDate", Kind::Day},
    // "BillAddr", "ShipAddr" and "Detail" are objects, set below.
    {"ShipMethodId", "shipMethodId", Kind::Id},
    {"ShipMethodName", "shipMethodName", Kind::Text},
    {"Balance", "balance", Kind::Amount},
    {"DepositToAccountId", "depositToAccountId", Kind::Id},
    {"DepositToAccountName", "depositToAccountName", Kind::Text},
    {"PaymentMethodId", "paymentMethodId", Kind::Id},
    {"PaymentMethodName", "paymentMethodName", Kind::Text},
};

// Also in expected output order. CustomField is missing because it is an object; fullLine() sets
// it and inserts its name at index 3, between GroupMember and Amount, so new rows before Amount
// shift that index.
const std::vector<Field> kLineFields = {
    {"Id", "id", Kind::Id},
    {"Desc", "descriptionText", Kind::Text},
    {"GroupMember", "isGroupMember", Kind::Flag},
    {"Amount", "amount", Kind::Amount},
    {"ClassId", "classId", Kind::Id},
    {"ClassName", "className", Kind::Text},
    {"Taxable", "isTaxable", Kind::Flag},
    {"ItemId", "itemId", Kind::Id},
    {"ItemName", "itemName", Kind::Text},
    {"ItemType", "itemType", Kind::Text},
    {"UnitPrice", "unitPrice", Kind::Amount},
    {"RatePercent", "ratePercent", Kind::Amount},
    {"PriceLevelId", "priceLevelId", Kind::Id},
    {"PriceLevelName", "priceLevelName", Kind::Text},
    {"Qty", "quantity", Kind::Amount},
    {"UOMId", "UOMId", Kind::Id},
    {"UOMAbbrv", "UOMAbbrv", Kind::Text},
    {"OverrideItemAccountId", "overrideItemAccountId", Kind::Id},
    {"OverrideItemAccountName", "overrideItemAccountName", Kind::Text},
    {"DiscountId", "discountId", Kind::Id},
    {"DiscountName", "discountName", Kind::Text},
    {"DiscountAmount", "discountAmount", Kind::Amount},
    {"DiscountRatePercent", "discountRatePercent", Kind::Amount},
    {"SalesTaxCodeId", "salesTaxCodeId", Kind::Id},
    {"SalesTaxCodeName", "salesTaxCodeName", Kind::Text},
    {"Custom1", "custom1", Kind::Text},
    {"Custom2", "custom2", Kind::Text},
    {"ServiceDate", "serviceDate", Kind::Text},
    {"TxnId", "txnId", Kind::Id},
    {"TxnLineId", "txnLineId", Kind::Id},
};

// Returns a line with a value for each table row plus a custom field, and replaces the contents of
// names with the element names expected for it, in order.
std::shared_ptr<ZKPNvsTxnLineItem> fullLine(std::vector<std::string>& names) {
    auto line = std::make_shared<ZKPNvsTxnLineItem>();
    names = fill(*line, kLineFields);
    auto field = std::make_shared<ZKPNvsCustomField>();
    field->setDefinitionId(std::string("7"));
    line->setCustomField(field);
    names.insert(names.begin() + 3, "CustomField");
    return line;
}

// Sets a single part, so the address is expected to write Line1 and nothing else.
std::shared_ptr<ZKPNvsTxnAddress> address(const char* line1) {
    auto made = std::make_shared<ZKPNvsTxnAddress>();
    made->setLine1(std::string(line1));
    return made;
}

class NvsTransactionTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture, and with it a new harness, for each test.
    TransactionModelHarness harness_;
};

// Fills a record as far as the tables and setters here allow, then checks names and order level by
// level. Order matters because the comparisons are between vectors, so a correct set of elements
// in another sequence fails.
TEST_F(NvsTransactionTest, AFullInvoiceWritesItsElementsInTheTablesOrder) {
    auto invoice = std::make_shared<ZKPNvsInvoice>();
    invoice->setInternalId(nvsId("QB!12"));
    invoice->setSyncToken(std::string("3"));
    auto meta = std::make_shared<ZKPNvsMetaData>();
    meta->setCreateTime(noonUTC(2024, 1, 2));
    invoice->setMetaData(meta);
    // The external id has the same text as the internal one but is expected under its own element
    // name, ExternalKey.
    invoice->setExternalId(nvsId("QB!12"));
    auto reference = std::make_shared<ZKPNvsTxnTemplate>();
    reference->setTemplateId(nvsId("QB!5"));
    reference->setTemplateName(std::string("Modern"));
    // The template has no element of its own: it is expected as a CustomField with the schema type
    // TemplateRef and a DefinitionId of 0, which the test never sets.
    invoice->setTxnTemplate(reference);
    invoice->setDraft(std::string("false"));

    auto header = std::make_shared<ZKPNvsTxnHeader>();
    std::vector<std::string> headerNames = fill(*header, kHeaderFields);
    header->setBillAddr(address("1 Main St"));
    header->setShipAddr(address("2 Dock Rd"));
    auto detail = std::make_shared<ZKPNvsPaymentDetail>();
    auto check = std::make_shared<ZKPNvsCheckPayment>();
    check->setCheckNumber(std::string("1001"));
    check->setBankName(std::string("First"));
    detail->setCheckPayment(check);
    header->setPaymentDetail(detail);
    // After this the two addresses stand at indexes 36 and 37, between DueDate and ShipMethodId;
    // Detail then goes last.
    headerNames.insert(headerNames.begin() + 36, {"BillAddr", "ShipAddr"});
    headerNames.emplace_back("Detail");
    // The 43 table rows, the two addresses and Detail make 46. The check stops the test before a
    // changed table can give misleading order failures below.
    ASSERT_EQ(headerNames.size(), 46u);
    invoice->setHeader(header);

    std::vector<std::string> lineNames;
    auto first = fullLine(lineNames);
    // The 30 table rows and CustomField.
    ASSERT_EQ(lineNames.size(), 31u);
    auto second = std::make_shared<ZKPNvsTxnLineItem>();
    second->setDescriptionText(std::string("second"));
    // The full line must come first, because childNames() reads the first matching element; the
    // sparse one is checked by its complete text at the end.
    invoice->setLineItems({first, second});
    auto taxLine = std::make_shared<ZKPNvsTxnTaxLineItem>();
    taxLine->setTaxId(nvsId("QB!9"));
    taxLine->setAmount(dec("0.80"));
    invoice->setTaxLines({taxLine});

    const std::string xml = coreztest::squeezedXML(invoice);
    // Synchronized is expected although nothing set it. The template appears between it and Draft,
    // and each line item is a direct child of Invoice with no wrapping list element.
    EXPECT_EQ(childNames(xml, "Invoice"),
              (std::vector<std::string>{"Id", "SyncToken", "MetaData", "ExternalKey", "Synchronized",
                                        "CustomField", "Draft", "Header", "Line", "Line", "TaxLine"}))
        << xml;
    EXPECT_EQ(childNames(xml, "MetaData"), (std::vector<std::string>{"CreateTime"}));
    EXPECT_NE(xml.find("<CustomField xsi:type=\"TemplateRef\"><DefinitionId>0</DefinitionId><TemplateId "
                       "idDomain=\"QB\">5</TemplateId><TemplateName>Modern</TemplateName></CustomField>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(childNames(xml, "Header"), headerNames) << xml;
    EXPECT_EQ(childNames(xml, "Line"), lineNames) << xml;
    // GroupMember is expected here too without having been set, ahead of the two values that were.
    EXPECT_EQ(childNames(xml, "TaxLine"), (std::vector<std::string>{"GroupMember", "Amount", "TaxId"}));
    EXPECT_EQ(childNames(xml, "BillAddr"), (std::vector<std::string>{"Line1"}));
    EXPECT_EQ(childNames(xml, "Detail"), (std::vector<std::string>{"Check"}));
    EXPECT_EQ(childNames(xml, "Check"), (std::vector<std::string>{"CheckNum", "BankName"}));
    EXPECT_NE(xml.find("<CustomerId idDomain=\"QB\">1</CustomerId>"), std::string::npos);
    EXPECT_NE(xml.find("<TxnDate>2024-05-04T12:00:00.000Z</TxnDate>"), std::string::npos);
    EXPECT_NE(xml.find("<Synchronized>false</Synchronized>"), std::string::npos);
    // The second line has only its text, yet writes both flags.
    EXPECT_NE(
        xml.find("<Line><Desc>second</Desc><GroupMember>false</GroupMember><Taxable>false</Taxable></Line>"),
        std::string::npos)
        << xml;
}

// No header, no id and empty lists leave no trace in the XML, while the unset flag is written as
// false.
TEST_F(NvsTransactionTest, AnEmptyTransactionStillWritesSynchronized) {
    const std::string xml = getXMLString(std::make_shared<ZKPNvsEstimate>());
    EXPECT_EQ(xml, "<Estimate><Synchronized>false</Synchronized></Estimate>");
}

// An empty payment part removes the whole Detail element, not just its own. The document number is
// there so that Header is still written and the absence of Detail can be seen inside it.
TEST_F(NvsTransactionTest, PaymentPartsWithoutValuesWriteNothing) {
    const auto headerXML = [](std::shared_ptr<ZKPNvsPaymentDetail> detail) {
        auto receipt = std::make_shared<ZKPNvsSalesReceipt>();
        auto header = std::make_shared<ZKPNvsTxnHeader>();
        header->setDocNumber(std::string("7"));
        // The lambda owns its copy of the pointer and moves it into the header; the caller's
        // pointer stays valid.
        header->setPaymentDetail(std::move(detail));
        receipt->setHeader(header);
        return getXMLString(receipt);
    };
    auto card = std::make_shared<ZKPNvsPaymentDetail>();
    card->setCreditCardPayment(std::make_shared<ZKPNvsCreditCardPayment>());
    EXPECT_EQ(childNames(headerXML(card), "Header"), (std::vector<std::string>{"DocNumber"}));
    auto cash = std::make_shared<ZKPNvsPaymentDetail>();
    cash->setCashPayment(std::make_shared<ZKPNvsCashPayment>());
    EXPECT_EQ(childNames(headerXML(cash), "Header"), (std::vector<std::string>{"DocNumber"}));
    auto check = std::make_shared<ZKPNvsPaymentDetail>();
    check->setCheckPayment(std::make_shared<ZKPNvsCheckPayment>());
    // A single space counts as a value when writing and is kept as it stands, although the
    // conversion to a model treats the same text as no check number.
    check->checkPayment()->setCheckNumber(std::string(" "));
    EXPECT_NE(headerXML(check).find("<Detail><Check><CheckNum> </CheckNum></Check></Detail>"),
              std::string::npos);
}

// The header's date setters move a time to noon of its UTC day. Noon leaves almost twelve hours on
// either side, so a shift to most local zones does not change the calendar day.
TEST_F(NvsTransactionTest, HeaderDaysAreHeldAtNoonOfTheirUTCDay) {
    ZKPNvsTxnHeader header;
    // 23:30 on 3 May at UTC−05:00 is 04:30 UTC on 4 May.
    const base::Date late = noonUTC(2024, 5, 4).addingTimeInterval(-7.5 * 3600);
    header.setTxnDate(late);
    header.setDueDate(late);
    header.setShipDate(late);
    EXPECT_EQ(header.txnDate(), noonUTC(2024, 5, 4));
    EXPECT_EQ(header.dueDate(), noonUTC(2024, 5, 4));
    EXPECT_EQ(header.shipDate(), noonUTC(2024, 5, 4));
    const auto held = header.txnDate();
    // Setting a date that is already at noon must leave it as it is, so repeated copies between
    // objects cannot drift.
    header.setTxnDate(held);
    EXPECT_EQ(header.txnDate(), held);
    // An empty optional clears the date and is not turned into some default day.
    header.setTxnDate(std::nullopt);
    EXPECT_FALSE(header.txnDate());
}

// Runs the full path, model to record to XML to record to model, in each zone the harness lists.
// 29 February makes a slip of one day visible as a change of month.
TEST_F(NvsTransactionTest, ALeapDayWritesNoonUTCAndReadsBackTheSameDayInEveryZone) {
    for (std::string_view zone : TransactionModelHarness::dayModelZones()) {
        // The zone is set before the model is made, so that the writing, parsing and converting
        // below happen under it.
        harness_.useZone(zone);
        ZKPInvoice model;
        model.setTxnDate(noonUTC(2024, 2, 29));
        auto record = std::make_shared<ZKPNvsInvoice>();
        model.toNvsV2Dto(*record);
        const std::string xml = getXMLString(record);
        // The expected text is the same for each zone, so a local offset leaking into the output
        // would fail here, before the reading half could cancel it out.
        EXPECT_NE(xml.find("<TxnDate>2024-02-29T12:00:00.000Z</TxnDate>"), std::string::npos) << zone << xml;
        auto read = std::dynamic_pointer_cast<ZKPNvsInvoice>(parseXMLData(ZKPNvsInvoice::runtimeClass, xml));
        ASSERT_TRUE(read) << zone;
        const auto converted = read->zkpTransaction();
        ASSERT_TRUE(converted) << zone;
        EXPECT_EQ(converted->txnDate(), noonUTC(2024, 2, 29)) << zone;
    }
}

// ---- Reading and converting

std::shared_ptr<ZKPSalesTransaction> converted(const base::Class& cls, const std::string& xml) {
    // The class passed in decides what is parsed; the cast then checks that the result is one of
    // the transaction records.
    auto record = std::dynamic_pointer_cast<ZKPNvsTransaction>(parseXMLData(cls, xml));
    // An ASSERT macro needs a function returning void, so a failed parse is recorded here and null
    // is returned. Callers that go on to use the result assert it themselves.
    EXPECT_TRUE(record) << xml;
    return record ? record->zkpTransaction() : nullptr;
}

// Each concrete record names its model class, and the base record names none, so its conversion
// gives null. The classes are compared by address, as each has one runtimeClass object.
TEST_F(NvsTransactionTest, TheBaseRecordConvertsToNothing) {
    ZKPNvsTransaction base;
    EXPECT_EQ(base.zkpTransactionKlass(), nullptr);
    EXPECT_EQ(base.zkpTransaction(), nullptr);
    EXPECT_EQ(ZKPNvsInvoice().zkpTransactionKlass(), &ZKPInvoice::runtimeClass);
    EXPECT_EQ(ZKPNvsEstimate().zkpTransactionKlass(), &ZKPEstimate::runtimeClass);
    EXPECT_EQ(ZKPNvsSalesReceipt().zkpTransactionKlass(), &ZKPSalesReceipt::runtimeClass);
}

// With both elements present the external key wins: Id QB 12 with ExternalKey NG 40 gives "NG!40".
// With Id alone the result is "QB!12", the domain and text joined again by '!'.
TEST_F(NvsTransactionTest, TheIdComesFromExternalKeyWhenPresent) {
    const struct {
        const char* xml;
        const char* id;
    } cases[] = {
        {"<Invoice><Id idDomain=\"QB\">12</Id></Invoice>", "QB!12"},
        {"<Invoice><Id idDomain=\"QB\">12</Id><ExternalKey idDomain=\"NG\">40</ExternalKey></Invoice>",
         "NG!40"},
    };
    for (const auto& c : cases) {
        const auto txn = converted(ZKPNvsInvoice::runtimeClass, c.xml);
        ASSERT_TRUE(txn);
        EXPECT_EQ(txn->internalId(), std::string(c.id)) << c.xml;
    }
}

// Either an id or a name is enough to create a customer. With the name alone the id stays unset,
// and a header with neither gives no customer at all.
TEST_F(NvsTransactionTest, ACustomerNameAloneGivesACustomerWithoutId) {
    const auto txn = converted(ZKPNvsInvoice::runtimeClass,
                               "<Invoice><Header><CustomerName>Ann</CustomerName></Header></Invoice>");
    ASSERT_TRUE(txn && txn->customer());
    EXPECT_EQ(txn->customer()->name(), std::string("Ann"));
    EXPECT_FALSE(txn->customer()->internalId());
    EXPECT_FALSE(converted(ZKPNvsInvoice::runtimeClass, "<Invoice><Header/></Invoice>")->customer());
}

// Exactly one space means "no value" when a record is converted, for the note and the check number
// alike. Two spaces are ordinary text and survive, so the rule is not a general trim.
TEST_F(NvsTransactionTest, SingleSpacesStandForNoNoteAndNoCheckNumber) {
    const struct {
        const char* text;
        std::optional<std::string> kept;
    } cases[] = {{" ", std::nullopt}, {"  ", "  "}, {"1001", "1001"}};
    for (const auto& c : cases) {
        const std::string xml = std::string("<SalesReceipt><Header><Note>") + c.text +
                                "</Note><Detail><Check><CheckNum>" + c.text +
                                "</CheckNum></Check></Detail></Header></SalesReceipt>";
        const auto txn = converted(ZKPNvsSalesReceipt::runtimeClass, xml);
        ASSERT_TRUE(txn) << c.text;
        EXPECT_EQ(txn->note(), c.kept) << "[" << c.text << "]";
        EXPECT_EQ(txn->checkNumber(), c.kept) << "[" << c.text << "]";
    }
}

// The three lines are a sold item, a discount with both rate and amount, and a discount with an
// amount alone. In the second the rate of 10 is used and the amount of 5 is dropped; in the third
// the 5 becomes the user rate.
TEST_F(NvsTransactionTest, ADiscountLineTakesTheRateOverTheAmount) {
    const auto txn =
        converted(ZKPNvsInvoice::runtimeClass,
                  "<Invoice><Line><Id idDomain=\"QB\">1</Id><Desc>first</Desc><ItemId "
                  "idDomain=\"QB\">4</ItemId><Qty>2</Qty>"
                  "<UnitPrice>3.5</UnitPrice></Line><Line><Id idDomain=\"QB\">2</Id><DiscountId "
                  "idDomain=\"QB\">8</DiscountId>"
                  "<DiscountAmount>5</DiscountAmount><DiscountRatePercent>10</DiscountRatePercent></"
                  "Line><Line><DiscountId "
                  "idDomain=\"QB\">8</DiscountId><DiscountAmount>5</DiscountAmount></Line></Invoice>");
    ASSERT_TRUE(txn);
    // Must stop the test on failure, since the lines are indexed up to 2 below.
    ASSERT_EQ(txn->lineItems().size(), 3u);
    // Without a rate the amount is the user rate.
    EXPECT_NE(txn->lineItems()[2]->userRate(), std::nullopt);
    EXPECT_EQ(txn->lineItems()[2]->amount(), dec("0"));
    const auto& sold = *txn->lineItems()[0];
    EXPECT_EQ(sold.internalId(), std::string("QB!1"));
    EXPECT_EQ(sold.descriptionText(), std::string("first"));
    ASSERT_TRUE(sold.item());
    EXPECT_EQ(sold.item()->internalId(), std::string("QB!4"));
    // The XML gives no Amount for this line, and the conversion does not work out 2 * 3.5 = 7 in
    // its place.
    EXPECT_EQ(sold.amount(), dec("0"));
    EXPECT_EQ(sold.quantity(), dec("2"));
    EXPECT_EQ(sold.rawUnitPrice(), dec("3.5"));
    const auto& discount = *txn->lineItems()[1];
    ASSERT_TRUE(discount.discount());
    EXPECT_EQ(discount.discount()->internalId(), std::string("QB!8"));
    // The model keeps a discount's rate negative, on the discount.
    EXPECT_EQ(discount.ratePercent(), dec("-10"));
    // With the rate chosen, the amount of 5 must not turn up as a price on the discount or on the
    // line.
    EXPECT_FALSE(discount.discount()->unitPrice());
    EXPECT_FALSE(discount.rawUnitPrice());
    EXPECT_FALSE(discount.rawGrossRate());
}

// Covers the fields whose names change on the way: DocNumber becomes the estimate number, Status
// "Active" the active flag, CountrySubDivisionCode the state and PostalCode the zip. The root
// declares the xsi prefix because the template is recognised through xsi:type.
TEST_F(NvsTransactionTest, TheHeaderFillsTheModel) {
    const auto txn = converted(
        ZKPNvsEstimate::runtimeClass,
        "<Estimate "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SyncToken>4</"
        "SyncToken><MetaData><CreateTime>2024-01-02T10:00:00.000Z</CreateTime></MetaData>"
        "<CustomField xsi:type=\"TemplateRef\"><DefinitionId>0</DefinitionId><TemplateId idDomain=\"QB\">5"
        "</TemplateId></CustomField><Header><DocNumber>1002</DocNumber><TxnDate>2024-03-01T12:00:00.000Z</"
        "TxnDate>"
        "<Msg>Thanks</Msg><Status>Active</Status><CustomerId idDomain=\"QB\">3</CustomerId><SubTotalAmt>10"
        "</SubTotalAmt><TaxId "
        "idDomain=\"QB\">9</TaxId><TaxRate>8</TaxRate><TaxAmt>0.80</TaxAmt><TotalAmt>10.80"
        "</TotalAmt><SalesTermId idDomain=\"QB\">2</SalesTermId><BillAddr><Line1>1 Main St</Line1>"
        "<CountrySubDivisionCode>CA</CountrySubDivisionCode><PostalCode>94043</PostalCode></"
        "BillAddr><Balance>10.80"
        "</Balance></Header></Estimate>");
    // The static type returned is the shared base, so the cast also proves that an Estimate
    // element produced an estimate model.
    auto* estimate = dynamic_cast<ZKPEstimate*>(txn.get());
    ASSERT_TRUE(estimate);
    EXPECT_EQ(estimate->estimateNumber(), std::string("1002"));
    EXPECT_TRUE(estimate->isActive());
    EXPECT_EQ(estimate->syncToken(), std::string("4"));
    ASSERT_TRUE(estimate->getTemplate());
    EXPECT_EQ(estimate->getTemplate()->internalId(), std::string("QB!5"));
    EXPECT_EQ(estimate->txnDate(), noonUTC(2024, 3, 1));
    EXPECT_EQ(estimate->msg(), std::string("Thanks"));
    ASSERT_TRUE(estimate->customer());
    EXPECT_EQ(estimate->customer()->internalId(), std::string("QB!3"));
    EXPECT_EQ(estimate->totalAmount(), dec("10.80"));
    ASSERT_TRUE(estimate->salesTax());
    EXPECT_EQ(estimate->salesTax()->internalId(), std::string("QB!9"));
    EXPECT_EQ(estimate->taxRate(), dec("8"));
    ASSERT_TRUE(estimate->terms());
    EXPECT_EQ(estimate->terms()->internalId(), std::string("QB!2"));
    ASSERT_TRUE(estimate->customBillingAddress());
    EXPECT_EQ(estimate->customBillingAddress()->state(), std::string("CA"));
    EXPECT_EQ(estimate->customBillingAddress()->zip(), std::string("94043"));
    // An address in the header is held as the transaction's own, not marked as the customer's.
    EXPECT_FALSE(estimate->isCustomerBillingAddress());
    EXPECT_EQ(estimate->balance(), dec("10.80"));
}

// The payment method's name in the XML ends up as the model's payment type, and the document
// number as the receipt number.
TEST_F(NvsTransactionTest, AReceiptTakesItsPaymentMethod) {
    const auto txn =
        converted(ZKPNvsSalesReceipt::runtimeClass,
                  "<SalesReceipt><Header><DocNumber>77</DocNumber><PaymentMethodId idDomain=\"QB\">6"
                  "</PaymentMethodId><PaymentMethodName>Check</PaymentMethodName></Header></SalesReceipt>");
    auto* receipt = dynamic_cast<ZKPSalesReceipt*>(txn.get());
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->salesReceiptNumber(), std::string("77"));
    ASSERT_TRUE(receipt->paymentMethod());
    EXPECT_EQ(receipt->paymentMethod()->internalId(), std::string("QB!6"));
    EXPECT_EQ(receipt->paymentMethod()->paymentType(), std::string("Check"));
}

// The schema type is kept on the field as plain text and written back as xsi:type. Losing it would
// turn a typed custom field into an untyped one after one read and write.
TEST_F(NvsTransactionTest, ALinesCustomFieldKeepsItsSchemaTypeThroughARead) {
    const std::string xml =
        "<Invoice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Line><CustomField "
        "xsi:type=\"StringTypeCustomField\"><DefinitionId>3</DefinitionId></CustomField></Line></Invoice>";
    auto read = std::dynamic_pointer_cast<ZKPNvsInvoice>(parseXMLData(ZKPNvsInvoice::runtimeClass, xml));
    ASSERT_TRUE(read && read->lineItems().size() == 1u && read->lineItems()[0]->customField());
    const auto& field = *read->lineItems()[0]->customField();
    EXPECT_EQ(field.xmlNs1(), std::string("StringTypeCustomField"));
    EXPECT_EQ(field.definitionId(), std::string("3"));
    EXPECT_NE(
        coreztest::squeezedXML(read).find(
            "<CustomField xsi:type=\"StringTypeCustomField\"><DefinitionId>3</DefinitionId></CustomField>"),
        std::string::npos);
}

// ---- Copies

TEST_F(NvsTransactionTest, ACopyHasNewListsOfTheSameLines) {
    auto invoice = std::make_shared<ZKPNvsInvoice>();
    invoice->setInternalId(nvsId("QB!12"));
    auto header = std::make_shared<ZKPNvsTxnHeader>();
    header->setCustomerId(nvsId("QB!3"));
    header->setBillAddr(address("1 Main St"));
    auto detail = std::make_shared<ZKPNvsPaymentDetail>();
    detail->setCashPayment(std::make_shared<ZKPNvsCashPayment>());
    header->setPaymentDetail(detail);
    header->setTxnDate(noonUTC(2024, 2, 29));
    invoice->setHeader(header);
    auto line = std::make_shared<ZKPNvsTxnLineItem>();
    line->setItemId(nvsId("QB!4"));
    invoice->setLineItems({line});
    invoice->setSynchronized(true);

    const auto copy = invoice->copy();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZKPNvsInvoice>(copy));
    // Comparing shared pointers compares addresses, so this asks for a separate object; the next
    // check compares the text it holds.
    EXPECT_NE(copy->internalId(), invoice->internalId());
    EXPECT_EQ(copy->internalId()->zkpId(), "QB!12");
    EXPECT_NE(copy->header(), header);
    EXPECT_NE(copy->header()->customerId(), header->customerId());
    EXPECT_EQ(copy->header()->customerId()->zkpId(), "QB!3");
    EXPECT_NE(copy->header()->billAddr(), header->billAddr());
    EXPECT_NE(copy->header()->paymentDetail()->cashPayment(), detail->cashPayment());
    EXPECT_EQ(copy->header()->txnDate(), noonUTC(2024, 2, 29));
    // Compares the addresses of the two lists, so adding a line to one does not add it to the
    // other.
    EXPECT_NE(&copy->lineItems(), &invoice->lineItems());
    ASSERT_EQ(copy->lineItems().size(), 1u);
    EXPECT_EQ(copy->lineItems()[0], line);
    EXPECT_TRUE(copy->synchronized());
    // A line's copy has its own ids.
    const auto lineCopy = line->copy();
    EXPECT_NE(lineCopy->itemId(), line->itemId());
    EXPECT_EQ(lineCopy->itemId()->zkpId(), "QB!4");
}

}  // namespace

/*
 * Tests a payment that is divided over several transactions, both as an object and as XML. The
 * splits live in a set, so duplicates collapse and no order may be assumed when they are read back
 * as an array. The XML test parses a payment element into objects and then writes those objects
 * out again, checking that nothing is lost or doubled on the way. The harness in the fixture is
 * set up before each test body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/XMLText.h"
#include "model/accounting/ZKPInvoicePayment.h"
#include "model/accounting/ZKPPayment.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TransactionModelHarness;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

class PaymentTest : public ::testing::Test {
protected:
    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(PaymentTest, TheSplitsAreASet) {
    ZKPPayment payment;
    auto split = std::make_shared<ZKPPaymentSplit>();
    payment.setTxnPaymentsArray({split});
    // The same pointer comes in three times over the two calls and is kept once.
    payment.setTxnPaymentsArray({split, split});
    EXPECT_EQ(payment.txnPayments().size(), 1u);
    auto other = std::make_shared<ZKPInvoicePayment>();
    // Assigning adds to the set and does not replace it: the list passed here has one entry, yet
    // two splits are held afterwards. The new one is an invoice payment, which is accepted as a
    // split.
    payment.setTxnPaymentsArray({other});
    EXPECT_EQ(payment.txnPaymentsArray().size(), 2u);
}

TEST_F(PaymentTest, APaymentElementReadsWithItsSplits) {
    const auto read =
        parseXMLData(ZKPPayment::runtimeClass,
                     std::string_view(R"(<payment currency="USD" totalAmount="12.50">)"
                                      R"(<customer><name>Amy</name></customer><txnPayments>)"
                                      R"(<txn amount="5" txnId="i1"/><txn amount="7.50" txnId="i2"/>)"
                                      R"(</txnPayments></payment>)"));
    const auto payment = std::dynamic_pointer_cast<ZKPPayment>(read);
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->currency(), "USD");
    EXPECT_EQ(payment->totalAmount(), dec("12.50"));
    ASSERT_TRUE(payment->customer());
    EXPECT_EQ(payment->customer()->name(), "Amy");
    auto splits = payment->txnPaymentsArray();
    ASSERT_EQ(splits.size(), 2u);
    // The array comes from a set, so it is put in order by transaction id before the checks by
    // index. A missing id sorts as an empty string.
    std::ranges::sort(splits, {}, [](const auto& s) { return s->txnId().value_or(""); });
    EXPECT_EQ(splits[0]->txnId(), "i1");
    EXPECT_EQ(*splits[0]->amount(), dec("5"));
    EXPECT_EQ(splits[1]->txnId(), "i2");
    EXPECT_EQ(*splits[1]->amount(), dec("7.50"));

    const std::string xml = coreztest::squeezedXML(payment);
    EXPECT_EQ(coreztest::occurrences(xml, "currency=\"USD\""), 1u) << xml;
    // The space after the tag name matters: without it the enclosing <txnPayments> tag would match
    // as well and the count would be 3.
    EXPECT_EQ(coreztest::occurrences(xml, "<txn "), 2u) << xml;
    EXPECT_NE(xml.find("<txnPayments>"), std::string::npos) << xml;
}

TEST_F(PaymentTest, ElementNames) {
    EXPECT_EQ(getXMLElementName(ZKPPayment::runtimeClass), "payment");
    EXPECT_EQ(getXMLElementName(ZKPPaymentSplit::runtimeClass), "txn");
    EXPECT_EQ(getXMLElementName(ZKPInvoicePayment::runtimeClass), "invoicePayment");
    // An invoice payment writes its own element name in place of "txn", while the transaction id
    // stays an attribute.
    auto invoicePayment = std::make_shared<ZKPInvoicePayment>();
    invoicePayment->setTxnId(std::string("i9"));
    invoicePayment->setAmount(dec("3"));
    const std::string xml = coreztest::squeezedXML(invoicePayment);
    EXPECT_NE(xml.find("<invoicePayment"), std::string::npos) << xml;
    EXPECT_NE(xml.find("txnId=\"i9\""), std::string::npos) << xml;
}

TEST_F(PaymentTest, TheDebugTextNamesCustomerTotalAndCurrency) {
    ZKPPayment payment;
    payment.setTotalAmount(dec("4"));
    payment.setCurrency(std::string("EUR"));
    // Only the beginning is compared, because more text may follow the last colon.
    EXPECT_TRUE(payment.debugDescription().starts_with(
        "#ZKPPayment: [customer=(null); totalAmount=4; currency=EUR]:"))
        << payment.debugDescription();
}

/*
 * Checks how the provider completes a transaction from its rows: line items with their item,
 * discount and tax code, payment lines, and the customer. The fixture inserts one customer,
 * invoice I1 and one row each of item, tax code and discount, and a test then adds lines that
 * point at those rows or at ids with no row. Reads ending in Error answer a value and an error
 * side by side, and the tests look at both, because a read with one unresolved reference can still
 * answer its value together with error 500000. Control also branches on a type name or on an
 * object's class, which the dispatch test covers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/V2SalesTablesSupport.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPDiscount.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPReceivePaymentInfo.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace {

using namespace v2sales;

// Compares decimals by their printed form and keeps an absent one as nullopt, so a cleared amount
// can't pass for "0".
std::optional<std::string> text(const std::optional<base::Decimal>& value) {
    return value ? std::optional<std::string>(value->toString()) : std::nullopt;
}

class TransactionDetailsTest : public V2SalesTest {
protected:
    void SetUp() override {
        V2SalesTest::SetUp();
        customer("C1", "Acme");
        invoice("I1", "C1");
        insert("item_table", {{"internalId", t("IT1")},
                              {"externalId", t("IT1")},
                              {"name", t("Widget")},
                              {"type", t("Service")},
                              {"taxable", n(1)}});
        insert("salestaxcode_table",
               {{"internalId", t("TAX")}, {"externalId", t("TAX")}, {"name", t("Tax")}, {"isTaxable", n(1)}});
        // Both values are 99 so that they stand out: a discount that reads -10 and -5 must have
        // taken its numbers from the line, not from this row.
        insert("discountitem_table", {{"internalId", t("D1")},
                                      {"externalId", t("D1")},
                                      {"name", t("Ten off")},
                                      {"discountPercent", d("99")},
                                      {"discountAmount", d("99")}});
    }
    // Each line belongs to I1, so one read by that id brings back all the lines a test has added.
    void line(const char* id, const Row& more) {
        insert("invoice_lineitem_table", merged({{"internalId", t(id)}, {"invoiceId", t("I1")}}, more));
    }
    // Null can mean an index past the end or a line of another class, so the caller asserts the
    // number of lines first to tell the two apart.
    std::shared_ptr<ZKPTransactionLineItem> lineAt(const ZKPTransaction& transaction, std::size_t index) {
        return index < transaction.lineItems().size()
                   ? std::dynamic_pointer_cast<ZKPTransactionLineItem>(transaction.lineItems()[index])
                   : nullptr;
    }
};

// L1 points at the item that SetUp inserted and L2 at an id with no row. The one unresolved item
// must not cost the invoice its value or its other line.
TEST_F(TransactionDetailsTest, ALineWhoseItemIsNotCachedKeepsNoItemAndGives500000) {
    line("L1", {{"itemId", t("IT1")},
                {"quantity", d("2")},
                {"unitPrice", d("3")},
                {"amount", d("6")},
                {"salesTaxCodeId", t("TAX")}});
    // The tax code is the same known one as on L1, which leaves the item id as the only cause of
    // the error.
    line("L2", {{"itemId", t("Missing")},
                {"quantity", d("1")},
                {"unitPrice", d("4")},
                {"amount", d("4")},
                {"salesTaxCodeId", t("TAX")}});
    const auto read = provider()->getInvoiceDetailError(std::string("I1"));
    ASSERT_TRUE(read.value);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->code(), 500000);
    ASSERT_EQ(read.value->lineItems().size(), 2u);  // in stored order
    const auto known = lineAt(*read.value, 0);
    ASSERT_TRUE(known->item());
    EXPECT_EQ(known->item()->name(), "Widget");
    EXPECT_EQ(text(known->rawUnitPrice()), "3");
    EXPECT_EQ(known->salesTaxCode()->name(), "Tax");
    const auto missing = lineAt(*read.value, 1);
    EXPECT_EQ(missing->internalId(), "L2");
    EXPECT_FALSE(missing->item());
    // The row of L2 does hold a unit price of 4, but without an item the line reports no price.
    EXPECT_FALSE(missing->rawUnitPrice());
}

// Three lines without an item are read beside a shipping line. A plain comment loses its stored
// quantity 1 and amount 5, a group member with amount 6 keeps 2 and 6, and a group member without
// an amount loses its quantity 2 as well.
TEST_F(TransactionDetailsTest, CommentLinesAreClearedUnlessAGroupMemberCarriesAnAmount) {
    line("Comment", {{"descriptionText", t("Thanks")}, {"quantity", d("1")}, {"amount", d("5")}});
    line("MemberWithAmount",
         {{"isGroupMember", n(1)}, {"quantity", d("2")}, {"unitPrice", d("3")}, {"amount", d("6")}});
    line("MemberWithoutAmount", {{"isGroupMember", n(1)}, {"quantity", d("2")}});
    line("Shipping", {{"itemId", t("ZKW!SHIPPING_LINE_ID")}, {"amount", d("8")}});
    const auto lines =
        provider()->getSalesTransactionLineItems(std::string("I1"), "invoice_lineitem_table", "invoiceId");
    // No item row exists for the shipping id, yet it doesn't count as an unresolved item.
    EXPECT_FALSE(lines.error);
    ASSERT_TRUE(lines.value);
    ASSERT_EQ(ids(*lines.value),
              (std::vector<std::string>{"Comment", "MemberWithAmount", "MemberWithoutAmount", "Shipping"}));
    // One entry for each of the first three lines in stored order; the shipping line has an item
    // and is checked apart.
    const struct {
        std::optional<std::string> quantity, amount;
    } expected[] = {{std::nullopt, std::nullopt}, {"2", "6"}, {std::nullopt, std::nullopt}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& l = (*lines.value)[i];
        // The qualified name calls the base class's own quantity(), whatever a derived class
        // declares under that name.
        EXPECT_EQ(text(l->ZKPTransactionLineItemBase::quantity()), expected[i].quantity);
        EXPECT_EQ(text(l->rawAmount()), expected[i].amount);
    }
    EXPECT_FALSE((*lines.value)[1]->rawUnitPrice());  // a price is read with an item only
    EXPECT_EQ((*lines.value)[0]->descriptionText(), "Thanks");
    const auto& shipping = (*lines.value)[3];
    ASSERT_TRUE(shipping->item());
    EXPECT_EQ(shipping->item()->externalId(), "ZKW!SHIPPING_LINE_ID");
    EXPECT_FALSE(shipping->item()->name());
    // The shipping row was inserted without a unit price, so the 8 comes from its amount.
    EXPECT_EQ(text(shipping->rawUnitPrice()), "8");
    // Only the line tables with their owner columns are read.
    EXPECT_FALSE(
        provider()->getSalesTransactionLineItems(std::string("I1"), "invoice_table", "internalId").value);
}

// L1 has a discount that exists, and its price and percent replace the 99s of the discount row. L2
// names a discount and a tax code that have no rows, so both stay empty.
TEST_F(TransactionDetailsTest, ADiscountObjectCarriesTheLinesPriceAndPercent) {
    line("L1",
         {{"discountId", t("D1")}, {"unitPrice", d("-10")}, {"ratePercent", d("-5")}, {"amount", d("-10")}});
    line("L2", {{"discountId", t("GoneDiscount")}, {"salesTaxCodeId", t("GoneCode")}});
    const auto lines =
        provider()->getSalesTransactionLineItems(std::string("I1"), "invoice_lineitem_table", "invoiceId");
    ASSERT_TRUE(lines.value);
    const auto discount = std::dynamic_pointer_cast<ZKPDiscount>((*lines.value)[0]->discount());
    ASSERT_TRUE(discount);
    EXPECT_EQ(discount->name(), "Ten off");
    EXPECT_EQ(text(discount->unitPrice()), "-10");
    EXPECT_EQ(text(discount->ratePercent()), "-5");
    EXPECT_FALSE((*lines.value)[0]->item());
    EXPECT_FALSE((*lines.value)[1]->discount());
    EXPECT_FALSE((*lines.value)[1]->rawSalesTaxCode());
    // L1 resolves fully, so the error comes from L2. The lines are answered all the same.
    ASSERT_TRUE(lines.error);
    EXPECT_EQ(lines.error->code(), 500000);
}

// The payment lines are inserted as Due10, Nowhere, Due3 and must come back by due day: day 3, day
// 10, then the line whose invoice doesn't exist.
TEST_F(TransactionDetailsTest, PaymentLinesComeByTheirInvoicesDueDay) {
    invoice("Due10", "C1", {{"dueDate", day(10)}});
    invoice("Due3", "C1", {{"dueDate", day(3)}});
    insert("receive_payment_table",
           {{"internalId", t("P1")}, {"customerId", t("C1")}, {"totalAmount", d("9")}});
    for (const char* paid : {"Due10", "Nowhere", "Due3"})
        insert("receive_payment_lineitem_table",
               {{"txnId", t(paid)}, {"paymentId", t("P1")}, {"amount", d("3")}});
    const auto lines = provider()->getPaymentLineItems(std::string("P1"));
    ASSERT_TRUE(lines.value);
    std::vector<std::string> order;
    // A line without a transaction id would show up as an empty entry and fail the comparison
    // instead of being passed over.
    for (const auto& info : *lines.value) order.push_back(info->txnId().value_or(""));
    EXPECT_EQ(order, (std::vector<std::string>{"Due3", "Due10", "Nowhere"}));
    EXPECT_FALSE(lines.value->back()->transaction());
    EXPECT_EQ(lines.value->front()->paymentId(), "P1");
    EXPECT_EQ(text(lines.value->front()->amount()), "3");
    ASSERT_TRUE(lines.error);  // the invoice not found
    EXPECT_EQ(lines.error->code(), 500000);
}

// The same detail read is reached by a type name with an id, or by an object whose class picks the
// read. The cases after that show how an unsupported class, an unknown id and an unknown type name
// each end differently.
TEST_F(TransactionDetailsTest, TheDetailReadsDispatchByTypeAndByExactClass) {
    insert("receive_payment_table",
           {{"internalId", t("P1")}, {"customerId", t("C1")}, {"totalAmount", d("9")}});
    // The estimate is inactive on purpose: a detail read by id finds it regardless.
    insert("estimate_table", {{"internalId", t("E1")}, {"customerId", t("C1")}, {"active", n(0)}});
    const auto payment = provider()->getTransactionDetailError(std::string("P1"), "payment");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPReceivePayment>(payment.value));
    EXPECT_FALSE(payment.error);
    const auto estimate = provider()->getTransactionDetailError(std::string("E1"), "estimate");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPEstimate>(estimate.value));
    const auto byObject = provider()->getTransactionDetailError(*estimate.value);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPEstimate>(byObject.value));
    EXPECT_NE(byObject.value, estimate.value);  // newly read

    // The bill borrows the id of an existing invoice. An empty answer therefore shows that the
    // class picks the read and that the id isn't tried against the invoices.
    ZKPBill bill;
    bill.setInternalId(std::string("I1"));
    const auto none = provider()->getTransactionDetailError(bill);
    EXPECT_FALSE(none.value);
    EXPECT_FALSE(none.error);
    // Two levels are checked: the outer optional is filled, and the object inside it is null.
    const auto protocol = provider()->getTransactionDetail(bill);
    ASSERT_TRUE(protocol.has_value());
    EXPECT_FALSE(*protocol);

    // A supported type with an unknown id is an error, unlike the bill above, which gives neither
    // value nor error.
    const auto missing = provider()->getTransactionDetailError(std::string("nowhere"), "invoice");
    EXPECT_FALSE(missing.value);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code(), 500000);
    // The message is compared too, which EXPECT_THROW alone would not do, hence the explicit try
    // and catch.
    try {
        (void)provider()->getSalesTransactionDetailError(std::string("I1"),
                                                         "bill");  // the throw is the result
        ADD_FAILURE() << "no throw";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "Unknown entity type passed to getSalesTransactionDetail.");
    }
}

// A missing customer is acceptable for a sales receipt but stops the completion of an invoice.
TEST_F(TransactionDetailsTest, AReceiptWithoutCustomerCompletesAndAnInvoiceWithoutOneDoesNot) {
    insert("sales_receipt_table", {{"internalId", t("R1")}, {"totalAmount", d("4")}});
    const auto receipt = provider()->getSalesReceiptSummaryError(std::string("R1"));
    ASSERT_TRUE(receipt.value);
    const auto completed = provider()->readSalesTransactionDetails(*receipt.value);
    EXPECT_TRUE(completed.value);
    EXPECT_FALSE(completed.error);

    // The summary has to be read while the customer row still exists; only the completion that
    // follows should find it gone.
    const auto invoiceRead = provider()->getInvoiceSummaryError(std::string("I1"));
    ASSERT_TRUE(invoiceRead.value);
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM customer_table WHERE internalId='C1'"));
    // With the caches left filled, the deleted customer could still be answered from memory and
    // the failure would not be reached.
    provider()->clearMemoryCaches();
    const auto incomplete = provider()->readSalesTransactionDetails(*invoiceRead.value);
    EXPECT_FALSE(incomplete.value);
    ASSERT_TRUE(incomplete.error);
    EXPECT_EQ(incomplete.error->code(), 500000);
    // Looks at the summary that was passed in, since the answer itself is empty.
    EXPECT_FALSE(invoiceRead.value->customer());
}

}  // namespace

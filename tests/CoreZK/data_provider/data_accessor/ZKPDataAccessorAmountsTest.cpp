/*
 * Pushes a table of amounts, written as raw JSON text, through the V3 write path and compares what
 * the cache gives back with an exact decimal. Each row is pasted into an invoice, a bill, a
 * payment and a journal entry; an accepted amount is read back through the detail accessors, with
 * direct column queries for some of the line values, and a refused one must leave neither header
 * nor line rows. A second test shows that one refused amount also takes down the good entity
 * beside it. Both tests write to the fixture's cache, where customer c1 is stored before the test
 * body runs.
 */
#include "data_provider/data_accessor/ZKPDataAccessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPBillDA.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_provider/data_accessor/ZKPJournalEntryDA.h"
#include "data_provider/data_accessor/ZKPReceivePaymentDA.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPJournalEntryLineItem.h"
#include "model/accounting/ZKPReceivePayment.h"

namespace {

// An amount as the reply carries it (JSON text), and the decimal it must read back as; none when the
// write path must refuse it.
struct AmountCase {
    const char* name;
    // Pasted into the entity as it stands, so a row meant as JSON text has to bring its own
    // quotes: 1.5 arrives as a number, while R"("12.50")" arrives as a quoted string.
    const char* json;
    // Compared as a decimal and not as text, so trailing zeros may go: 123456789012345678.90 is
    // expected as 123456789012345678.9, and -0.00 as 0.
    std::optional<const char*> stored;
};

// The widths are chosen around the limits of the native types. A double holds about 15 to 17
// significant digits, and 2.5e20 and 12345678901234567890 lie beyond a signed 64-bit integer, so a
// path that passed through either type would miss the expected value. The widest accepted row has
// 38 digits, and the 39-digit text is the first width that must be refused.
const AmountCase kAmounts[] = {
    {"2 digits", "1.5", "1.5"},
    {"4 digits", "12.34", "12.34"},
    {"15 digits", "9999999999999.99", "9999999999999.99"},
    {"16 digits", "98765432109876.54", "98765432109876.54"},
    {"17 digits", "123456789012345.67", "123456789012345.67"},
    {"20 digits", "123456789012345678.90", "123456789012345678.9"},
    {"38 digits", "1234567890123456789012345678.9012345678", "1234567890123456789012345678.9012345678"},
    {"negative 16 digits", "-98765432109876.54", "-98765432109876.54"},
    {"negative small", "-0.07", "-0.07"},
    {"zero", "0", "0"},
    {"zero with places", "-0.00", "0"},
    {"seven places", "0.1718861", "0.1718861"},
    {"exponent", "1.5E-7", "0.00000015"},
    {"exponent beyond 64 bits", "2.5e20", "250000000000000000000"},
    {"wide exponent", "1.2345678901234567e25", "12345678901234567000000000"},
    {"largest 64-bit integer", "9223372036854775807", "9223372036854775807"},
    {"20-digit integer", "12345678901234567890", "12345678901234567890"},
    {"decimal text", R"("12.50")", "12.5"},
    {"wide decimal text", R"("98765432109876.54")", "98765432109876.54"},
    {"NaN text", R"("NaN")", std::nullopt},
    {"Infinity text", R"("Infinity")", std::nullopt},
    {"negative Infinity text", R"("-Infinity")", std::nullopt},
    {"empty text", R"("")", std::nullopt},
    {"39-digit text", R"("123456789012345678901234567890123456789")", std::nullopt},
    {"boolean", "true", std::nullopt},
};

class DataAccessorAmountsTest : public accessortest::AccessorTest {
protected:
    // The base fixture goes first because the customer is written to the cache it prepares.
    // Invoices and payments below name c1 in their CustomerRef. If the assertion fails, the test
    // body does not run.
    void SetUp() override {
        AccessorTest::SetUp();
        ASSERT_TRUE(ZKPCustomerDataAccessor::accessor()->updateOneEntity(
            accessortest::json(R"({"Id":"c1","DisplayName":"Ann","Active":true})")));
    }
    // The entity through the V3 write path: whether it was written, with the error and the log it left.
    bool write(const std::string& type, const std::string& entity, std::string* log = nullptr) {
        // Has to exist before the write, because the log text handed back to the caller is taken
        // from it afterwards.
        zktest::LogCapture capture;
        std::optional<base::Date> mark;
        std::shared_ptr<ZKPError> error;
        // The single entity is wrapped in brackets to make a batch of one, so the count is 1 on
        // success. The previous time is the 1970 epoch, and no update info is collected.
        const auto written =
            ZKPDataAccessor::updateCacheWithV3Entities(accessortest::batch("[" + entity + "]"), type, base::Date(0),
                                                       &mark, nullptr, &error);
        if (log) *log = capture.text();
        // Mark and error exclude each other: a written entity sets the mark and leaves no error, a
        // refused one leaves the mark empty and sets the error. Checking this here lets the
        // callers look at nothing but the returned bool.
        EXPECT_EQ(written == 1, mark.has_value()) << entity;
        EXPECT_EQ(written == 1, !error) << entity;
        if (error) {
            EXPECT_EQ(error->code(), kZKPErrorBatchWriteFailed);
        }
        return written == 1;
    }
    // The decimals of one column of the rows the query gives, as the cache reads them.
    std::vector<std::optional<base::Decimal>> decimals(const std::string& sql) {
        std::vector<std::optional<base::Decimal>> out;
        auto rs = manager->executeSQLQuery(sql);
        // A failed query gives an empty list, which cannot equal the one-element list the callers
        // expect, so the failure surfaces in their comparison.
        if (!rs) return out;
        while (rs->next()) out.push_back(decimalNumberForColumnIndex(*rs, 0));
        rs->close();
        return out;
    }
    std::int64_t count(const std::string& sql) { return manager->intForSQLQuery(sql); }
};

// Each amount is stored through the write path of an invoice, a bill, a payment and a journal entry, in
// the header and in a line, and read back through the accessor: equal, or refused with its error and
// nothing of the entity stored.
TEST_F(DataAccessorAmountsTest, EveryAmountReadsBackEqualOrTheEntityIsRefusedWhole) {
    // Numbers the entities so that each row of the table has its own ids (i1, b1, p1, j1, then i2
    // and so on). Nothing is deleted between rows, and the queries below pick out their own entity
    // by this id.
    int n = 0;
    for (const auto& c : kAmounts) {
        SCOPED_TRACE(c.name);
        const std::string a = c.json;
        const std::string id = std::to_string(++n);
        // A row without a stored text gives no expected value, which makes stored false and sends
        // all four entities down the refusal branch.
        const auto expected = c.stored ? std::optional(base::Decimal::fromString(*c.stored)) : std::nullopt;
        const bool stored = expected.has_value();

        // Shared by the four writes. Each one replaces the text, so a check sees the log of the
        // write just before it and not an earlier refusal.
        std::string log;
        // The placeholders are filled in order: the id, then the amount as TotalAmt, Balance, line
        // Amount and UnitPrice. For the first row that is invoice i1 with 1.5 in all four places.
        const std::string invoice = base::format(
            R"({"Id":"i%@","SyncToken":"0","CustomerRef":{"value":"c1"},"TxnDate":"2024-02-01","TotalAmt":%@,)"
            R"("Balance":%@,"Line":[{"Id":"1","DetailType":"SalesItemLineDetail","Amount":%@,)"
            R"("SalesItemLineDetail":{"Qty":1,"UnitPrice":%@}}]})",
            id, a, a, a, a);
        EXPECT_EQ(write("Invoice", invoice, &log), stored);
        if (stored) {
            std::shared_ptr<ZKPError> error;
            const auto read = ZKPInvoiceDA::accessor()->getInvoiceDetail("i" + id, &error);
            // Asserted before use since the result is dereferenced right after; a missing invoice
            // ends the whole test, not just this row.
            ASSERT_TRUE(read);
            EXPECT_EQ(read->storedTotalAmount(), expected);
            EXPECT_EQ(read->balance(), expected);
            // The invoice has one line, so comparing with a one-element list checks the number of
            // line rows along with the amount.
            EXPECT_EQ(decimals("SELECT amount FROM invoice_lineitemtable_v3 WHERE transactionId = 'i" + id + "'"),
                      (std::vector<std::optional<base::Decimal>>{expected}));
            EXPECT_EQ(decimals("SELECT unitPrice FROM invoice_lineitemtable_v3 WHERE transactionId = 'i" + id + "'"),
                      (std::vector<std::optional<base::Decimal>>{expected}));
        } else {
            EXPECT_NE(log.find("is not a decimal number"), std::string::npos) << log;
            // Header and lines live in separate tables, so both are counted: a write stopped
            // halfway could leave rows in one of them.
            EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_table_v3 WHERE id = 'i" + id + "'"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_lineitemtable_v3 WHERE transactionId = 'i" + id + "'"), 0);
        }

        const std::string bill = base::format(
            R"({"Id":"b%@","SyncToken":"0","TxnDate":"2024-02-01","TotalAmt":%@,"Balance":%@,)"
            R"("Line":[{"Id":"1","DetailType":"AccountBasedExpenseLineDetail","Amount":%@,)"
            R"("AccountBasedExpenseLineDetail":{"AccountRef":{"value":"e1"}}}]})",
            id, a, a, a);
        EXPECT_EQ(write("Bill", bill, &log), stored);
        if (stored) {
            const auto read = ZKPBillDA::accessor()->getBillDetail("b" + id);
            ASSERT_TRUE(read);
            // The accessor answers with a pointer to a more general type, so the cast is asserted
            // too before the bill's own amounts are read.
            const auto found = std::dynamic_pointer_cast<ZKPBill>(*read);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->storedTotalAmount(), expected);
            EXPECT_EQ(found->balance(), expected);
            EXPECT_EQ(decimals("SELECT amount FROM bill_lineitemtable_v3 WHERE transactionId = 'b" + id + "'"),
                      (std::vector<std::optional<base::Decimal>>{expected}));
        } else {
            EXPECT_NE(log.find("is not a decimal number"), std::string::npos) << log;
            EXPECT_EQ(count("SELECT COUNT(*) FROM bill_table_v3 WHERE id = 'b" + id + "'"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM bill_lineitemtable_v3 WHERE transactionId = 'b" + id + "'"), 0);
        }

        // The amount goes into the payment total and its one line. Every payment links to invoice
        // i1, which the first row of the table (1.5) stored earlier in this same loop.
        const std::string payment = base::format(
            R"({"Id":"p%@","SyncToken":"0","CustomerRef":{"value":"c1"},"TxnDate":"2024-02-10","TotalAmt":%@,)"
            R"("Line":[{"Amount":%@,"LinkedTxn":[{"TxnId":"i1","TxnType":"Invoice","TxnLineId":"0"}]}]})",
            id, a, a);
        EXPECT_EQ(write("Payment", payment, &log), stored);
        if (stored) {
            const auto read = ZKPReceivePaymentDA::accessor()->getPaymentDetail("p" + id, nullptr);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->storedTotalAmount(), expected);
            // The list itself may be absent, so it is checked first, then its size, and only then
            // is front() taken.
            ASSERT_TRUE(read->txnLineItems());
            ASSERT_EQ(read->txnLineItems()->size(), 1u);
            EXPECT_EQ(read->txnLineItems()->front()->amount(), expected);
        } else {
            EXPECT_NE(log.find("is not a decimal number"), std::string::npos) << log;
            EXPECT_EQ(count("SELECT COUNT(*) FROM received_payment_table_v3 WHERE id = 'p" + id + "'"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM received_payment_lineitem_table_v3 WHERE paymentTransactionId = 'p" +
                            id + "'"),
                      0);
        }

        // There is no header amount here. Both lines carry the same amount, so debit and credit
        // balance for whatever value the row holds, and the debit line carries it once more as
        // TaxAmount.
        const std::string entry = base::format(
            R"({"Id":"j%@","SyncToken":"0","TxnDate":"2024-02-01","Line":[)"
            R"({"Id":"1","Amount":%@,"DetailType":"JournalEntryLineDetail",)"
            R"("JournalEntryLineDetail":{"PostingType":"Debit","AccountRef":{"value":"a1"},"TaxAmount":%@}},)"
            R"({"Id":"2","Amount":%@,"DetailType":"JournalEntryLineDetail",)"
            R"("JournalEntryLineDetail":{"PostingType":"Credit","AccountRef":{"value":"a2"}}}]})",
            id, a, a, a);
        EXPECT_EQ(write("JournalEntry", entry, &log), stored);
        if (stored) {
            const auto read = ZKPJournalEntryDA::accessor()->getJournalEntryDetail("j" + id);
            ASSERT_TRUE(read);
            const auto found = std::dynamic_pointer_cast<ZKPJournalEntry>(*read);
            ASSERT_TRUE(found);
            // Without the size check the loop below would pass on an empty list.
            ASSERT_EQ(found->lineItems().size(), 2u);
            for (const auto& line : found->lineItems()) EXPECT_EQ(line->amount(), expected);
            // The credit line was sent without a TaxAmount, so the query is narrowed to the debit
            // line to get exactly one value.
            EXPECT_EQ(decimals("SELECT taxAmount FROM journal_entry_lineitemtable_v3 WHERE transactionId = 'j" + id +
                               "' AND postingType = 'Debit'"),
                      (std::vector<std::optional<base::Decimal>>{expected}));
        } else {
            EXPECT_NE(log.find("is not a decimal number"), std::string::npos) << log;
            EXPECT_EQ(count("SELECT COUNT(*) FROM journal_entry_table_v3 WHERE id = 'j" + id + "'"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM journal_entry_lineitemtable_v3 WHERE transactionId = 'j" + id + "'"),
                      0);
        }
    }
}

// A refused entity fails its whole batch: the good entity beside it is not stored either, and the log
// names the table, the entity and the column, once (the rows of a batch are made ahead of their writes).
TEST_F(DataAccessorAmountsTest, ARefusedAmountFailsTheBatchAndNamesItsColumn) {
    struct Case {
        const char* name;
        const char* bad;  // the second invoice of the batch
        // Looked up as part of the log text. The header case gives the table, the entity id and
        // the column; the line case gives just the end of the message, from the column on.
        const char* message;
    };
    // The first case spoils a header field. The second has a valid header and spoils the line
    // below it, so a good header must not survive its bad line.
    const Case cases[] = {
        {"header", R"({"Id":"bad","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":5,"Balance":"NaN"})",
         "Unable to store invoice_table_v3 bad: its balance is not a decimal number"},
        {"line",
         R"({"Id":"bad","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":5,"Balance":5,)"
         R"("Line":[{"Id":"1","DetailType":"SalesItemLineDetail","Amount":"x"}]})",
         "its amount is not a decimal number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zktest::LogCapture capture;
        std::optional<base::Date> mark;
        std::shared_ptr<ZKPError> error;
        // Placed ahead of the bad invoice in the batch, so a write that merely stopped at the
        // failure would leave this one stored.
        const std::string good = R"({"Id":"good","SyncToken":"0","CustomerRef":{"value":"c1"},"TotalAmt":5,"Balance":5,)"
                                 R"("Line":[{"Id":"1","DetailType":"SalesItemLineDetail","Amount":5}]})";
        const auto written = ZKPDataAccessor::updateCacheWithV3Entities(
            accessortest::batch("[" + good + "," + c.bad + "]"), std::string("Invoice"), base::Date(0), &mark, nullptr,
            &error);
        EXPECT_EQ(written, 0u);
        EXPECT_FALSE(mark);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), kZKPErrorBatchWriteFailed);
        // Counted without an id, so neither invoice may be there. The second case can rely on this
        // too, as the first leaves both tables empty.
        EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_table_v3"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_lineitemtable_v3"), 0);
        const std::string log = capture.text();
        const auto at = log.find(c.message);
        // Has to stop the test when nothing is found: npos + 1 wraps round to 0, and the search
        // for a second occurrence would start again from the beginning.
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(c.message, at + 1), std::string::npos) << log;
    }
}

}  // namespace

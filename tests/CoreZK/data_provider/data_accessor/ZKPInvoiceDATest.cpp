/*
 * Tests the invoice accessor from the JSON of the accounting service down to the table rows, and
 * back up through summaries, full reads, filtered lists, counts and balances. Invoices are written
 * through the bulk update and then read with the accessor or with plain SQL when the stored form
 * matters. Summary lists leave out deleted and pending invoices and those without an active
 * customer, while the full read by id does not, and many tests rest on that difference. Days are
 * stored as noon UTC but compared with the local day of today, so tests set the time zone and the
 * clock themselves. Both are process-wide, and the fixture resets the zone after each test.
 */
#include "data_provider/data_accessor/ZKPInvoiceDA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/TimeZone.h"
#include "data_provider/ZKPEntitiesUpdateInfo.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPSalesTransactionLineItemDA.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxItemSummary.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPTransactionLineItem.h"

using accessortest::batch;
using accessortest::json;

namespace {

// The parsed result is dereferenced unchecked, so the text must be a valid day. It gives noon UTC,
// the same value the accessor stores.
base::Date day(const char* text) { return *parseV3DataServicesTxnDate(text); }

class InvoiceDATest : public accessortest::AccessorTest {
protected:
    // The statements of the invoice and list accessors: without the company settings that a new invoice
    // asks of the financial data provider (empty tables here, so read every time), and their check for a
    // change of the database.
    static std::vector<std::string> accessorStatements(const std::vector<std::string>& statements) {
        std::vector<std::string> own;
        for (const auto& s : statements)
            if (s.find("company_information_table_v3") == std::string::npos &&
                s.find("preferences_table_v3") == std::string::npos &&
                s.find("data_version") == std::string::npos)
                own.push_back(s);
        return own;
    }
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPInvoiceDA::accessor();
        ASSERT_TRUE(da);
        // Three customer situations come from this: c1 is active, c2 is inactive, and any other
        // id, such as c9, has no row at all.
        write(*ZKPCustomerDataAccessor::accessor(), R"([{"Id":"c1","DisplayName":"Ann","Active":true},
            {"Id":"c2","DisplayName":"Bob","Active":false}])");
    }
    // Zone and granularity are global to the process, and the tests that change them don't put
    // them back. Resetting them here keeps a later test from running in, say, the zone of the last
    // loop pass.
    void TearDown() override {
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        ZKPAppContext::sharedInstance()->setDataChangeNotificationGranularity(1);
        AccessorTest::TearDown();
    }
    // The batch through the accessor's bulk write; the number written.
    std::uint64_t write(ZKPDataAccessor& accessor, std::string_view jsonArray,
                        std::optional<base::Date> previous = base::Date(0)) {
        // The default previous time of 0 lies before the update times used here, so an invoice
        // sent again is written again. A test that passes a later time can see unchanged entities
        // being skipped, and the returned count tells the two apart.
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        EXPECT_TRUE(accessor.updateEntities(batch(jsonArray), previous, &count, nullptr, &error)) << jsonArray;
        EXPECT_FALSE(error);
        return count;
    }
    // One invoice of customer c1 with the extra members given.
    void invoice(const std::string& id, const std::string& extra = "", const std::string& customer = "c1") {
        // Extra members come after the defaults, and a repeated name takes its last value, so
        // "Balance":0 in extra replaces the 100. A repeated MetaData replaces the whole object,
        // not one member of it. The document number is "10" plus the id, giving "10i1" for i1.
        // Writing an id a second time replaces its row.
        write(*da, base::format(R"([{"Id":"%@","SyncToken":"0","CustomerRef":{"value":"%@"},"TotalAmt":100,)"
                                R"("Balance":100,"TxnDate":"2024-02-01","DueDate":"2024-03-01","DocNumber":"10%@",)"
                                R"("MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}%@}])",
                                id, customer, id, extra.empty() ? "" : "," + extra));
    }
    std::vector<std::string> summaryIds(const std::string& condition = "1", std::vector<base::Value> values = {},
                                        const ZKPInvoiceDA::SortDescriptors& sort = std::nullopt) {
        // The first argument is the condition text and the rest are bound to its question marks in
        // order. When the accessor returns no list, the result here is empty.
        std::vector<base::Value> arguments{base::Value(condition)};
        arguments.insert(arguments.end(), values.begin(), values.end());
        std::vector<std::string> ids;
        if (const auto found = da->getInvoiceSummary(sort, arguments))
            for (const auto& invoice : *found) ids.push_back(invoice->internalId().value_or("?"));
        return ids;
    }
    // Starts with an empty error slot and expects it to stay empty, so use it for ids that exist.
    // Looking up an absent id would fail the test here.
    std::shared_ptr<ZKPInvoice> detail(const std::string& id) {
        std::shared_ptr<ZKPError> error;
        auto found = da->getInvoiceDetail(id, &error);
        EXPECT_FALSE(error) << id;
        return found;
    }
    std::shared_ptr<ZKPInvoiceDA> da;
};

TEST_F(InvoiceDATest, TheColumnListsAndSlots) {
    EXPECT_EQ(da->queryMetaData().fieldNames.size(), 49u);
    EXPECT_EQ(da->getSummaryFields(),
              ZKPInvoiceDA::invoiceOnlySummaryFields() + ", customer_table_v3.name AS customerName");
    EXPECT_TRUE(da->getDetailFields().starts_with(ZKPInvoiceDA::invoiceOnlySummaryFields() + ", allowOvrPayment,"));
    const std::string detailFields = da->getDetailFields();
    // 48 commas separate 49 columns, which must agree with the number of field names above.
    EXPECT_EQ(std::count(detailFields.begin(), detailFields.end(), ','), 48);
    // Slots count from zero, with the id first. They have to move together with the column list,
    // because a column inserted in the middle shifts the ones behind it.
    EXPECT_EQ(da->idIndex, 0);
    EXPECT_EQ(da->dueDateIndex, 8);
    EXPECT_EQ(da->lastUpdateTimeIndex, 22);
    EXPECT_EQ(da->getTxnType(), "Invoice");
    EXPECT_EQ(da->getReferenceNumberFieldName(), "invoiceNumber");
    EXPECT_EQ(da->getLineItemAccessor(), std::static_pointer_cast<ZKPTransactionLineItemDA>(ZKPInvoiceLineItemDA::accessor()));
    EXPECT_EQ(ZKPDataAccessor::accessorForV3EntityType(std::string("Invoice")), std::static_pointer_cast<ZKPDataAccessor>(da));
    ZKPFunInvoice fun;
    fun.invoiceId = "i1";
    fun.customerName = "Ann";
    // The decimal drops its trailing zero, so 12.50 is described as 12.5.
    fun.balance = base::Decimal::fromString("12.50");
    EXPECT_EQ(fun.description(), "invoiceId=i1; customerName=Ann; balance=12.5");
    ZKPSubFieldsInvoice sub;
    sub.invoiceId = "i2";
    sub.customerName = "Bob";
    EXPECT_EQ(sub.description(), "invoiceId=i2; customerName=Bob");
}

// Writes one invoice for each reason to be left out: pending in two spellings, deleted, an
// inactive customer and a customer without a row. An invoice with no status at all must stay in,
// which a plain "not equal to Pending" in SQL would not do, since comparing with NULL is never
// true.
TEST_F(InvoiceDATest, OnlyLiveNonPendingInvoicesOfActiveCustomersAreSummarised) {
    invoice("live");
    invoice("nullStatus");  // no TxnStatus: NULL
    invoice("pending", R"("TxnStatus":"Pending")");
    invoice("pendingLower", R"("TxnStatus":"pending")");
    invoice("deleted", R"("Deleted":true)");
    invoice("inactive", "", "c2");
    invoice("missing", "", "c9");
    // Sorted by id because the order of rows is otherwise not guaranteed.
    EXPECT_EQ(summaryIds("1", {}, std::vector<ZKPSortDescriptor>{{"id", true}}),
              (std::vector<std::string>{"live", "nullStatus"}));
    // A caller's OR stays inside its own condition.
    EXPECT_EQ(summaryIds("balance > 0.0 OR balance = 0.0", {}, std::vector<ZKPSortDescriptor>{{"id", true}}),
              (std::vector<std::string>{"live", "nullStatus"}));
    // A single summary obeys the same filter as the list, so an invoice that is stored but
    // filtered out is reported as not found.
    for (const char* id : {"pending", "deleted", "inactive", "missing"}) {
        std::shared_ptr<ZKPError> error;
        EXPECT_FALSE(da->getInvoiceSummary(std::string(id), &error)) << id;
        ASSERT_TRUE(error) << id;
        EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
        EXPECT_FALSE(da->getSummaryById(std::string(id))) << id;
        // ...while the full read finds every one.
        const auto full = detail(id);
        ASSERT_TRUE(full) << id;
        EXPECT_EQ(full->internalId(), id);
    }
    EXPECT_FALSE(detail("missing")->customer()) << "no cached customer";
    const auto summary = da->getInvoiceSummary(std::string("live"), nullptr);
    ASSERT_TRUE(summary);
    ASSERT_TRUE(summary->customer());
    EXPECT_EQ(summary->customer()->name(), "Ann");
    // The condition "0" matches no row. The answer is then no list at all, not an empty one, so
    // callers must test the optional before using it.
    EXPECT_FALSE(da->getInvoiceSummary(std::nullopt, std::vector<base::Value>{base::Value(std::string("0"))}));
}

TEST_F(InvoiceDATest, SummariesTakeTheCallersConditionValuesSortAndLimit) {
    invoice("a", R"("Balance":0)");
    invoice("b", R"("Balance":50,"TxnDate":"2024-02-03")");
    invoice("c", R"("Balance":70,"TxnDate":"2024-02-02")");
    // The bound 10 excludes a with balance 0. Descending by day then puts b (3 February) ahead of
    // c (2 February).
    EXPECT_EQ(summaryIds("balance > ?", {base::Value(base::Decimal::fromString("10"))},
                         std::vector<ZKPSortDescriptor>{{"txnDate", false}}),
              (std::vector<std::string>{"b", "c"}));
    // A sort key may carry its table name; balances 70, 50 and 0 give c, b, a.
    EXPECT_EQ(summaryIds("1", {}, std::vector<ZKPSortDescriptor>{{"invoice_table_v3.balance", false}}),
              (std::vector<std::string>{"c", "b", "a"}));
    // A key that names no invoice column is left out of the ORDER BY.
    EXPECT_EQ(summaryIds("1", {}, std::vector<ZKPSortDescriptor>{{"1; DROP TABLE invoice_table_v3", true}, {"id", false}}),
              (std::vector<std::string>{"c", "b", "a"}));
    // The sort may also use customerName, which comes from the joined customer table. The limit of
    // 2 cuts the three matching invoices.
    const auto limited = da->getInvoiceSummary(std::vector<ZKPSortDescriptor>{{"customerName", true}, {"id", true}},
                                               {base::Value(std::string("1"))}, 2);
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->size(), 2u);
}

// Looks at the same invoice twice, as raw columns and as the object read back, because several
// fields change form on the way: flags are inverted and status texts become numbers.
TEST_F(InvoiceDATest, TheHeaderColumnsAreStoredAndReadBack) {
    invoice("i1", R"("ApplyTaxAfterDiscount":true,"GlobalTaxCalculation":"TaxInclusive","PrintStatus":"NeedToPrint",
        "EmailStatus":"EmailSent","CustomerMemo":{"value":"Thanks"},"PrivateNote":"inside","CurrencyRef":{"value":"USD"},
        "BillEmail":{"Address":"a@example.com"},"ShipDate":"2024-02-05","AllowOvrPayment":true,"TrackingNum":"T1",
        "DeliveryInfo":{"DeliveryType":"Email","DeliveryTime":"2024-02-02T08:00:00Z"},"TxnSource":"web",
        "Line":[{"DetailType":"SubTotalLineDetail","Amount":100,"SubTotalLineDetail":{}},
                {"DetailType":"DiscountLineDetail","Amount":5,"DiscountLineDetail":{"PercentBased":false,"DiscountPercent":9}}])");
    invoice("i2", R"("ApplyTaxAfterDiscount":false)");
    // "TaxInclusive" is 1, a missing calculation 0; a non-percent discount keeps its amount and no rate; no
    // shipping line stores NULL shipping.
    EXPECT_EQ(rows("SELECT id, globalTaxCalculation, taxAfterDiscount, discountAmount, discountRate, shippingAmount,"
                   " subTotal, printStatus, customFields FROM invoice_table_v3 ORDER BY id"),
              (std::vector<std::string>{"i1|1|1|5|-|-|100|NeedToPrint|-", "i2|0|0|-|-|-|-|-|-"}));
    const auto first = detail("i1");
    ASSERT_TRUE(first);
    // The object holds the opposite of the column: taxAfterDiscount 1 reads as false here, and the
    // 0 of i2 reads as true below.
    EXPECT_FALSE(first->taxBeforeDiscount()) << "taxAfterDiscount 1";
    EXPECT_EQ(first->amountTaxInclusionType(), 1);
    EXPECT_EQ(first->invoiceNumber(), "10i1");
    EXPECT_EQ(first->msg(), "Thanks");
    EXPECT_EQ(first->note(), "inside");
    EXPECT_EQ(first->currency(), "USD");
    EXPECT_EQ(first->transactionEmailAddress(), "a@example.com");
    // The table keeps the text "NeedToPrint", and the conversion to a number happens while
    // reading.
    EXPECT_EQ(first->printStatus(), 1);
    EXPECT_EQ(first->emailStatus(), 2);
    EXPECT_EQ(first->shipDate(), day("2024-02-05"));
    EXPECT_TRUE(first->allowOvrPayment());
    EXPECT_EQ(first->trackingNumber(), "T1");
    EXPECT_EQ(first->deliveryType(), "Email");
    EXPECT_EQ(first->deliveryTime(), parseRFC3339DateTime("2024-02-02T08:00:00Z"));
    EXPECT_EQ(first->txnSource(), "web");
    EXPECT_EQ(first->subTotal(), base::Decimal::fromString("100"));
    EXPECT_EQ(first->lastUpdateTime(), parseRFC3339DateTime("2024-02-01T10:00:00Z"));
    EXPECT_FALSE(first->discountRate());
    EXPECT_TRUE(detail("i2")->taxBeforeDiscount());
}

// The two outer zones are the extremes: Kiritimati is 14 hours ahead of UTC, and Etc/GMT+12,
// despite its sign, is 12 hours behind. A day that survives both survives the zones between them.
TEST_F(InvoiceDATest, ADayIsStoredAtNoonUTCAndWrittenBackAsTheSameDayInEveryZone) {
    for (const char* zone : {"Pacific/Kiritimati", "Etc/GMT+12", "UTC"}) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(zone));
        invoice("leap", R"("TxnDate":"2024-02-29","DueDate":"2024-02-29")");
        EXPECT_EQ(manager->queryForDatesUsingSQL("SELECT txnDate FROM invoice_table_v3"),
                  (std::vector<base::Date>{base::Date(1709208000.0)}))  // 2024-02-29 12:00 UTC
            << zone;
        const auto read = detail("leap");
        ASSERT_TRUE(read);
        ASSERT_TRUE(read->txnDate());
        // Noon UTC on 29 February is already 02:00 on 1 March in Kiritimati, so formatting in the
        // local zone would give the wrong day there.
        EXPECT_EQ(v3DataServicesDayString(*read->txnDate()), "2024-02-29") << zone;
        EXPECT_EQ(v3DataServicesDayString(*read->rawDueDate()), "2024-02-29") << zone;
    }
}

// An unreadable day or time costs the invoice that one field, not the whole row. The bad values
// are near misses: 30 February, 29 February in a year that is not a leap year, hour 25, second 61.
// The last two cases are valid and must be stored without a log line.
TEST_F(InvoiceDATest, ADayOrMomentOutsideItsRangesIsStoredAsMissingWithItsFieldLogged) {
    const struct {
        const char* member;
        const char* field;  // none: the value is kept
        const char* column;
    } cases[] = {
        {R"("DueDate":"2024-13-45")", "DueDate", "dueDate"},
        {R"("DueDate":"2024-02-30")", "DueDate", "dueDate"},
        {R"("DueDate":"0000-03-01")", "DueDate", "dueDate"},
        {R"("DueDate":"")", "DueDate", "dueDate"},
        {R"("TxnDate":"2023-02-29")", "TxnDate", "txnDate"},
        {R"("MetaData":{"LastUpdatedTime":"2024-02-01T25:00:00Z"})", "MetaData.LastUpdatedTime",
         "lastUpdateTime"},
        {R"("MetaData":{"CreateTime":"2024-02-01T10:00:61Z"})", "MetaData.CreateTime", "createTime"},
        {R"("DueDate":"2024-02-29")", nullptr, "dueDate"},
        {R"("MetaData":{"LastUpdatedTime":"2024-02-01T23:59:59Z"})", nullptr, "lastUpdateTime"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        std::string logged;
        {
            zktest::LogCapture log;
            // Taking the text from this point on keeps earlier log lines out of the comparison.
            const std::size_t before = log.text().size();
            invoice("i", c.member);
            logged = log.text().substr(before);
        }
        // The invoice is kept, with the other days as they came.
        EXPECT_EQ(rows(base::format("SELECT %@ IS NULL, invoiceNumber FROM invoice_table_v3 WHERE id='i'",
                                    c.column)),
                  std::vector<std::string>{c.field ? "1|10i" : "0|10i"});
        // When txnDate is the field under test it is NULL itself, so there is no untouched day to
        // compare with.
        if (std::string_view(c.column) != "txnDate") {
            EXPECT_EQ(manager->queryForDatesUsingSQL("SELECT txnDate FROM invoice_table_v3"),
                      std::vector<base::Date>{day("2024-02-01")});
        }
        const std::string line = std::string("Invalid date in field ") + (c.field ? c.field : "");
        // Compares two booleans so one line serves both kinds of case: a bad value must log its
        // field name, and a good one must log nothing about an invalid date.
        EXPECT_EQ(logged.find(c.field ? line : "Invalid date") != std::string::npos, c.field != nullptr)
            << logged;
    }
}

// The three clocks show different UTC days, 29 February, 2 March and 1 March, yet it is 1 March
// locally in all of them. Taking today from UTC would shift the counts by one in the first two
// zones.
TEST_F(InvoiceDATest, DaysDueCountFromOneTodayPerQueryInTheLocalZone) {
    invoice("yesterday", R"("DueDate":"2024-02-29")");
    invoice("today", R"("DueDate":"2024-03-01")");
    invoice("tomorrow", R"("DueDate":"2024-03-02")");
    // Noon of 1 March local time in each zone.
    struct Case {
        const char* zone;
        double now;
    } cases[] = {{"Pacific/Kiritimati", 1709208000.0 + 10 * 3600},  // 2024-02-29 22:00 UTC
                 {"Etc/GMT+12", 1709208000.0 + 86400 + 12 * 3600},                   // 2024-03-02 00:00 UTC
                 {"UTC", 1709208000.0 + 86400}};                                     // 2024-03-01 12:00 UTC
    for (const auto& c : cases) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(c.zone));
        base::Clock::VirtualScope clock{base::Date(c.now)};
        // Ascending by due day, so the indexes below stand for yesterday, today and tomorrow.
        const auto found = da->getInvoiceSummary(std::vector<ZKPSortDescriptor>{{"dueDate", true}},
                                                 {base::Value(std::string("1"))});
        ASSERT_TRUE(found) << c.zone;
        ASSERT_EQ(found->size(), 3u);
        // The number is today minus the due day: positive once the invoice is late, 0 on the day
        // itself and negative before it.
        EXPECT_EQ((*found)[0]->numDaysDue(), 1) << c.zone;
        EXPECT_EQ((*found)[1]->numDaysDue(), 0) << c.zone;
        EXPECT_EQ((*found)[2]->numDaysDue(), -1) << c.zone;
    }
}

// The payment is what is left of the total after balance and deposit: 100 - 30 - 20 = 50, and 100
// - 60 = 40 without a deposit. A result of zero, as in 100 - 80 - 20, is reported as no payment at
// all.
TEST_F(InvoiceDATest, TheFullReadAddsLinesAndThePaymentAmount) {
    struct Case {
        const char* amounts;
        std::optional<const char*> payment;
    } cases[] = {{R"("TotalAmt":100,"Balance":30,"Deposit":20)", "50"},
                 {R"("TotalAmt":100,"Balance":80,"Deposit":20)", std::nullopt},  // the deposit is all that was paid
                 {R"("TotalAmt":100,"Balance":60)", "40"},
                 {R"("TotalAmt":100,"Balance":100)", std::nullopt}};
    for (const auto& c : cases) {
        // The same id is written four times, so finding exactly one line afterwards also shows
        // that a rewrite replaces the old lines instead of adding to them.
        invoice("p", std::string(c.amounts) + R"(,"Line":[{"Id":"1","DetailType":"SalesItemLineDetail","Amount":100,
            "SalesItemLineDetail":{"ItemRef":{"value":"9"},"Qty":1,"UnitPrice":100}}])");
        const auto read = detail("p");
        ASSERT_TRUE(read) << c.amounts;
        EXPECT_EQ(read->lineItems().size(), 1u);
        if (c.payment) EXPECT_EQ(read->paymentAmount(), base::Decimal::fromString(*c.payment)) << c.amounts;
        else EXPECT_FALSE(read->paymentAmount()) << c.amounts;
    }
}

// Three failures are told apart: no id given, an id without a row, and a slot that was not empty
// when the read began.
TEST_F(InvoiceDATest, TheFullReadReportsNoIdNoRowAndAnErrorAlreadyInTheSlot) {
    invoice("i1", R"("Line":[{"Id":"1","DetailType":"DescriptionOnly","Description":"x"}])");
    std::shared_ptr<ZKPError> error;
    EXPECT_FALSE(da->getInvoiceDetail(std::nullopt, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorInvoiceReadWithoutId);
    // The slot must be emptied between reads, because an error left in it changes the outcome of
    // the next one, as the end of this test shows.
    error.reset();
    EXPECT_FALSE(da->getInvoiceDetail(std::string("none"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
    EXPECT_FALSE(da->getDetailById(std::string("none")));
    // An error already in the slot: the header, 500000 in the slot, no lines.
    error = ZKPError::errorWithCode(1);
    const auto header = da->getInvoiceDetail(std::string("i1"), &error);
    ASSERT_TRUE(header);
    EXPECT_EQ(error->code(), kZKPErrorEntityNotFound);
    EXPECT_TRUE(header->lineItems().empty());
    ASSERT_TRUE(da->getDetailById(std::string("i1")));
    // With a fresh slot the line is there, so the read above had skipped it and it had not been
    // lost from the table.
    EXPECT_EQ(detail("i1")->lineItems().size(), 1u);
}

// The same two invoices are sent again with unchanged tokens and update times. At granularity 1
// they are recognised as unchanged and none is written; at 2 both are written. The order of the
// cases matters little, since the rewrite stores the same key values.
TEST_F(InvoiceDATest, UnderTheKeyFieldGranularityEveryInvoiceIsWrittenAgain) {
    invoice("i1");
    invoice("i2");
    const std::string resent =
        R"([{"Id":"i1","SyncToken":"0","CustomerRef":{"value":"c1"},"MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}},
            {"Id":"i2","SyncToken":"0","CustomerRef":{"value":"c1"},"MetaData":{"LastUpdatedTime":"2024-02-01T10:00:00Z"}}])";
    // A moment in January 2027, later than the update time of the invoices, which is what allows
    // them to be skipped at granularity 1.
    const base::Date later(1800000000.0);
    struct Case {
        std::int32_t granularity;
        std::uint64_t written;
    } cases[] = {{1, 0u}, {2, 2u}};
    for (const auto& c : cases) {
        ZKPAppContext::sharedInstance()->setDataChangeNotificationGranularity(c.granularity);
        EXPECT_TRUE(da->entitiesAlreadyAvailableWithKeyFields(batch(resent)).empty());
        EXPECT_EQ(write(*da, resent, later), c.written) << c.granularity;
    }
}

TEST_F(InvoiceDATest, DependentsAreReadForEveryInvoice) {
    write(*ZKPDataAccessor::accessor<ZKPTermsDA>(), R"([{"Id":"t1","Name":"Net 30","Active":true,"DueDays":30}])");
    // One reference resolves and the other points to an account that was never stored. The read
    // must succeed in both respects, leaving the missing one empty without reporting an error.
    invoice("i1", R"("SalesTermRef":{"value":"t1"},"ARAccountRef":{"value":"gone"})");
    const auto read = detail("i1");
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->terms());
    EXPECT_EQ(read->terms()->name(), "Net 30");
    EXPECT_FALSE(read->arAccount()) << "a missing account is none";
    ASSERT_TRUE(read->customer());
    EXPECT_EQ(read->customer()->name(), "Ann");
}

// Tax code, summary and tax item are all rebuilt from the invoice's own tax detail. The second
// case omits the percentage, and the rate must then be absent instead of zero or a value computed
// from the amounts.
TEST_F(InvoiceDATest, ACustomSalesTaxInvoiceReadsBackWithItsCustomTax) {
    // The tax code the invoice names is not a cached one: the custom tax is carried by the invoice itself.
    const struct {
        const char* name;
        const char* percent;
        std::optional<const char*> rate;
    } cases[] = {{"with its percent", R"("TaxPercent":8,)", "8"}, {"without a percent", "", std::nullopt}};
    for (const auto& c : cases) {
        // The percent text brings its own trailing comma, so leaving it empty still yields valid
        // JSON.
        invoice("cst",
                base::format(R"("TxnTaxDetail":{"TxnTaxCodeRef":{"value":"CustomSalesTax"},"TotalTax":0.8,)"
                             R"("TaxLine":[{"Amount":0.8,"DetailType":"TaxLineDetail","TaxLineDetail":{)"
                             R"("PercentBased":true,%@"NetAmountTaxable":10}}]},)"
                             R"("Line":[{"Id":"1","DetailType":"SalesItemLineDetail","Amount":10,)"
                             R"("SalesItemLineDetail":{"ItemRef":{"value":"9"},"Qty":1,"UnitPrice":10}}])",
                             std::string(c.percent)));
        const auto read = detail("cst");
        ASSERT_TRUE(read) << c.name;
        ASSERT_TRUE(read->salesTaxCode()) << c.name;
        EXPECT_EQ(read->salesTaxCode()->externalId(), "CustomSalesTax") << c.name;
        ASSERT_TRUE(read->taxItemSummaries().contains("CustomSalesTax")) << c.name;
        const auto& summary = read->taxItemSummaries().at("CustomSalesTax");
        EXPECT_EQ(summary->taxAmount(), base::Decimal::fromString("0.8")) << c.name;
        ASSERT_TRUE(summary->taxItem()) << c.name;
        if (c.rate)
            EXPECT_EQ(summary->taxItem()->taxRate(), base::Decimal::fromString(*c.rate)) << c.name;
        else
            EXPECT_FALSE(summary->taxItem()->taxRate()) << c.name;
        const auto& usages = read->salesTaxCode()->salesTaxUsages();
        ASSERT_TRUE(usages && usages->size() == 1u) << c.name;
        // The code and the summary must refer to the same tax object, not to two equal ones, so
        // that both show the same rate.
        EXPECT_EQ(usages->front()->salesTax(), summary->taxItem()) << c.name;
    }
}

TEST_F(InvoiceDATest, TheOlderLayoutLineWriterInsertsEachLine) {
    // The column holding the transaction id is called txn here, since its name, like the table's,
    // is passed in by the caller.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "CREATE TABLE old_lines (lineNumber INTEGER, txn TEXT, itemId TEXT, discountId TEXT, descriptionText TEXT,"
        " quantity NUMERIC, unitPrice NUMERIC, amount NUMERIC, taxable INTEGER)"));
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setLineNumber(3);
    line->setTxnId(std::string("i1"));
    line->setDescriptionText(std::string("Nails"));
    line->setRawAmount(base::Decimal::fromString("4.5"));
    // An empty list succeeds without writing anything, which the row check below confirms.
    EXPECT_TRUE(da->addSalesLineItems({}, "old_lines", "txn"));
    EXPECT_TRUE(da->addSalesLineItems({line}, "old_lines", "txn"));  // the line's own quantity (1) and taxable flag
    // In this output "-" is NULL: the item and unit price were never set. The discount id comes
    // out as empty text instead, visible as the two adjoining bars.
    EXPECT_EQ(rows("SELECT * FROM old_lines"), (std::vector<std::string>{"3|i1|-||Nails|1|-|4.5|0"}));
    // The names are identifiers, never SQL text.
    EXPECT_FALSE(da->addSalesLineItems({line}, "old_lines; DROP TABLE old_lines", "txn"));
    // Pasted into the statement, this column name would close the column list and make the insert
    // take a second row numbered 99 from the UNION. It has to be refused as a name.
    EXPECT_FALSE(da->addSalesLineItems(
        {line}, "old_lines",
        "txn, itemId, discountId, descriptionText, quantity, unitPrice, amount, taxable) SELECT ?, ?, ?, ?, ?, ?, ?,"
        " ?, ? UNION SELECT 99, 'x', 'x', 'x', 'x', 1, 1, 1, 1 --"));
    EXPECT_FALSE(da->addSalesLineItems({line}, "missing_table", "txn"));
    // Still one row: the refused calls added nothing and the table is still there.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM old_lines"), (std::vector<std::string>{"1"}));
}

// A batch's header and line rows are made on other threads while it writes; they are the rows that writing
// each invoice alone (made on the writing thread) gives.
TEST_F(InvoiceDATest, ABatchWritesTheRowsThatEachInvoiceWrittenAloneDoes) {
    std::vector<std::string> invoices;
    for (int i = 0; i < 90; ++i) {
        // Hits 4, 15, 26 and so on up to 81, eight invoices in all. They carry just an id and a
        // deleted status, which mixes removals in among the ordinary writes.
        if (i % 11 == 4) {
            invoices.push_back(base::format(R"({"Id":"b%@","status":"Deleted"})", i));
            continue;
        }
        std::string lines;
        // Between zero and three sales lines, so that neighbouring invoices differ in their number
        // of rows. Rows attached to the wrong invoice would then show up in the comparison.
        for (int n = 0; n < i % 4; ++n)
            lines += base::format(
                R"({"Id":"%@","DetailType":"SalesItemLineDetail","Amount":%@.25,"Description":"Part %@",)"
                R"("SalesItemLineDetail":{"ItemRef":{"value":"it%@"},"Qty":%@,"UnitPrice":1.25,)"
                R"("ServiceDate":"2024-02-0%@","TaxCodeRef":{"value":"TAX"}}},)",
                n + 1, i + n, n, n, i + n, n + 1);
        if (i % 3 == 0) lines += R"({"DetailType":"DescriptionOnly","Description":"Note","DescriptionLineDetail":{"ServiceDate":"2024-03-01"}},)";
        // The subtotal is always last and has no trailing comma, which is what makes the commas
        // after the earlier lines valid.
        lines += base::format(R"({"DetailType":"SubTotalLineDetail","Amount":%@,"SubTotalLineDetail":{}})", i);
        invoices.push_back(base::format(
            R"({"Id":"b%@","SyncToken":"%@","CustomerRef":{"value":"c1"},"TotalAmt":%@.5,"Balance":%@,)"
            R"("TxnDate":"2024-02-01","DocNumber":"D%@","TxnTaxDetail":{"TotalTax":%@.01},)"
            R"("MetaData":{"CreateTime":"2024-01-01T10:00:00Z","LastUpdatedTime":"2024-02-0%@T10:00:00Z"},"Line":[%@]})",
            i, i % 3, i, i, i, i % 5, 1 + i % 9, lines));
    }
    std::string all = "[";
    // The comma is added once the text is longer than its opening bracket, so not before the first
    // invoice.
    for (const auto& one : invoices) all += (all.size() > 1 ? "," : "") + one;
    all += "]";
    const char* headers = "SELECT * FROM invoice_table_v3 ORDER BY id";
    const char* lines = "SELECT * FROM invoice_lineitemtable_v3 ORDER BY transactionId, lineNumber";

    // The count covers the deletions too, 90 in all, although they leave no header row.
    EXPECT_EQ(write(*da, all), invoices.size());
    const auto batchHeaders = rows(headers), batchLines = rows(lines);
    // 90 invoices less the 8 deleted ones. The line count below is a lower bound that guards
    // against comparing two nearly empty tables: the sales lines alone come to 121.
    EXPECT_EQ(batchHeaders.size(), 82u);
    EXPECT_GT(batchLines.size(), 100u);
    // Both tables are emptied so that the second pass inserts afresh, as the batch did. Otherwise
    // rows left from the batch could hide a line that the single writes fail to produce.
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM invoice_table_v3"));
    ASSERT_TRUE(manager->executeSQLUpdate("DELETE FROM invoice_lineitemtable_v3"));
    for (const auto& one : invoices) write(*da, "[" + one + "]");
    EXPECT_EQ(rows(headers), batchHeaders);
    EXPECT_EQ(rows(lines), batchLines);
}

// Lines come out in the order of the invoices and, within one, in their own order: l1, l2, l3. The
// invoice without lines in the middle adds nothing and leaves no gap.
TEST_F(InvoiceDATest, CollectedLinesFollowTheInvoices) {
    auto a = std::make_shared<ZKPInvoice>();
    auto b = std::make_shared<ZKPInvoice>();
    auto empty = std::make_shared<ZKPInvoice>();
    auto l1 = ZKPTransactionLineItem::makeInternal(), l2 = ZKPTransactionLineItem::makeInternal(),
         l3 = ZKPTransactionLineItem::makeInternal();
    a->setLineItems({l1, l2});
    b->setLineItems({l3});
    const auto lines = ZKPInvoiceDA::collectLineItems({a, empty, b});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], l1);
    EXPECT_EQ(lines[2], l3);
}

}  // namespace

namespace {

TEST_F(InvoiceDATest, CustomerListsReadTheInvoicesOfTheTable) {
    // The clock is fixed because being overdue depends on today. Both invoices are ten days late,
    // so the inactive customer is the sole reason for c2 to be missing.
    base::Clock::VirtualScope clock{base::Date(1709208000.0 + 86400)};  // 2024-03-01 12:00 UTC
    invoice("overdue", R"("Balance":40,"DueDate":"2024-02-20")");
    invoice("inactive", R"("Balance":40,"DueDate":"2024-02-20")", "c2");
    std::vector<std::string> ids;
    for (const auto& customer : ZKPCustomerDataAccessor::accessor()->getAllCustomersWithOverdueInvoices({}))
        ids.push_back(customer->internalId().value_or("?"));
    EXPECT_EQ(ids, (std::vector<std::string>{"c1"}));
}

TEST_F(InvoiceDATest, AListIsOneQueryWhenTheOtherAccessorsHoldTheirRowsInMemory) {
    write(*ZKPDataAccessor::accessor<ZKPTermsDA>(), R"([{"Id":"t1","Name":"Net 30","Active":true,"DueDays":30,
        "MetaData":{"LastUpdatedTime":"2024-01-01T00:00:00Z"}}])");
    for (const char* id : {"a", "b", "c", "d"}) invoice(id, R"("SalesTermRef":{"value":"t1"})");
    // Both caches are filled before tracing starts, so that their loading queries are not counted
    // against the list.
    ZKPCustomerDataAccessor::accessor()->readEntitiesIntoMemCache();
    ZKPDataAccessor::accessor<ZKPTermsDA>()->readEntitiesIntoMemCache();
    auto& statements = trace();
    const auto found = da->getInvoiceSummary(std::nullopt, {base::Value(std::string("1"))});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), 4u);
    for (const auto& read : *found) {
        ASSERT_TRUE(read->customer());
        ASSERT_TRUE(read->terms());
    }
    // One query of the invoices; the look-ups come from memory (the customer accessor asks once for the jobs
    // of the customer it answers).
    const auto own = accessorStatements(statements);
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own.front().find("FROM invoice_table_v3"), std::string::npos);
    // All four invoices share customer c1, so its jobs are asked for at most once. A look-up per
    // invoice would push the count past two.
    EXPECT_LE(own.size(), 2u);
    for (std::size_t i = 1; i < own.size(); ++i) EXPECT_NE(own[i].find("WHERE parentId=?"), std::string::npos) << own[i];
}

// ---- Queries and balances

std::vector<std::string> idsOf(const std::optional<std::vector<ZKPInvoiceDA::InvoicePtr>>& found) {
    // No list and an empty list both become an empty vector here. Tests for which the difference
    // matters check the optional itself.
    std::vector<std::string> ids;
    if (found)
        for (const auto& invoice : *found) ids.push_back(invoice->internalId().value_or("?"));
    return ids;
}

// Some list methods return a plain vector and others an optional one; this overload lets the tests
// treat them alike.
std::vector<std::string> idsOf(const std::vector<ZKPInvoiceDA::InvoicePtr>& found) { return idsOf(std::optional(found)); }

// Document numbers are text and sort as such, which is why the tests below use numbers of equal
// width, like 05 and 40.
const ZKPInvoiceDA::SortDescriptors byNumber = std::vector<ZKPSortDescriptor>{{"invoiceNumber", true}};
constexpr double kMarch1Noon = 1709208000.0 + 86400;  // 2024-03-01 12:00 UTC

// The due day is compared with today as a whole day, so an invoice due today is not overdue even
// at noon. The lists, the count and the balance must agree on this in each zone, and an invoice
// with nothing left to pay is in none of them.
TEST_F(InvoiceDATest, OverdueMeansADueDayBeforeTodaysDayInEveryZone) {
    invoice("today", R"("DueDate":"2024-03-01")");
    invoice("yesterday", R"("DueDate":"2024-02-29")");
    invoice("paid", R"("DueDate":"2024-02-29","Balance":0)");
    struct Case {
        const char* zone;
        // Noon in Kiritimati comes 14 hours before noon UTC, and in Etc/GMT+12 it comes 12 hours
        // after.
        double now;  // 1 March, local noon
    } cases[] = {{"Pacific/Kiritimati", kMarch1Noon - 14 * 3600}, {"UTC", kMarch1Noon}, {"Etc/GMT+12", kMarch1Noon + 12 * 3600}};
    for (const auto& c : cases) {
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier(c.zone));
        base::Clock::VirtualScope clock{base::Date(c.now)};
        EXPECT_EQ(idsOf(da->getAllOverdueInvoices(std::nullopt)), (std::vector<std::string>{"yesterday"})) << c.zone;
        EXPECT_EQ(idsOf(da->getAllOverdueInvoicesForCustomer("c1", std::nullopt)),
                  (std::vector<std::string>{"yesterday"})) << c.zone;
        EXPECT_EQ(da->getNumOverdueInvoices(), 1) << c.zone;
        // The customer here has nothing but its id, which is enough for the balance query. The 100
        // is the default balance of the one overdue invoice.
        EXPECT_EQ(da->getOverdueBalanceForCustomer(ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>("c1")),
                  base::Decimal::fromInt64(100)) << c.zone;
    }
}

// Open, unpaid and overdue all need a balance above zero, and paid needs exactly zero. A negative
// balance meets neither test, so such an invoice appears just in the lists that ignore the
// balance.
TEST_F(InvoiceDATest, AZeroBalanceIsPaidAndANegativeOneIsInNoList) {
    base::Clock::VirtualScope clock{base::Date(kMarch1Noon)};
    invoice("zero", R"("Balance":0,"DueDate":"2024-02-01")");
    invoice("negative", R"("Balance":-5,"DueDate":"2024-02-01")");
    invoice("positive", R"("Balance":5,"DueDate":"2024-02-01")");
    const std::vector<std::string> positive{"positive"}, zero{"zero"};
    EXPECT_EQ(idsOf(da->getAllOpenInvoices(std::nullopt)), positive);
    EXPECT_EQ(idsOf(da->getAllOverdueInvoices(std::nullopt)), positive);
    EXPECT_EQ(idsOf(da->getAllOpenInvoicesForCustomer("c1", std::nullopt)), positive);
    EXPECT_EQ(idsOf(da->getAllUnpaidInvoicesForCustomer("c1", std::nullopt)), positive);
    EXPECT_EQ(idsOf(da->getAllOverdueInvoicesForCustomer("c1", std::nullopt)), positive);
    EXPECT_EQ(idsOf(da->getAllPaidInvoices(std::nullopt)), zero);
    EXPECT_EQ(idsOf(da->getAllPaidInvoicesForCustomer("c1", std::nullopt)), zero);
    EXPECT_EQ(idsOf(da->getAllInvoicesForCustomer("c1", byNumber)), (std::vector<std::string>{"negative", "positive", "zero"}));
    // "Since" excludes the day given: all three are dated 1 February, so they follow 31 January,
    // but none follows 1 February.
    EXPECT_EQ(idsOf(da->getAllInvoicesSince(day("2024-01-31"), byNumber)).size(), 3u);
    EXPECT_FALSE(da->getAllInvoicesSince(day("2024-02-01"), byNumber));
}

// The customer's own invoices come first, then those of each job, and the sort applies inside each
// part. Number 05 of job j2 therefore stands last, although it is the lowest of all.
TEST_F(InvoiceDATest, CustomerAndJobsListsFollowTheIdsEachPartSortedByItself) {
    base::Clock::VirtualScope clock{base::Date(kMarch1Noon - 10 * 86400)};  // before every due day, in any zone
    // Both jobs belong to c1 and differ in BillWithParent, which matters for the unpaid list
    // alone.
    write(*ZKPCustomerDataAccessor::accessor(), R"([
        {"Id":"j1","DisplayName":"A","Active":true,"Job":true,"ParentRef":{"value":"c1"},"BillWithParent":true},
        {"Id":"j2","DisplayName":"B","Active":true,"Job":true,"ParentRef":{"value":"c1"},"BillWithParent":false}])");
    invoice("c-40", R"("DocNumber":"40")");
    invoice("c-30", R"("DocNumber":"30")");
    invoice("j1-20", R"("DocNumber":"20")", "j1");
    invoice("j1-10", R"("DocNumber":"10")", "j1");
    invoice("j2-05", R"("DocNumber":"05")", "j2");
    invoice("other", R"("DocNumber":"01")", "c2");
    EXPECT_EQ(idsOf(da->getAllOpenInvoicesForCustomerAndJobs("c1", byNumber)),
              (std::vector<std::string>{"c-30", "c-40", "j1-10", "j1-20", "j2-05"}));
    EXPECT_EQ(idsOf(da->getAllInvoicesForCustomerAndJobs("c1", byNumber)),
              (std::vector<std::string>{"c-30", "c-40", "j1-10", "j1-20", "j2-05"}));
    // Unpaid: only the jobs billed with their parent.
    EXPECT_EQ(idsOf(da->getAllUnpaidInvoicesForCustomerAndJobs("c1", byNumber)),
              (std::vector<std::string>{"c-30", "c-40", "j1-10", "j1-20"}));
    // Asked for a job, the list holds that job's own invoices and does not climb to the parent.
    EXPECT_EQ(idsOf(da->getAllOpenInvoicesForCustomerAndJobs("j1", byNumber)), (std::vector<std::string>{"j1-10", "j1-20"}));
    EXPECT_TRUE(da->getAllPaidInvoicesForCustomerAndJobs("c1", byNumber).empty());
    EXPECT_TRUE(da->getAllOverdueInvoicesForCustomerAndJobs("c1", byNumber).empty());  // nothing due before today

    // Sending the invoices again with a zero balance moves them from open to paid. It also resets
    // their document numbers to the default, so the check below counts them and leaves the order
    // alone.
    for (const auto& [id, customer] : std::vector<std::pair<std::string, std::string>>{
             {"c-40", "c1"}, {"c-30", "c1"}, {"j1-20", "j1"}, {"j1-10", "j1"}, {"j2-05", "j2"}})
        invoice(id, R"("Balance":0)", customer);
    EXPECT_EQ(idsOf(da->getAllPaidInvoicesForCustomerAndJobs("c1", byNumber)).size(), 5u);
    EXPECT_TRUE(da->getAllOpenInvoicesForCustomerAndJobs("c1", byNumber).empty());
    // The list for one customer answers with no value when nothing matches, while the one for
    // customer and jobs above answers with an empty vector.
    EXPECT_FALSE(da->getAllOpenInvoicesForCustomer("c1", byNumber));
}

// The counts leave out deleted invoices but not pending ones or those of an inactive customer.
// Overdue are "inactive" and "pending", making 2, and "due" brings the total to 3. The overdue
// list drops those two and is left with nothing, so a count must not be used as the length of a
// list.
TEST_F(InvoiceDATest, TheCountsTakeEveryLiveInvoiceAndTheListsDoNot) {
    base::Clock::VirtualScope clock{base::Date(kMarch1Noon)};
    invoice("inactive", R"("DueDate":"2024-02-01")", "c2");
    invoice("pending", R"("DueDate":"2024-02-01","TxnStatus":"Pending")");
    invoice("deleted", R"("DueDate":"2024-02-01","Deleted":true)");
    invoice("due", R"("DueDate":"2024-03-05")");
    EXPECT_EQ(da->getNumOverdueInvoices(), 2);
    EXPECT_EQ(da->getNumInvoices(), 3);
    EXPECT_FALSE(da->getAllOverdueInvoices(std::nullopt));
}

// Noon UTC on 31 March is 02:00 on 1 April in Kiritimati, so counting by local month would move m2
// to April. The result has one dictionary per month with its name as the key, and a month without
// invoices, like April here, gets no entry.
TEST_F(InvoiceDATest, InvoicesByMonthAreCountedInUTCMonthsNewestFirst) {
    EXPECT_TRUE(da->getNumInvoicesByMonth().empty());
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier("Pacific/Kiritimati"));
    invoice("m1", R"("TxnDate":"2024-03-01")");
    invoice("m2", R"("TxnDate":"2024-03-31")");
    invoice("y1", R"("TxnDate":"2024-05-01")");
    const auto months = da->getNumInvoicesByMonth();
    ASSERT_EQ(months.size(), 2u);
    ASSERT_EQ(months[0].size(), 1u);
    ASSERT_EQ(months[1].size(), 1u);
    EXPECT_EQ(*months[0].find("2024-05")->asDecimal(), base::Decimal::fromInt64(1));
    EXPECT_EQ(*months[1].find("2024-03")->asDecimal(), base::Decimal::fromInt64(2));
}

// The null in the extra member overrides the default day, so "none" is stored without one. If a
// missing day sorted below the real ones, it would wrongly be taken as the oldest.
TEST_F(InvoiceDATest, TheOldestAndNewestLeaveOutInvoicesWithoutADay) {
    EXPECT_FALSE(da->getOldestInvoiceSummary());
    EXPECT_FALSE(da->getNewestInvoiceSummary());
    invoice("none", R"("TxnDate":null)");
    invoice("mid", R"("TxnDate":"2024-02-10")");
    invoice("old", R"("TxnDate":"2024-01-10")");
    invoice("new", R"("TxnDate":"2024-03-10")");
    ASSERT_TRUE(da->getOldestInvoiceSummary());
    EXPECT_EQ(da->getOldestInvoiceSummary()->internalId(), "old");
    EXPECT_EQ(da->getNewestInvoiceSummary()->internalId(), "new");
}

// For c1 the open sum is 10 + 15 = 25: the pending 7 is left out and the invoice without a status
// is counted. Just the 10 is past its due day, as the 15 falls due on 10 March.
TEST_F(InvoiceDATest, BalancesSumTheOpenInvoicesOneWithoutAStatusIncluded) {
    base::Clock::VirtualScope clock{base::Date(kMarch1Noon)};
    invoice("overdue", R"("Balance":10,"DueDate":"2024-02-01","TxnStatus":"Payable")");
    invoice("nostatus", R"("Balance":15,"DueDate":"2024-03-10")");
    invoice("pending", R"("Balance":7,"DueDate":"2024-02-01","TxnStatus":"Pending")");
    invoice("paid", R"("Balance":0,"DueDate":"2024-02-01")");
    invoice("inactive", R"("Balance":3,"DueDate":"2024-02-01")", "c2");
    const auto c1 = ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>("c1");
    const auto c2 = ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>("c2");
    EXPECT_EQ(da->getOpenBalanceForCustomer(c1), base::Decimal::fromInt64(25));
    EXPECT_EQ(da->getOverdueBalanceForCustomer(c1), base::Decimal::fromInt64(10));
    EXPECT_EQ(da->getOpenBalanceForCustomer(c2), base::Decimal::fromInt64(3));  // active or not
    // A customer without invoices has no balance at all, which is not the same as a balance of
    // zero.
    EXPECT_EQ(da->getOpenBalanceForCustomer(ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>("c3")), std::nullopt);
    // With 2 as the second argument the answer is zero, even though c1 has open invoices.
    EXPECT_EQ(da->calculateBalanceForCustomer(c1, 2), base::Decimal());
}

// The open and overdue balances are exact sums: eleven invoices of 9,999,999,999,999.99 are
// 109999999999999.89 (a real sum gives 110000000000000); an invoice whose balance is no decimal number (as a
// damaged file holds it) is left out with a log line.
TEST_F(InvoiceDATest, BalancesAreExactSumsAndLeaveOutADamagedInvoice) {
    base::Clock::VirtualScope clock{base::Date(kMarch1Noon)};
    for (int i = 0; i < 11; ++i)
        invoice("big" + std::to_string(i), R"("TotalAmt":9999999999999.99,"Balance":9999999999999.99,"DueDate":"2024-02-01")");
    // Due on 10 March, so it is open but not overdue: it adds 98765432109876.54 to the overdue
    // sum, giving 208765432109876.43.
    invoice("wide", R"("TotalAmt":98765432109876.54,"Balance":98765432109876.54,"DueDate":"2024-03-10")");
    // Inserted with plain SQL to get a text into the balance column. It has neither a status nor a
    // due day, so the open balance is the query that comes across it.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO invoice_table_v3 (id, customerId, balance, deleted) VALUES ('bad', 'c1', 'NaN', 0)"));
    zktest::LogCapture log;
    const auto c1 = ZKPEntityBase::hollowInstanceWithId<ZKPCustomer>("c1");
    EXPECT_EQ(da->getOverdueBalanceForCustomer(c1), base::Decimal::fromString("109999999999999.89"));
    EXPECT_EQ(da->getOpenBalanceForCustomer(c1), base::Decimal::fromString("208765432109876.43"));
    EXPECT_NE(log.text().find("Leaving out invoice bad: a text value is not a decimal number"), std::string::npos);
}

// Invoices of two customers are interleaved through one list, and the cost must grow with the
// number of customers, not of invoices: five invoices, two customers, three statements.
TEST_F(InvoiceDATest, AListResolvesEachCustomerOfItsInvoices) {
    write(*ZKPCustomerDataAccessor::accessor(), R"([{"Id":"c3","DisplayName":"Cy","Active":true}])");
    for (const char* id : {"a", "b", "c"}) invoice(id);
    for (const char* id : {"d", "e"}) invoice(id, "", "c3");
    ZKPCustomerDataAccessor::accessor()->readEntitiesIntoMemCache();
    auto& statements = trace();
    const auto found = da->getAllOpenInvoices(byNumber);
    ASSERT_EQ(idsOf(found), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Compared as objects: invoices of the same customer share one instance.
    EXPECT_EQ((*found)[0]->customer(), (*found)[2]->customer());
    ASSERT_TRUE((*found)[3]->customer());
    EXPECT_EQ((*found)[3]->customer()->name(), "Cy");
    // The invoices, then one statement for each customer's jobs.
    EXPECT_EQ(accessorStatements(statements).size(), 3u);
}

}  // namespace

/*
 * Exercises the estimate: its starting values, expiry count, conversion to an invoice, validation,
 * copying, and its JSON, archive and v2 forms. The fixture sets up a US harness with shared
 * company preferences, and quoted() builds an estimate that is ready to convert, which single
 * tests then alter. Dates are held as noon UTC of a day, and tests that depend on the day repeat
 * their checks in several time zones. Conversion has three outcomes, an invoice, a null invoice or
 * an error, and the tests keep them apart.
 */
#include "model/accounting/ZKPEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/Clock.h"
#include "base/Unarchiver.h"
#include "dto/ZKPNvsEstimateModOperation.h"
#include "dto/ZKPNvsEstimateReadOperation.h"
#include "dto/ZKPNvsTransaction.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPSalesTaxScheme.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;
using OptionalString = std::optional<std::string>;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }
// Expected dates are worked out from the same clock the model uses, so they stay right when a test
// moves that clock.
base::Date today() { return sameDayNoonUTC(base::Clock::now()); }

// The number of days doubles as the id, so a test can tell from "30" whose terms were taken.
std::shared_ptr<ZKPTerms> termsOfDays(std::int64_t days) {
    auto made = std::make_shared<ZKPTerms>();
    made->setInternalId(std::to_string(days));
    made->setDueDays(days);
    return made;
}

// Passing null as id gives a customer that has a name but no id, which validation has to refuse.
// Null terms are allowed too.
std::shared_ptr<ZKPCustomer> customerWith(std::shared_ptr<ZKPTerms> terms, const char* id = "C1") {
    auto made = std::make_shared<ZKPCustomer>();
    made->setName(std::string("Ann"));
    if (id) made->setInternalId(std::string(id));
    made->setTerms(std::move(terms));
    return made;
}

class EstimateTest : public ::testing::Test {
protected:
    EstimateTest()
        : harness_(TransactionModelHarness::Profile::US, base::Dictionary{{"salesTaxScheme", "ZKWSalesTaxScheme"}}) {
        // Both members are already constructed when this body runs. The provider gets the
        // fixture's own preferences, so a test can change prefs_ later and the model sees it.
        harness_.provider().preferences = prefs_;
    }
    // An estimate of one line of 100 for a customer with the terms, itself on other terms.
    std::shared_ptr<ZKPEstimate> quoted(OptionalString status, std::shared_ptr<ZKPTerms> customerTerms) {
        // The values are picked to be told apart after a conversion: terms of 60 days, a date ten
        // days back and the number E-7 must not turn up in an invoice by accident.
        auto made = std::make_shared<ZKPEstimate>();
        made->setStatus(std::move(status));
        made->setLineItems({SalesLines::regular("100")});
        made->setTotalAmount(dec("100"));
        made->setCustomer(customerWith(std::move(customerTerms)));
        made->setTerms(termsOfDays(60));
        made->setRawTxnDate(dateByAddingDaysUTC(today(), -10));
        made->setEstimateNumber(std::string("E-7"));
        made->setExpirationDate(today());
        return made;
    }

    TransactionModelHarness harness_;
    std::shared_ptr<ZKPCompanyPreferences> prefs_ = std::make_shared<ZKPCompanyPreferences>();
};

}  // namespace

TEST_F(EstimateTest, ClassConstantsAndStart) {
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPEstimate>(), "estimate");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPEstimate>(), "Estimate");
    EXPECT_EQ(ZKPEstimate::getDefaultTemplateName(), "Custom Estimate");
    EXPECT_TRUE(ZKPEstimate::nvsReadOperation());
    EXPECT_TRUE(ZKPEstimate::nvsModOperation());
    ZKPEstimate estimate;
    EXPECT_EQ(estimate.getType(), "estimate");
    EXPECT_EQ(estimate.status(), OptionalString("Pending"));
    // An estimate constructed directly is not active; one made through transactionWithCustomer()
    // is, and it also takes over the customer's terms.
    EXPECT_FALSE(estimate.isActive());
    EXPECT_EQ(&estimate.convertToInvoiceKlass(), &ZKPInvoice::runtimeClass);
    // The general transaction number and the estimate number are the same value.
    estimate.setTxnNumber(std::string("9"));
    EXPECT_EQ(estimate.estimateNumber(), OptionalString("9"));

    const auto made = ZKPEstimate::transactionWithCustomer(customerWith(termsOfDays(30)));
    EXPECT_TRUE(made->isActive());
    EXPECT_EQ(made->status(), OptionalString("Pending"));
    EXPECT_EQ(made->terms()->internalId(), OptionalString("30"));
}

// Builds its own harness in place of the fixture, because the initial status comes from the
// configuration the harness is constructed with.
TEST(EstimateStatusTest, ANewEstimateTakesTheConfiguredInitialStatus) {
    TransactionModelHarness harness(TransactionModelHarness::Profile::US,
                                    base::Dictionary{{"initialEstimateStatus", "Accepted"}});
    // A null customer is accepted here; the estimate simply has none.
    const auto made = ZKPEstimate::transactionWithCustomer(nullptr);
    EXPECT_TRUE(made->isActive());
    EXPECT_EQ(made->status(), OptionalString("Accepted"));
}

TEST_F(EstimateTest, DaysExpiredCountFromTheHeldDayToTodayOnce) {
    // The count is positive after the expiration day and negative before it: a day three days
    // ahead gives -3, and today gives 0.
    const struct {
        int expiresInDays;
        std::int32_t expired;
    } cases[] = {{-1, 1}, {0, 0}, {3, -3}};
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        // The zone changes before the dates are built, and the count must be the same in each
        // zone. A shift by one would mean that the held UTC day was read as a local time.
        harness_.useZone(zone);
        for (const auto& c : cases) {
            ZKPEstimate estimate;
            estimate.setExpirationDate(dateByAddingDaysUTC(today(), c.expiresInDays));
            EXPECT_EQ(estimate.numDaysExpired(), c.expired) << zone << " " << c.expiresInDays;
        }
    }
    harness_.useZone(TransactionModelHarness::kPinnedZone);
    ZKPEstimate estimate;
    estimate.setExpirationDate(dateByAddingDaysUTC(today(), -1));
    EXPECT_EQ(estimate.numDaysExpired(), 1);
    // One day passes, yet the getter repeats its first answer. Code that needs a fresh value has
    // to call calcNumDaysExpired(), which then gives 2.
    base::Clock::advance(86400);
    EXPECT_EQ(estimate.numDaysExpired(), 1) << "kept once computed";
    estimate.calcNumDaysExpired();
    EXPECT_EQ(estimate.numDaysExpired(), 2);
    EXPECT_EQ(ZKPEstimate().numDaysExpired(), 0) << "no expiration date";
}

TEST_F(EstimateTest, OnlyClosedAndRejectedEstimatesDoNotConvert) {
    const struct {
        OptionalString status;
        bool converts;
    } cases[] = {{"Accepted", true}, {"Pending", true}, {std::nullopt, true}, {"Closed", false}, {"Rejected", false}};
    for (const auto& c : cases) {
        const auto estimate = quoted(c.status, nullptr);
        EXPECT_EQ(estimate->canConvertToInvoice(), c.converts) << c.status.value_or("none");
        const auto invoice = estimate->convertToInvoice();
        // A refused conversion is not an error: the result holds a value, and that value is a null
        // invoice. Callers therefore have to check both the result and the pointer.
        ASSERT_TRUE(invoice.has_value()) << c.status.value_or("none") << " gives no error";
        EXPECT_EQ(*invoice != nullptr, c.converts) << c.status.value_or("none");
    }
}

TEST_F(EstimateTest, TheConvertedInvoiceIsDatedTodayPayableOnTheCustomersTerms) {
    prefs_->setStringValue(std::string("Thanks"), PREFS_DEFAULT_CUSTOMER_MESSAGE);
    const struct {
        const char* name;
        std::shared_ptr<ZKPTerms> customerTerms;
        std::shared_ptr<ZKPTerms> estimateTerms;
        std::shared_ptr<ZKPTerms> companyTerms;
        // Days from today to the expected due date. The customer's terms win over the estimate's,
        // and the company default is used when neither is set.
        std::optional<int> dueInDays;
    } cases[] = {
        {"customer's terms over the estimate's", termsOfDays(30), termsOfDays(60), termsOfDays(15), 30},
        {"the estimate's terms without customer terms", nullptr, termsOfDays(60), termsOfDays(15), 60},
        {"company default without any terms", nullptr, nullptr, termsOfDays(15), 15},
    };
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        harness_.useZone(zone);
        for (const auto& c : cases) {
            // Set for every case, because the preferences are shared by the whole fixture and
            // would otherwise keep the terms of the case before.
            prefs_->setDefaultSalesTerms(c.companyTerms);
            auto estimate = quoted(std::string("Accepted"), c.customerTerms);
            estimate->setTerms(c.estimateTerms);
            const auto converted = estimate->convertToInvoice();
            // Checks both layers, error and null, before the invoice is dereferenced.
            ASSERT_TRUE(converted && *converted) << c.name;
            const auto& invoice = **converted;
            EXPECT_EQ(invoice.rawTxnDate(), today()) << c.name << zone;
            // Noon is 12 times 3600, or 43200 seconds into a UTC day of 86400.
            EXPECT_EQ(std::fmod(invoice.rawTxnDate()->timeIntervalSince1970(), 86400.0), 43200.0) << zone;
            EXPECT_EQ(invoice.status(), OptionalString("Payable")) << c.name;
            ASSERT_TRUE(invoice.terms()) << c.name;
            // The due date counts from today, not from the estimate's own date ten days ago: terms
            // of 30 days fall due 30 days from now.
            EXPECT_EQ(invoice.rawDueDate(), dateByAddingDaysUTC(today(), *c.dueInDays)) << c.name << zone;
            EXPECT_EQ(invoice.msg(), OptionalString("Thanks")) << c.name;
            // The number E-7 stays with the estimate, and the invoice starts without one.
            EXPECT_EQ(invoice.invoiceNumber(), std::nullopt) << c.name;
            // The invoice lists no source estimate, even though it was made from one.
            EXPECT_TRUE(invoice.estimates().empty()) << c.name;
        }
    }
}

TEST_F(EstimateTest, AFailedCopyAnswersTheConversionCodes) {
    auto empty = quoted(std::string("Accepted"), nullptr);
    // An accepted status lets the conversion begin, so the missing lines surface as an error and
    // not as a null invoice.
    empty->setLineItems({});
    auto converted = empty->convertToInvoice();
    ASSERT_FALSE(converted.has_value());
    EXPECT_EQ(converted.error().code(), ZKPEstimate::kErrorCannotConvert);

    // Saved at 25 for two at 10: the copy works out 20.
    auto changed = quoted(std::string("Accepted"), nullptr);
    auto line = SalesLines::line("Service", "10", false, "2");
    // Sets the amount apart from price times quantity. The total below is also 25, so the estimate
    // agrees with itself and the difference appears only in the recomputed copy.
    line->setRawAmount(dec("25"));
    changed->setLineItems({line});
    changed->setTotalAmount(dec("25"));
    changed->setTaxScheme(ZKPSalesTaxScheme::sharedInstance());
    converted = changed->convertToInvoice();
    ASSERT_FALSE(converted.has_value());
    EXPECT_EQ(converted.error().code(), ZKPEstimate::kErrorConvertedAmountDiffers);
}

TEST_F(EstimateTest, LocalizedStatuses) {
    const struct {
        // A missing status stays missing and is not shown as "Pending". "Converted" has a text as
        // well, although no other test here uses that status.
        OptionalString status;
        OptionalString text;
    } cases[] = {{"Pending", "Pending"},   {"Accepted", "Accepted"}, {"Closed", "Closed"},
                 {"Rejected", "Rejected"}, {"Converted", "Converted"}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZKPEstimate::localizedStatusForStatus(c.status), c.text) << c.status.value_or("none");
        ZKPEstimate estimate;
        estimate.setStatus(c.status);
        EXPECT_EQ(estimate.localizedStatus(), c.text);
    }
}

TEST_F(EstimateTest, TheBodyWritesStatusAcceptanceAndDays) {
    for (const auto zone : TransactionModelHarness::dayModelZones()) {
        harness_.useZone(zone);
        ZKPEstimate estimate;
        estimate.setStatus(std::string("Accepted"));
        estimate.setAcceptedBy(std::string("Bo"));
        // Noon UTC leaves hours of room on both sides, and the body must still name the UTC day in
        // each zone.
        estimate.setExpirationDate(base::Date(1700049600));  // 2023-11-15 at 12:00 UTC
        estimate.setAcceptedDate(base::Date(1699963200));    // 2023-11-14 at 12:00 UTC
        const auto body = estimate.toV3Dictionary();
        EXPECT_EQ(jsonValueForKeyPath(body, "TxnStatus"), base::Value("Accepted"));
        EXPECT_EQ(jsonValueForKeyPath(body, "AcceptedBy"), base::Value("Bo"));
        EXPECT_EQ(jsonValueForKeyPath(body, "ExpirationDate"), base::Value("2023-11-15")) << zone;
        EXPECT_EQ(jsonValueForKeyPath(body, "AcceptedDate"), base::Value("2023-11-14")) << zone;
    }
    ZKPEstimate bare;
    // A new estimate starts as "Pending", so the status has to be cleared for its key to
    // disappear.
    bare.setStatus(std::nullopt);
    const auto body = bare.toV3Dictionary();
    // Unset values are left out of the body altogether; they are not written as null or empty
    // text.
    for (const char* key : {"TxnStatus", "AcceptedBy", "ExpirationDate", "AcceptedDate"})
        EXPECT_EQ(jsonValueForKeyPath(body, key), std::nullopt) << key;
}

// Each failing case breaks one rule and keeps the rest valid, so the code can be traced to that
// rule. The long number has 22 characters.
TEST_F(EstimateTest, ValidationCodes) {
    const struct {
        const char* name;
        bool lines;
        const char* customerId;
        const char* number;
        // No code means that validation has to succeed.
        std::optional<std::int64_t> code;
    } cases[] = {
        {"no lines", false, "C1", "1", ZKPEstimate::kErrorNoLines},
        {"number too long", true, "C1", "1234567890123456789012", ZKPEstimate::kErrorNumberTooLong},
        {"customer without id", true, nullptr, "1", ZKPEstimate::kErrorNoCustomer},
        {"valid", true, "C1", "1", std::nullopt},
    };
    for (const auto& c : cases) {
        ZKPEstimate estimate;
        estimate.setTemplate(std::make_shared<ZKPTemplate>());
        estimate.setTotalAmount(dec("10"));
        if (c.lines) estimate.setLineItems({SalesLines::regular("10")});
        estimate.setCustomer(customerWith(nullptr, c.customerId));
        estimate.setEstimateNumber(std::string(c.number));
        const auto result = estimate.validate();
        // Stops the test on a mismatch, since error() may be read only from a failed result.
        ASSERT_EQ(result.has_value(), !c.code) << c.name;
        if (c.code) {
            EXPECT_EQ(result.error().code(), *c.code) << c.name;
        }
    }
    ZKPEstimate negative;
    negative.setTotalAmount(dec("-1"));
    // The amount rule is called by itself, because this estimate also lacks lines and a customer,
    // which could fail first in validate().
    const auto amount = negative.validateAmount();
    ASSERT_FALSE(amount);
    EXPECT_EQ(amount.error().code(), ZKPEstimate::kErrorAmount);
}

TEST_F(EstimateTest, CopiesAreActiveWithTheInitialStatusAndReceivedOnesNumbered) {
    auto estimate = quoted(std::string("Accepted"), nullptr);
    // A copy is a new estimate: "Accepted" falls back to the initial "Pending", and the number is
    // dropped.
    const auto copied = estimate->copyTransaction(ZKPEstimate::runtimeClass);
    ASSERT_TRUE(copied && *copied);
    const auto copy = std::dynamic_pointer_cast<ZKPEstimate>(*copied);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isActive());
    EXPECT_EQ(copy->status(), OptionalString("Pending"));
    EXPECT_EQ(copy->estimateNumber(), std::nullopt);

    ZKPEstimate target;
    // Copying the identity does the opposite and carries the number and the expiration date
    // across.
    estimate->copyIdentityTo(target);
    EXPECT_EQ(target.estimateNumber(), OptionalString("E-7"));
    EXPECT_EQ(target.expirationDate(), estimate->expirationDate());

    base::Dictionary body;
    estimate->fudgeServerJSONData(body);
    // The body does not get the estimate's own E-7, on which stoll would throw, but a number
    // between 0 and 9998.
    const auto number = std::stoll(body.find("estimateNumber")->stringValue());
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 9998);
}

TEST_F(EstimateTest, ArchivesTheCountAsRead) {
    auto estimate = std::make_shared<ZKPEstimate>();
    estimate->setIsActive(true);
    estimate->setAcceptedBy(std::string("Bo"));
    estimate->setExpirationDate(dateByAddingDaysUTC(today(), -2));
    // The count has not been read before this point, so archiving itself has to work it out and
    // store it.
    const auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(estimate)));
    ASSERT_TRUE(data);
    base::Clock::advance(86400);
    const auto archived = base::Unarchiver::unarchivedObjectOfClass<ZKPEstimate>(*data);
    ASSERT_TRUE(archived && *archived);
    EXPECT_TRUE((*archived)->isActive());
    EXPECT_EQ((*archived)->acceptedBy(), OptionalString("Bo"));
    EXPECT_EQ((*archived)->expirationDate(), estimate->expirationDate());
    // The clock has moved on a day, and a fresh count would give 3. The stored 2 shows that the
    // archived value is used after decoding.
    EXPECT_EQ((*archived)->numDaysExpired(), 2);
}

TEST_F(EstimateTest, TheV2HeaderCarriesNumberActiveStatusAndTerms) {
    for (const bool active : {true, false}) {
        auto estimate = quoted(std::string("Accepted"), nullptr);
        estimate->setIsActive(active);
        // The record starts empty and toNvsV2Dto() supplies its header, which is why the header is
        // checked before its members are read.
        ZKPNvsTransaction record;
        estimate->toNvsV2Dto(record);
        ASSERT_TRUE(record.header());
        EXPECT_EQ(record.header()->docNumber(), OptionalString("E-7"));
        // The header status reflects the active flag, not the estimate's own status, which is
        // "Accepted" in both rounds.
        EXPECT_EQ(record.header()->status(), OptionalString(active ? "Active" : "NotActive"));
        // The customer has no terms here, so the id comes from the estimate's own 60-day terms.
        ASSERT_TRUE(record.header()->salesTermId());
    }
}

/*
 * Checks the V3 body that ZKPTaxItemSummary writes and which of its fields survive a copy, an
 * archive and the description. The summaries come from a factory that takes the rate, the taxable
 * net subtotal, the tax amount and the percent, in that order; further fields are set afterwards.
 * Whether TaxDelta is written also depends on a switch in a shared informant, which the fixture
 * registers under the name its configuration uses. The bodies are compared as JSON text or key by
 * key.
 */
#include "model/accounting/ZKPTaxItemSummary.h"

#include <gtest/gtest.h>

#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/JSON.h"
#include "base/Unarchiver.h"
#include "config/ZKPPlatformConfiguration.h"

using accountingtest::TestEnablingInformant;
using accountingtest::TransactionModelHarness;

namespace {

// Amounts are given as text, so values such as 17.5 or -0.01 never pass through a binary
// floating-point number.
base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// A body that cannot be written becomes a fixed text, so the comparison fails with a readable
// message.
std::string json(const base::Dictionary& body) { return base::JSON::write(base::Value(body)).value_or("(unwritable)"); }

// Either argument may be nullopt, which gives a rate without an id or one without a percent of its
// own.
std::shared_ptr<ZKPSalesTax> rate(std::optional<std::string> id, std::optional<base::Decimal> percent) {
    auto made = std::make_shared<ZKPSalesTax>();
    made->setInternalId(std::move(id));
    made->setName("VAT");
    made->setTaxRate(std::move(percent));
    return made;
}

// The global profile with the test informant, whose switches the tests set.
class TaxItemSummaryTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the harness already holds the name when
    // the class is registered under it. The lambda returns the shared instance, so the object
    // whose switch a test sets is the one found by that name.
    TaxItemSummaryTest() {
        ZKPPlatformConfiguration::registerSharedInstance("TestEnablingInformant",
                                                         [] { return TestEnablingInformant::sharedInstance(); });
    }
    TransactionModelHarness harness{TransactionModelHarness::Profile::Global,
                                    base::Dictionary{{"enablingInformant", "TestEnablingInformant"}}};
};

}  // namespace

TEST_F(TaxItemSummaryTest, AFactoryMadeSummarySendsNetAmountTaxableZero) {
    const auto summary = ZKPTaxItemSummary::summaryWithTaxItem(rate("7", dec("20")), dec("100"), dec("20"), dec("20"));
    // The factory leaves the displayed subtotal at zero although the taxable subtotal is 100.
    // NetAmountTaxable is taken from the displayed one, hence the 0 in the body below.
    EXPECT_EQ(summary->displayedTaxableNetSubtotal(), base::Decimal());
    EXPECT_FALSE(summary->isCustomAmount());
    EXPECT_FALSE(summary->taxDelta().has_value());
    EXPECT_FALSE(summary->absoluteTaxableNetSubtotal().has_value());
    EXPECT_EQ(json(summary->toV3Dictionary()),
              R"({"DetailType":"TaxLineDetail","TaxLineDetail":{"TaxRateRef":{"value":"7"},"PercentBased":true,)"
              R"("TaxPercent":20,"NetAmountTaxable":0},"Amount":20})");
}

TEST_F(TaxItemSummaryTest, ARateWithoutIdSendsAnEmptyTaxRateRef) {
    const auto summary = ZKPTaxItemSummary::summaryWithTaxItem(rate(std::nullopt, dec("5")), dec("10"), std::nullopt,
                                                               dec("5"));
    const base::Dictionary body = summary->toV3Dictionary();
    // With no tax amount the Amount key is left out, not written as null or 0, while TaxRateRef
    // stays as an empty object.
    EXPECT_EQ(json(body), R"({"DetailType":"TaxLineDetail","TaxLineDetail":{"TaxRateRef":{},"PercentBased":true,)"
                          R"("TaxPercent":5,"NetAmountTaxable":0}})");
}

TEST_F(TaxItemSummaryTest, ThePercentSentIsTheRatesOwn) {
    // The summary's 17.5 and the rate's 20 differ, so the check can tell which of them was sent.
    auto summary = ZKPTaxItemSummary::summaryWithTaxItem(rate("7", dec("20")), dec("100"), dec("17.5"), dec("17.5"));
    summary->setDisplayedTaxableNetSubtotal(dec("99.5"));
    // The detail is copied out, because the dictionary it belongs to is a temporary that ends with
    // this statement.
    const base::Dictionary detail = *summary->toV3Dictionary().get("TaxLineDetail").asDictionary();
    EXPECT_EQ(summary->taxPercent(), dec("17.5"));
    EXPECT_EQ(detail.get("TaxPercent"), base::Value(dec("20")));
    EXPECT_EQ(detail.get("NetAmountTaxable"), base::Value(dec("99.5")));
    // A rate of dated values has no percent of its own to send.
    summary->setTaxItem(rate("8", std::nullopt));
    EXPECT_FALSE(summary->toV3Dictionary().get("TaxLineDetail").asDictionary()->contains("TaxPercent"));
}

TEST_F(TaxItemSummaryTest, TaxDeltaIsSentOnlyWhileTheInformantAllowsIt) {
    struct Case {
        bool enabled;
        std::optional<base::Decimal> delta;
        bool sent;
    };
    // TaxDelta needs both the switch and a value, so of the four combinations only the second row
    // sends it.
    for (const Case& c : {Case{false, dec("-0.01"), false}, Case{true, dec("-0.01"), true}, Case{true, std::nullopt, false},
                          Case{false, std::nullopt, false}}) {
        // The switch lives in the shared instance and keeps the last row's value, so each pass
        // must set it before the body is built.
        TestEnablingInformant::sharedInstance()->taxDelta = c.enabled;
        auto summary = ZKPTaxItemSummary::summaryWithTaxItem(rate("7", dec("20")), dec("100"), dec("20"), dec("20"));
        summary->setTaxDelta(c.delta);
        const base::Dictionary detail = *summary->toV3Dictionary().get("TaxLineDetail").asDictionary();
        EXPECT_EQ(detail.contains("TaxDelta"), c.sent) << c.enabled;
        if (c.sent) {
            // Rows marked as sent always hold a delta, so there is a value to dereference.
            EXPECT_EQ(detail.get("TaxDelta"), base::Value(*c.delta));
        }
    }
}

TEST_F(TaxItemSummaryTest, ACopyHoldsNoTaxDeltaNorAbsoluteSubtotal) {
    // Percent 19 against the rate's 20, and displayed 101 against 100, make a mix-up of fields
    // visible in the copy.
    auto summary = ZKPTaxItemSummary::summaryWithTaxItem(rate("7", dec("20")), dec("100"), dec("20"), dec("19"));
    summary->setDisplayedTaxableNetSubtotal(dec("101"));
    summary->setIsCustomAmount(true);
    summary->setTaxDelta(dec("0.5"));
    summary->setAbsoluteTaxableNetSubtotal(dec("140"));
    const auto copy = std::static_pointer_cast<ZKPTaxItemSummary>(summary->copy());
    EXPECT_FALSE(copy->taxDelta().has_value());
    EXPECT_FALSE(copy->absoluteTaxableNetSubtotal().has_value());
    // The rate is duplicated: another object with the same id. A later change to the copy's rate
    // does not reach the original's.
    EXPECT_NE(copy->taxItem(), summary->taxItem());
    EXPECT_EQ(copy->taxItem()->internalId(), "7");
    EXPECT_EQ(copy->taxableNetSubtotal(), dec("100"));
    EXPECT_EQ(copy->displayedTaxableNetSubtotal(), dec("101"));
    EXPECT_EQ(copy->taxAmount(), dec("20"));
    EXPECT_EQ(copy->taxPercent(), dec("19"));
    EXPECT_TRUE(copy->isCustomAmount());
}

TEST_F(TaxItemSummaryTest, TheArchiveKeepsAllButThePercentAndTheDelta) {
    auto summary = ZKPTaxItemSummary::summaryWithTaxItem(rate("7", dec("20")), dec("100"), dec("20"), dec("19"));
    summary->setIsCustomAmount(true);
    summary->setTaxDelta(dec("0.5"));
    summary->setAbsoluteTaxableNetSubtotal(dec("140"));
    const auto data = base::Archiver::archivedData(base::Value(summary));
    ASSERT_TRUE(data.has_value());
    const auto archived = base::Unarchiver::unarchivedObjectOfClass<ZKPTaxItemSummary>(*data);
    ASSERT_TRUE(archived.has_value() && *archived);
    const auto& read = *archived;
    EXPECT_EQ(read->taxItem()->internalId(), "7");
    EXPECT_EQ(read->taxableNetSubtotal(), dec("100"));
    // The displayed subtotal was never set here, so zero is the factory's value coming back.
    EXPECT_EQ(read->displayedTaxableNetSubtotal(), base::Decimal());
    EXPECT_EQ(read->taxAmount(), dec("20"));
    EXPECT_EQ(read->absoluteTaxableNetSubtotal(), dec("140"));
    EXPECT_TRUE(read->isCustomAmount());
    // The 19 is gone after reading, and it is not filled in from the rate's 20. Code that needs
    // the percent after unarchiving has to set it again.
    EXPECT_FALSE(read->taxPercent().has_value());
    EXPECT_FALSE(read->taxDelta().has_value());
}

TEST_F(TaxItemSummaryTest, Description) {
    // A summary may have no rate at all; the description then prints (null) for it, as it does for
    // the missing delta.
    auto summary = ZKPTaxItemSummary::summaryWithTaxItem(nullptr, dec("100"), dec("20"), dec("20"));
    EXPECT_EQ(summary->description(),
              "#ZKPTaxItemSummary: [taxItem=(null); taxableNetSubtotal=100; displayedTaxableNetSubtotal=0; "
              "taxPercent=20; taxAmount=20; isCustomAmount=NO; taxDelta=(null)]");
}

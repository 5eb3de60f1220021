/*
 * Checks how the tax scheme named under the salesTaxScheme key is found, how a transaction keeps
 * it and when line edits ask for it, and then taxes and validates invoices under the shipped
 * configuration. The first tests put small configurations in place through scoped objects and read
 * the calls noted by a shared recording scheme. The later fixture points the resource folder at
 * the source tree and resets the shared bundle, locale and app configuration around each test. Its
 * tests must choose a company country before they use the configuration.
 */
#include "model/accounting/ZKPTaxSchemeProtocol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "CoreZK/support/RecordingTaxScheme.h"
#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "CoreZK/support/UTMTaxCodes.h"
#include "base/Bundle.h"
#include "base/Locale.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPKeptTaxScheme.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKPUTMScheme.h"
#include "model/accounting/ZKWSalesTaxScheme.h"
#include "model/accounting/ZKWUTMScheme.h"

using accountingtest::FakeFinancialDataProvider;
using accountingtest::RecordingTaxScheme;
using accountingtest::SalesLines;
using accountingtest::TestPlatformConfiguration;
using accountingtest::TransactionModelHarness;
using accountingtest::UTMTaxCodes;
using Profile = TransactionModelHarness::Profile;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

base::Dictionary schemeKey(const char* name) { return base::Dictionary{{"salesTaxScheme", name}}; }

// Editing is turned on last. A later test counts exactly one recorded call after its own
// setQuantity, so setting the item and quantity here must not reach the scheme.
std::shared_ptr<ZKPTransactionLineItem> editingItemLine() {
    auto line = ZKPTransactionLineItem::makeInternal();
    auto sold = ZKPItem::itemWithType(std::string("Service"));
    sold->setInternalId(std::string("5"));
    line->setItem(sold);
    line->setQuantity(dec("4"));
    line->setEditing(true);
    return line;
}

}  // namespace

TEST(TaxSchemeProtocolTest, ChangeTypesHaveTheirValues) {
    // The numbers themselves are pinned, so inserting a change type before these would fail here.
    EXPECT_EQ(ZKPLineChangeQuantity, 1);
    EXPECT_EQ(ZKPLineChangeRate, 2);
    EXPECT_EQ(ZKPLineChangeAmount, 3);
    EXPECT_EQ(ZKPLineChangeTaxCode, 4);
}

TEST(TaxSchemeProtocolTest, NoSchemeFoundForAMissingKeyANonTextOrAnUnknownName) {
    // The key is missing, holds a number, names nothing known, or names a model class that is not
    // a tax scheme. Each gives a null scheme, so callers have to check for one.
    const base::Dictionary cases[] = {base::Dictionary{}, base::Dictionary{{"salesTaxScheme", 7}},
                                      schemeKey("NoSuchScheme"), schemeKey("ZKPTransaction")};
    for (const auto& keys : cases) {
        TestPlatformConfiguration configuration(keys);
        EXPECT_EQ(ZKPTaxSchemeProtocol::configured(), nullptr);
    }
    TestPlatformConfiguration configuration(schemeKey("ZKPUTMScheme"));
    EXPECT_EQ(ZKPTaxSchemeProtocol::configured(), ZKPUTMScheme::sharedInstance());
}

TEST(TaxSchemeProtocolTest, TheUTMSchemeHasEmptyDefaults) {
    TransactionModelHarness harness(Profile::Global);
    const auto& scheme = *ZKPUTMScheme::sharedInstance();
    auto line = editingItemLine();
    line->setAmount(dec("10"));
    // A null transaction with index -1 is what a line without a transaction passes on.
    scheme.calculateForLineItem(*line, ZKPLineChangeAmount, nullptr, -1);
    EXPECT_EQ(line->amount(), dec("10"));
    // The answer is nullopt and not zero, so a caller can tell "no result" from an amount of 0.
    EXPECT_EQ(scheme.amountForLineItem(*line, {}), std::nullopt);
    EXPECT_EQ(scheme.grossRateFromGrossAmount(dec("10"), dec("1"), dec("10"), true), std::nullopt);
    EXPECT_EQ(scheme.balanceFromTotalAmount(dec("10"), dec("2"), std::nullopt), std::nullopt);
}

TEST(TaxSchemeProtocolTest, WithoutASchemeALineEditChangesOnlyTheLinesOwnFields) {
    TransactionModelHarness harness(Profile::US, schemeKey("NoSuchScheme"));
    auto txn = std::make_shared<ZKPBillableTransaction>();
    txn->setTotalAmount(dec("7"));
    txn->setBalance(dec("7"));
    auto line = editingItemLine();
    // The link is made in both directions, so the line could reach the totals; that they stay at 7
    // is then due to the missing scheme alone.
    line->setTransaction(txn);
    txn->setLineItems({line});
    line->setAmount(dec("10"));
    EXPECT_EQ(line->amount(), dec("10"));
    // The line works this out without a scheme: 10 / 4 = 2.5, with the quantity from
    // editingItemLine().
    EXPECT_EQ(line->unitPrice(), dec("2.5"));
    EXPECT_EQ(txn->totalAmount(), dec("7"));
    EXPECT_EQ(txn->balance(), dec("7"));
}

TEST(TaxSchemeProtocolTest, ATransactionKeepsItsSchemeWhileEveryLineEditAsksAgain) {
    RecordingTaxScheme::registerScheme();
    auto recording = RecordingTaxScheme::sharedInstance();
    TestPlatformConfiguration first(schemeKey("RecordingTaxScheme"));
    ZKPKeptTaxScheme kept;
    EXPECT_EQ(kept.get(), recording);

    // The second configuration is made while the first still exists. Locals are destroyed in
    // reverse order, so it also goes first.
    TestPlatformConfiguration second(schemeKey("ZKPUTMScheme"));
    EXPECT_EQ(kept.get(), recording) << "kept after the first look-up";
    ZKPKeptTaxScheme later;
    EXPECT_EQ(later.get(), ZKPUTMScheme::sharedInstance()) << "a new transaction asks the new configuration";
    auto line = editingItemLine();
    line->setAmount(dec("10"));
    EXPECT_TRUE(recording->lineCalls.empty()) << "the line asked the configuration, not the kept scheme";

    // Setting null makes the holder forget its scheme, and the next get() looks it up in the
    // configuration current at that time, the second one.
    kept.set(nullptr);
    EXPECT_EQ(kept.get(), ZKPUTMScheme::sharedInstance());
}

TEST(TaxSchemeProtocolTest, AFailedLookUpIsAskedAgainOnTheNextUse) {
    RecordingTaxScheme::registerScheme();
    ZKPKeptTaxScheme kept;
    {
        // The inner scope ends this configuration before the next is made. The same holder is used
        // in both, which shows that a null result is not remembered.
        TestPlatformConfiguration none(schemeKey("NoSuchScheme"));
        EXPECT_EQ(kept.get(), nullptr);
    }
    TestPlatformConfiguration configured(schemeKey("RecordingTaxScheme"));
    EXPECT_EQ(kept.get(), RecordingTaxScheme::sharedInstance());
}

TEST(TaxSchemeProtocolTest, ALineWithoutTransactionReachesTheSchemeWithNone) {
    RecordingTaxScheme::registerScheme();
    TransactionModelHarness harness(Profile::US, schemeKey("RecordingTaxScheme"));
    auto line = editingItemLine();
    line->setQuantity(dec("2"));
    // This is a reference to the shared scheme's own list, so the second edit's call appears in it
    // without fetching it again.
    const auto& calls = RecordingTaxScheme::sharedInstance()->lineCalls;
    ASSERT_EQ(calls.size(), 1u);
    // The address is compared: the scheme receives the edited line itself, not a copy, and can
    // write its results into it.
    EXPECT_EQ(calls[0].line, line.get());
    EXPECT_EQ(calls[0].changeType, ZKPLineChangeQuantity);
    EXPECT_EQ(calls[0].transaction, nullptr);
    EXPECT_EQ(calls[0].index, -1);

    auto txn = std::make_shared<ZKPBillableTransaction>();
    line->setTransaction(txn);
    line->setQuantity(dec("3"));
    // The count rises from 1 to 2, so attaching the transaction made no call of its own; only the
    // quantity edit did.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].transaction, txn);
}

// ---- The shipped configuration

namespace {

// The resources the client ships (the source tree's own), the en_US locale, the V3 data services and the
// in-memory data provider with sales tax on; the configuration path as the company controller makes it
// (no data source, "global" for every country but the United States) with the company's country.
class ShippedConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("ZK_SOURCE_DIR");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without the source folder.
        ASSERT_NE(source, nullptr);
        // The old value is copied into a string, because the pointer from getenv may not stay
        // valid once setenv changes the variable.
        if (const char* resources = std::getenv("ZK_RESOURCES_DIR")) saved_ = resources;
        setenv("ZK_RESOURCES_DIR", (std::string(source) + "/resources").c_str(), 1);
        // The reset comes after the variable is set, so that the main bundle is next made from the
        // new folder.
        base::Bundle::resetMain();
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
        // Cleaned up before the version is set, since a cleanup afterwards would discard it.
        ZKPAppConfig::cleanup();
        ZKPAppConfig::sharedInstance()->setDefaultCDMVersion("V3");
        provider_->salesTaxEnabled = true;
        provider_->companyInfo = std::make_shared<ZKPCompanyInfo>();
    }
    void TearDown() override {
        ZKPAppConfig::cleanup();
        base::Locale::setCurrentForTesting(std::nullopt);
        // A variable that was not set before is removed again, not left empty. The bundle is reset
        // after this, so later tests do not see the folder used here.
        if (saved_) setenv("ZK_RESOURCES_DIR", saved_->c_str(), 1);
        else unsetenv("ZK_RESOURCES_DIR");
        base::Bundle::resetMain();
    }

    static void useCompanyCountry(const char* country) {
        auto path = ZKPPlatformConfigurationPath::pathWithDatasource(std::nullopt);
        // The split flag and the country are set before the path is handed over. A test may call
        // this again to change country, as the loops below do.
        path->setSplitUSAndGlobal(true);
        path->setCountry(std::string(country));
        ZKPAppConfig::sharedInstance()->setConfigurationWithPath(path);
    }
    // For a taxable customer; an edited invoice takes the customer's tax code as a new one does.
    static std::shared_ptr<ZKPInvoice> invoiceOf(ZKPTransaction::LineList lines, bool editing = false) {
        auto invoice = std::make_shared<ZKPInvoice>();
        invoice->setEditing(editing);
        invoice->setTemplate(std::make_shared<ZKPTemplate>());
        // The customer is completed, tax code included, before it is attached, so the invoice
        // finds the code there when it takes the customer.
        auto customer = std::make_shared<ZKPCustomer>();
        customer->setName(std::string("Harbor Bakery"));
        customer->setInternalId(std::string("58"));
        customer->setSalesTaxCode(SalesLines::code(true));
        invoice->setCustomer(customer);
        invoice->setInvoiceNumber(std::string("1001"));
        invoice->setLineItems(std::move(lines));
        return invoice;
    }
    static std::shared_ptr<ZKPTransactionLineItem> globalLine(const char* amount,
                                                             const std::shared_ptr<ZKPSalesTaxCode>& code) {
        auto line = ZKPTransactionLineItem::makeInternal();
        line->setItem(ZKPItem::itemWithType(std::string("Service")));
        line->setQuantity(dec("1"));
        line->setRawUnitPrice(dec(amount));
        // Only net values and the code are given here, so any tax found on the line later comes
        // from recalculate().
        line->setRawAmount(dec(amount));
        line->setRawSalesTaxCode(code);
        return line;
    }
    // The code of the refusal; none when the document validates.
    static std::optional<std::int64_t> refusal(const ZKPValidationResult& result) {
        // A result that tests true means valid; error() is read only in the other branch, where
        // there is one.
        return result ? std::nullopt : std::optional<std::int64_t>(result.error().code());
    }

    // These members exist before SetUp and last until after TearDown, so both can use the provider
    // and the saved value.
    base::Clock::VirtualScope clock_;
    FakeFinancialDataProvider::Installed provider_ = FakeFinancialDataProvider::install();
    std::optional<std::string> saved_;
};

}  // namespace

TEST_F(ShippedConfigurationTest, AUSInvoiceIsTaxedByTheOnlineSchemeAndValidates) {
    useCompanyCountry("US");
    // The cast checks the class that was found, so a name leading to some other scheme fails here
    // and not later in the amounts.
    ASSERT_TRUE(std::dynamic_pointer_cast<const ZKWSalesTaxScheme>(ZKPTaxSchemeProtocol::configured()))
        << "us.PlatformConfiguration.plist names the online US scheme";
    auto invoice = invoiceOf({SalesLines::regular("100"), SalesLines::regular("20", false)}, true);
    invoice->setSalesTax(SalesLines::rate("8.25"));
    ASSERT_TRUE(invoice->recalculate());
    EXPECT_EQ(invoice->taxAmount(), dec("8.25"));
    // The second line is not taxable, so the tax is 8.25% of 100 alone: 100 + 20 + 8.25 = 128.25.
    EXPECT_EQ(invoice->totalAmount(), dec("128.25"));
    EXPECT_EQ(invoice->balance(), dec("128.25"));
    EXPECT_EQ(refusal(invoice->validate()), std::nullopt);
}

TEST_F(ShippedConfigurationTest, AGlobalInvoiceIsTaxedLineByLineByTheGlobalSchemeAndValidates) {
    useCompanyCountry("GB");
    // With the US split off, GB must land on the global files; the scheme check below depends on
    // this.
    ASSERT_TRUE(ZKPAppConfig::sharedInstance()->configurationPath()->isGlobal());
    ASSERT_TRUE(std::dynamic_pointer_cast<const ZKWUTMScheme>(ZKPTaxSchemeProtocol::configured()))
        << "global.PlatformConfiguration.plist names the global scheme";
    const auto standard = UTMTaxCodes::code({UTMTaxCodes::usage(UTMTaxCodes::rate("20", "1"))}, "S");
    const auto reduced = UTMTaxCodes::code({UTMTaxCodes::usage(UTMTaxCodes::rate("5", "2"))}, "R");
    auto invoice = invoiceOf({globalLine("100", standard), globalLine("20.10", reduced)}, true);
    ASSERT_TRUE(invoice->recalculate());
    EXPECT_EQ(invoice->lineItems()[0]->taxAmount(), dec("20.00"));
    EXPECT_EQ(invoice->lineItems()[1]->taxAmount(), dec("1.01"));  // 1.005, rounded on its line
    // The document's tax is the sum of its lines, 20.00 + 1.01. The total adds it to the net
    // 120.10, giving 141.11.
    EXPECT_EQ(invoice->taxAmount(), dec("21.01"));
    EXPECT_EQ(invoice->totalAmount(), dec("141.11"));
    EXPECT_EQ(refusal(invoice->validate()), std::nullopt);
}

TEST_F(ShippedConfigurationTest, AmountsAboveTheShippedMaximumAreRefused) {
    // Code 1006 is the document's refusal and 1005 the line's own. Two lines of 50,000,000,000.00
    // each pass alone, but their total of 100,000,000,000.00 does not. With a single line of that
    // amount both are refused, and the document still answers with its own code.
    const struct {
        const char* country;
        const char* lineAmount;
        int lines;
        std::optional<std::int64_t> documentCode;
        std::optional<std::int64_t> lineCode;
    } cases[] = {
        {"US", "49999999999.99", 2, std::nullopt, std::nullopt},  // 99,999,999,999.98
        {"US", "50000000000.00", 2, 1006, std::nullopt},          // a total one cent above the maximum
        {"US", "100000000000.00", 1, 1006, 1005},                 // and a line above it too
        {"GB", "50000000000.00", 2, 1006, std::nullopt},
        {"GB", "100000000000.00", 1, 1006, 1005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.lineAmount);
        useCompanyCountry(c.country);
        ZKPTransaction::LineList lines;
        std::shared_ptr<ZKPTransactionLineItem> first;
        for (int i = 0; i < c.lines; ++i) {
            // The lines are not taxable, so the document total is exactly the line amount times
            // the count.
            auto line = SalesLines::regular(c.lineAmount, false);
            // The unit price stays at 1 while the amount is huge, so only the amount comes near
            // the maximum.
            line->setRawUnitPrice(dec("1"));
            // All lines of a case are alike, so validating the first one stands for the rest.
            if (!first) first = line;
            lines.push_back(line);
        }
        auto invoice = invoiceOf(lines);
        // Nothing is recalculated in this test, so the total and the balance have to be set by
        // hand to match the lines.
        invoice->setTotalAmount(dec(c.lineAmount) * base::Decimal::fromInt64(c.lines));
        invoice->setBalance(invoice->totalAmount());
        EXPECT_EQ(refusal(invoice->validate()), c.documentCode);
        EXPECT_EQ(refusal(first->validate()), c.lineCode);
    }
}

// The transactions model's test profiles name the classes the shipped files name.
TEST_F(ShippedConfigurationTest, TheTestProfilesNameTheShippedClasses) {
    const char* classKeys[] = {"salesTaxScheme",        "enablingInformant",     "addressValidator",
                               "customerValidator",     "emailAddressValidator", "phoneNumberValidator",
                               "vendorValidator",       "companyInfoValidator"};
    // Each country is paired with the keys its harness profile uses; GB stands for the global
    // files. If the two sides drifted apart, tests run on the harness would exercise other classes
    // than the shipped ones.
    const struct {
        const char* country;
        base::Dictionary profile;
    } profiles[] = {{"US", TransactionModelHarness::usKeys()}, {"GB", TransactionModelHarness::globalKeys()}};
    for (const auto& p : profiles) {
        useCompanyCountry(p.country);
        const auto shipped = ZKPAppConfig::configuration();
        for (const char* key : classKeys) {
            const base::Value* named = p.profile.find(key);
            // Fatal because the pointer is dereferenced next; a key missing from a profile ends
            // the whole test.
            ASSERT_NE(named, nullptr) << p.country << " " << key;
            EXPECT_EQ(named->stringValue(), shipped->objectForKey(key).stringValue()) << p.country << " " << key;
            // Equal names are not enough, as both sides could name a class that cannot be found,
            // so the look-up itself is checked too.
            EXPECT_NE(shipped->classForKey(key), nullptr) << p.country << " " << key << " names a class";
        }
    }
}

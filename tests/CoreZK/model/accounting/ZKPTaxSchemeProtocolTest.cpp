#include "model/accounting/ZKPTaxSchemeProtocol.h"

#include <gtest/gtest.h>

#include "CoreZK/support/RecordingTaxScheme.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPKeptTaxScheme.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKPUTMScheme.h"

using accountingtest::RecordingTaxScheme;
using accountingtest::TestPlatformConfiguration;
using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

base::Dictionary schemeKey(const char* name) { return base::Dictionary{{"salesTaxScheme", name}}; }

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
    EXPECT_EQ(ZKPLineChangeQuantity, 1);
    EXPECT_EQ(ZKPLineChangeRate, 2);
    EXPECT_EQ(ZKPLineChangeAmount, 3);
    EXPECT_EQ(ZKPLineChangeTaxCode, 4);
}

TEST(TaxSchemeProtocolTest, NoSchemeFoundForAMissingKeyANonTextOrAnUnknownName) {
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
    scheme.calculateForLineItem(*line, ZKPLineChangeAmount, nullptr, -1);
    EXPECT_EQ(line->amount(), dec("10"));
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
    line->setTransaction(txn);
    txn->setLineItems({line});
    line->setAmount(dec("10"));
    EXPECT_EQ(line->amount(), dec("10"));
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

    TestPlatformConfiguration second(schemeKey("ZKPUTMScheme"));
    EXPECT_EQ(kept.get(), recording) << "kept after the first look-up";
    ZKPKeptTaxScheme later;
    EXPECT_EQ(later.get(), ZKPUTMScheme::sharedInstance()) << "a new transaction asks the new configuration";
    auto line = editingItemLine();
    line->setAmount(dec("10"));
    EXPECT_TRUE(recording->lineCalls.empty()) << "the line asked the configuration, not the kept scheme";

    kept.set(nullptr);
    EXPECT_EQ(kept.get(), ZKPUTMScheme::sharedInstance());
}

TEST(TaxSchemeProtocolTest, AFailedLookUpIsAskedAgainOnTheNextUse) {
    RecordingTaxScheme::registerScheme();
    ZKPKeptTaxScheme kept;
    {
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
    const auto& calls = RecordingTaxScheme::sharedInstance()->lineCalls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].line, line.get());
    EXPECT_EQ(calls[0].changeType, ZKPLineChangeQuantity);
    EXPECT_EQ(calls[0].transaction, nullptr);
    EXPECT_EQ(calls[0].index, -1);

    auto txn = std::make_shared<ZKPBillableTransaction>();
    line->setTransaction(txn);
    line->setQuantity(dec("3"));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].transaction, txn);
}

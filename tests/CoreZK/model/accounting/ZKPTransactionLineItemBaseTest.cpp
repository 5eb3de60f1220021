/*
 * Pins down how the base transaction line is written to the V3 JSON body, the V2 record, XML, the
 * archive and its text description, and how its derived values are computed. Tests usually build a
 * harness first, which installs a US or global profile, then fill a line through its setters and
 * compare the output with literal text or values. Which members appear depends on the profile, on
 * configuration overrides and on the flags of a shared informant. That informant outlives a single
 * test, so tests that rely on it set its flags themselves. Later tests cover the item and discount
 * slots, the limits and the flags.
 */
#include "model/accounting/ZKPTransactionLineItemBase.h"

#include <gtest/gtest.h>

#include <chrono>

#include "CoreZK/support/TransactionModelHarness.h"
#include "base/Archiver.h"
#include "base/JSON.h"
#include "base/Unarchiver.h"
#include "config/ZKPPlatformConfiguration.h"
#include "dto/ZKPNvsTxnLineItem.h"
#include "model/accounting/ZKPDiscount.h"
#include "xml/ZKPObjectXMLMapping.h"

using accountingtest::TestEnablingInformant;
using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

// The fallback text makes a body that cannot be written show up as a readable mismatch, where
// dereferencing an empty result would be undefined.
std::string json(const base::Dictionary& body) { return base::JSON::write(base::Value(body)).value_or("(unwritable)"); }

base::Date noonUTC(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    // Counts whole days since 1970 and adds twelve hours, so the moment lies in the middle of the
    // UTC day. The date is therefore fixed independently of the zone in force when a test runs.
    const auto days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    return base::Date(static_cast<double>(days) * 86400.0 + 12 * 3600.0);
}

std::shared_ptr<ZKPItem> item(const char* id, const char* type = "Service") {
    auto made = ZKPItem::itemWithType(std::string(type));
    made->setInternalId(std::string(id));
    // The name is built from the id, so the id ZKW!5 gives "Item ZKW!5", which the V2 record test
    // expects as the item name.
    made->setName(std::string("Item ") + id);
    return made;
}

std::shared_ptr<ZKPDiscount> discountItem(const char* id) {
    auto made = std::make_shared<ZKPDiscount>();
    made->setInternalId(std::string(id));
    made->setName("Loyalty");
    return made;
}

std::shared_ptr<ZKPSalesTaxCode> taxCode(std::optional<std::string> id) {
    auto made = std::make_shared<ZKPSalesTaxCode>();
    made->setInternalId(std::move(id));
    made->setName("Standard");
    return made;
}

// A line that names the sales line's class key, as the subclasses do.
class ClassKeyLine : public ZKPTransactionLineItemBase {
public:
    // The dotted path tells where the class id goes: inside the sales detail, under ClassRef, as
    // its value. With a category whose id is 44, the detail gains a ClassRef of {"value":"44"}.
    // Returning a path here also switches on Description and DetailType.
    std::optional<std::string> categoryClassRef() const override { return "SalesItemLineDetail.ClassRef.value"; }
};

// Ties the informant to the name that the harness configuration passes as "enablingInformant".
// Tests call this before building the harness, so the name can be resolved when a line asks for
// its settings.
void registerTestInformant() {
    ZKPPlatformConfiguration::registerSharedInstance("TestEnablingInformant",
                                                     [] { return TestEnablingInformant::sharedInstance(); });
}

}  // namespace

TEST(TransactionLineItemBaseTest, AnItemLineWithoutStoredQuantityWritesNoQty) {
    TransactionModelHarness harness(Profile::Global);
    // Price 2.5 and amount 10 would imply a quantity of 4, yet the body must not contain a derived
    // Qty. The comparison uses the whole JSON text, so it also fixes the order of the members.
    ZKPTransactionLineItemBase line;
    line.setItem(item("5"));
    line.setUnitPrice(dec("2.5"));
    line.setAmount(dec("10"));
    line.setSalesTaxCode(taxCode("3"));
    line.setInternalId("1");
    line.setLineNumber(1);
    EXPECT_EQ(json(line.toV3Dictionary()),
              R"({"SalesItemLineDetail":{"ItemRef":{"value":"5"},"UnitPrice":2.5,"TaxCodeRef":{"value":"3"}},)"
              R"("Amount":10,"Id":"1","LineNum":1})");
    // Once the 4 is actually stored, it is written, which shows that the absence above came from
    // the missing value and not from the profile.
    line.setQuantity(dec("4"));
    EXPECT_EQ(line.toV3Dictionary().get("SalesItemLineDetail").asDictionary()->get("Qty"), base::Value(dec("4")));
}

TEST(TransactionLineItemBaseTest, GrossRateAndTaxInclusiveAmountNeedTheInformantAndTheGlobalModel) {
    registerTestInformant();
    struct Case {
        Profile profile;
        bool enabled;
        bool written;
    };
    // The first case meets both conditions. The second switches the informant off under the global
    // profile, and the third leaves it on under the US profile; either change alone must remove
    // both members.
    for (const Case& c : {Case{Profile::Global, true, true}, Case{Profile::Global, false, false},
                          Case{Profile::US, true, false}}) {
        TransactionModelHarness harness(c.profile, base::Dictionary{{"enablingInformant", "TestEnablingInformant"}});
        // Both flags are assigned on every pass because the informant is shared, so the values
        // from the previous case would otherwise carry over.
        TestEnablingInformant::sharedInstance()->grossRate = c.enabled;
        TestEnablingInformant::sharedInstance()->grossAmount = c.enabled;
        ZKPTransactionLineItemBase line;
        line.setItem(item("5"));
        line.setGrossRate(dec("3"));
        line.setGrossAmount(dec("12"));
        // The detail is copied out because the body it comes from is a temporary that ends with
        // this statement; a pointer into it would dangle in the checks below.
        const base::Dictionary detail = *line.toV3Dictionary().get("SalesItemLineDetail").asDictionary();
        EXPECT_EQ(detail.contains("GrossRate"), c.written);
        EXPECT_EQ(detail.contains("TaxInclusiveAmt"), c.written);
        if (c.written) {
            EXPECT_EQ(detail.get("GrossRate"), base::Value(dec("3")));
            EXPECT_EQ(detail.get("TaxInclusiveAmt"), base::Value(dec("12")));
        }
    }
}

TEST(TransactionLineItemBaseTest, ABodyScopeKeepsTheSettingsItTookAndRestoresTheOuterOnes) {
    registerTestInformant();
    TransactionModelHarness harness(Profile::Global, base::Dictionary{{"enablingInformant", "TestEnablingInformant"}});
    const auto informant = TestEnablingInformant::sharedInstance();
    ZKPTransactionLineItemBase line;
    line.setItem(item("5"));
    line.setGrossRate(dec("3"));
    // Builds a fresh body on each call, so the answer reflects the settings in force at that
    // moment and nothing is remembered from an earlier body.
    const auto writesGrossRate = [&] {
        return line.toV3Dictionary().get("SalesItemLineDetail").asDictionary()->contains("GrossRate");
    };
    informant->grossRate = true;
    {
        // Takes the settings when constructed, here with the gross rate on. Switching the
        // informant off on the next line must not change bodies written while this scope is the
        // innermost one.
        const ZKPTransactionLineItemBase::V3BodyScope outer;
        informant->grossRate = false;
        EXPECT_TRUE(writesGrossRate());
        {
            // A nested scope takes its own reading, now off, and hides the outer one. When it
            // ends, the outer reading of on applies again, although the informant itself still
            // says off.
            const ZKPTransactionLineItemBase::V3BodyScope inner;
            EXPECT_FALSE(writesGrossRate());
        }
        EXPECT_TRUE(writesGrossRate());
    }
    // With no scope left, the informant is asked directly, and its flag has been off since the
    // middle of the outer block.
    EXPECT_FALSE(writesGrossRate());
}

TEST(TransactionLineItemBaseTest, AnItemLineWritesIntoTheDetailAlreadyInTheBody) {
    TransactionModelHarness harness(Profile::Global);
    ZKPTransactionLineItemBase line;
    line.setItem(item("5"));
    line.setAmount(dec("10"));
    // The starting body holds values that compete with the line: Qty 9 and UnitPrice 4 must go
    // because the line stores neither, Amount 1 must become 10, and Kept must survive. The
    // reference to item 5 is added to the existing detail, so writing merges into the nested
    // dictionary and does not replace it.
    base::Dictionary body{{"SalesItemLineDetail", base::Dictionary{{"Qty", 9}, {"Kept", 1}, {"UnitPrice", 4}}},
                          {"Amount", 1}};
    line.toV3Map(body);
    // No stored quantity nor price removes them; the other members stay where they are.
    EXPECT_EQ(json(body), R"({"SalesItemLineDetail":{"Kept":1,"ItemRef":{"value":"5"},"TaxCodeRef":{}},"Amount":10})");
}

TEST(TransactionLineItemBaseTest, TheUSTaxModelOf2012WritesThePseudoCodesWhateverTheCode) {
    TransactionModelHarness harness(Profile::US);  // "zkwUSTaxModel2012" true
    // The code's own id 17 must not reach the body in this model. The taxable flag alone picks the
    // value: TAX when it is set, NON when it is not.
    for (const bool taxable : {true, false}) {
        ZKPTransactionLineItemBase line;
        line.setItem(item("5"));
        line.setSalesTaxCode(taxCode("17"));
        line.setIsTaxable(taxable);
        EXPECT_EQ(line.toV3Dictionary().get("SalesItemLineDetail").asDictionary()->get("TaxCodeRef"),
                  base::Value(base::Dictionary{{"value", taxable ? "TAX" : "NON"}}));
    }
    // Built while the first harness is still alive, this one puts its own configuration in force
    // with the model switched off. The same kind of line then writes the id 17 of its code, even
    // though it is marked taxable.
    TransactionModelHarness without(Profile::US, base::Dictionary{{"zkwUSTaxModel2012", false}});
    ZKPTransactionLineItemBase line;
    line.setItem(item("5"));
    line.setSalesTaxCode(taxCode("17"));
    line.setIsTaxable(true);
    EXPECT_EQ(line.toV3Dictionary().get("SalesItemLineDetail").asDictionary()->get("TaxCodeRef"),
              base::Value(base::Dictionary{{"value", "17"}}));
}

TEST(TransactionLineItemBaseTest, DescriptionOnlyLinesByProfile) {
    struct Case {
        Profile profile;
        std::optional<std::string> codeId;
        const char* expected;
    };
    // A line without an item is written with amount 0, although 50 is stored. The global profile
    // adds a DescriptionLineDetail even when it is empty, and puts the tax code in it if there is
    // one. The US profile leaves the detail out in both cases. The text "Thanks" does not appear,
    // because this class names no class key.
    for (const Case& c :
         {Case{Profile::Global, std::nullopt, R"({"DescriptionLineDetail":{},"Amount":0,"Id":"2"})"},
          Case{Profile::Global, "9", R"({"DescriptionLineDetail":{"TaxCodeRef":{"value":"9"}},"Amount":0,"Id":"2"})"},
          Case{Profile::US, std::nullopt, R"({"Amount":0,"Id":"2"})"},
          Case{Profile::US, "9", R"({"Amount":0,"Id":"2"})"}}) {
        TransactionModelHarness harness(c.profile);
        ZKPTransactionLineItemBase line;
        line.setInternalId("2");
        line.setAmount(dec("50"));
        line.setDescriptionText("Thanks");
        // Without an id no code object is set, so the first and third cases test a missing code
        // and not a code lacking an id.
        if (c.codeId) line.setSalesTaxCode(taxCode(c.codeId));
        EXPECT_EQ(json(line.toV3Dictionary()), c.expected) << (c.profile == Profile::US ? "US " : "global ")
                                                           << c.codeId.value_or("(none)");
    }
}

TEST(TransactionLineItemBaseTest, OnlyALineNamingAClassKeyWritesDescriptionAndDetailType) {
    TransactionModelHarness harness(Profile::US);
    auto category = std::make_shared<ZKPClass>();
    category->setInternalId("44");

    // The plain base line serves as the control: it has the same item, category and text as the
    // line below, but names no class key, so none of the three is written from the category or the
    // text.
    ZKPTransactionLineItemBase base;
    base.setItem(item("5"));
    base.setCategory(category);
    base.setDescriptionText("Hours");
    const base::Dictionary baseBody = base.toV3Dictionary();
    EXPECT_FALSE(baseBody.contains("Description"));
    EXPECT_FALSE(baseBody.contains("DetailType"));
    EXPECT_FALSE(baseBody.get("SalesItemLineDetail").asDictionary()->contains("ClassRef"));

    ClassKeyLine itemLine;
    itemLine.setItem(item("5"));
    itemLine.setCategory(category);
    itemLine.setDescriptionText("Hours");
    const base::Dictionary body = itemLine.toV3Dictionary();
    EXPECT_EQ(body.get("Description"), base::Value("Hours"));
    EXPECT_EQ(body.get("DetailType"), base::Value("SalesItemLineDetail"));
    EXPECT_EQ(body.get("SalesItemLineDetail").asDictionary()->get("ClassRef"),
              base::Value(base::Dictionary{{"value", "44"}}));

    // With no item the line becomes a description-only line: the amount 50 is written as 0, and
    // the service date moves into DescriptionLineDetail, which appears here even under the US
    // profile. Amount comes before the detail in this text, and the comparison is sensitive to
    // that order.
    ClassKeyLine comment;
    comment.setAmount(dec("50"));
    comment.setServiceDate(noonUTC(2024, 3, 1));
    const base::Dictionary commentBody = comment.toV3Dictionary();
    EXPECT_EQ(json(commentBody), R"({"Amount":0,"DescriptionLineDetail":{"ServiceDate":"2024-03-01"},)"
                                 R"("DetailType":"DescriptionOnly"})");
}

TEST(TransactionLineItemBaseTest, AServiceDateIsWrittenAsItsDayInEveryZone) {
    TransactionModelHarness harness(Profile::US);
    ZKPTransactionLineItemBase line;
    line.setItem(item("5"));
    // A leap day makes a slip easy to see: one day either way would print 2024-02-28 or
    // 2024-03-01. The line is filled once, and then only the zone changes between bodies.
    line.setServiceDate(noonUTC(2024, 2, 29));
    for (std::string_view zone : TransactionModelHarness::dayModelZones()) {
        harness.useZone(zone);
        EXPECT_EQ(line.toV3Dictionary().get("SalesItemLineDetail").asDictionary()->get("ServiceDate"),
                  base::Value("2024-02-29"))
            << zone;
    }
}

TEST(TransactionLineItemBaseTest, SettingVItemChoosesTheSlotByKind) {
    TransactionModelHarness harness(Profile::US);
    ZKPTransactionLineItemBase line;
    const auto service = item("5");
    const auto discount = discountItem("6");
    // Each call fills the slot that fits the kind of object and empties the other one, so after
    // the discount is set the service item is gone, and the other way round.
    line.setVItem(service);
    line.setVItem(discount);
    EXPECT_EQ(line.item(), nullptr);
    EXPECT_EQ(line.discount(), discount);
    EXPECT_EQ(line.vItem(), discount);
    line.setVItem(service);
    EXPECT_EQ(line.item(), service);
    EXPECT_EQ(line.discount(), nullptr);
    // An item read with the discount type is a discount too.
    const auto readDiscount = item("7", "Discount");
    line.setVItem(readDiscount);
    EXPECT_EQ(line.item(), nullptr);
    EXPECT_EQ(line.discount(), readDiscount);
    // Null clears whichever slot was in use, here the discount. This also gives the next step an
    // empty line to start from.
    line.setVItem(nullptr);
    EXPECT_EQ(line.vItem(), nullptr);
    // Both set directly: the item wins.
    line.setItem(service);
    // The direct setters do not clear the opposite slot, unlike setVItem, so both can be filled at
    // once. That is why vItem needs a fixed precedence.
    line.setDiscount(discount);
    EXPECT_EQ(line.vItem(), service);
}

TEST(TransactionLineItemBaseTest, ADiscountLineHidesItsXMLPriceAndPercent) {
    TransactionModelHarness harness(Profile::US);
    ZKPTransactionLineItemBase line;
    line.setUnitPrice(dec("4"));
    line.setRatePercent(dec("10"));
    // On an ordinary line the XML accessor writes straight through, so the stored price goes from
    // 4 to 5.
    line.setSUnitPrice(dec("5"));
    EXPECT_EQ(line.sUnitPrice(), dec("5"));
    EXPECT_EQ(line.sRatePercent(), dec("10"));

    line.setVItem(discountItem("6"));
    EXPECT_FALSE(line.sUnitPrice().has_value());
    EXPECT_FALSE(line.sRatePercent().has_value());
    // While a discount is set, the XML setters are ignored and the getters read as absent. The
    // stored 5 and 10 are hidden, not erased, so the plain getters still return them after 8 and
    // 20 have been offered.
    line.setSUnitPrice(dec("8"));
    line.setSRatePercent(dec("20"));
    EXPECT_EQ(line.unitPrice(), dec("5"));
    EXPECT_EQ(line.ratePercent(), dec("10"));
}

TEST(TransactionLineItemBaseTest, PriceEach) {
    struct Case {
        std::optional<base::Decimal> unitPrice, quantity, amount;
        base::Decimal expected;
    };
    // A stored unit price wins, so 1.25 is returned although 10 / 4 gives 2.5. Without one, the
    // amount is divided by the quantity. A zero or absent quantity returns the amount itself,
    // which avoids dividing by zero, and an absent amount counts as 0.
    const Case cases[] = {
        {std::nullopt, dec("4"), dec("10"), dec("2.5")},
        {std::nullopt, dec("0"), dec("10"), dec("10")},
        {std::nullopt, dec("3"), dec("10"), dec("10") / dec("3")},  // not rounded
        {std::nullopt, dec("3"), std::nullopt, dec("0")},
        {std::nullopt, std::nullopt, dec("7"), dec("7")},
        {std::nullopt, std::nullopt, std::nullopt, dec("0")},
        {dec("1.25"), dec("4"), dec("10"), dec("1.25")},
    };
    for (const Case& c : cases) {
        ZKPTransactionLineItemBase line;
        line.setUnitPrice(c.unitPrice);
        line.setQuantity(c.quantity);
        line.setAmount(c.amount);
        EXPECT_EQ(line.priceEach(), c.expected) << c.expected.toString();
    }
}

TEST(TransactionLineItemBaseTest, TheV2RecordCarriesAbsoluteDiscountValues) {
    TransactionModelHarness harness(Profile::US);
    ZKPTransactionLineItemBase fixed;
    fixed.setVItem(discountItem("ZKW!6"));
    // Rate and amount are both negative on the line. The record gives the discount as a positive 5
    // but keeps the line's amount at -5, so the two fields differ in sign on purpose.
    fixed.setUserRate(dec("-5"));
    fixed.setAmount(dec("-5"));
    fixed.setDescriptionText("Loyalty");
    auto record = fixed.nvsLineItem();
    EXPECT_EQ(record->discountAmount(), dec("5"));
    EXPECT_FALSE(record->discountRatePercent().has_value());
    EXPECT_EQ(record->discountName(), "Loyalty");
    ASSERT_NE(record->discountId(), nullptr);
    EXPECT_EQ(record->discountId()->description(), "ZKW!6");
    EXPECT_EQ(record->amount(), dec("-5"));
    EXPECT_EQ(record->itemId(), nullptr);

    // The percentage form fills the other field: -10 becomes a discount rate of 10, and the fixed
    // discount amount stays absent. A reader of the record can tell the two forms apart by which
    // field is present.
    ZKPTransactionLineItemBase percent;
    percent.setVItem(discountItem("ZKW!6"));
    percent.setRatePercent(dec("-10"));
    record = percent.nvsLineItem();
    EXPECT_EQ(record->discountRatePercent(), dec("10"));
    EXPECT_FALSE(record->discountAmount().has_value());
}

TEST(TransactionLineItemBaseTest, TheV2RecordOfAnItemLine) {
    TransactionModelHarness harness(Profile::US);
    ZKPTransactionLineItemBase line;
    line.setVItem(item("ZKW!5", "Product"));
    line.setQuantity(dec("2"));
    line.setUnitPrice(dec("3.5"));
    line.setAmount(dec("7"));
    line.setIsTaxable(true);
    line.setIsGroupMember(true);
    line.setSalesTaxCode(taxCode("ZKW!3"));
    auto record = line.nvsLineItem();
    // The record holds ids as objects, so they are compared through their descriptions, which give
    // back the full text including the prefix.
    EXPECT_EQ(record->itemId()->description(), "ZKW!5");
    EXPECT_EQ(record->itemName(), "Item ZKW!5");
    EXPECT_EQ(record->itemType(), "Product");
    EXPECT_EQ(record->quantity(), dec("2"));
    EXPECT_EQ(record->unitPrice(), dec("3.5"));
    EXPECT_FALSE(record->ratePercent().has_value());
    EXPECT_EQ(record->amount(), dec("7"));
    EXPECT_TRUE(record->isTaxable());
    EXPECT_TRUE(record->isGroupMember());
    EXPECT_EQ(record->salesTaxCodeId()->description(), "ZKW!3");
    EXPECT_EQ(record->salesTaxCodeName(), "Standard");
    EXPECT_EQ(record->discountId(), nullptr);

    // A stored percentage takes the place of the price in the record. The line itself can hold
    // both values, so the choice is made while the record is being built.
    line.setRatePercent(dec("15"));
    record = line.nvsLineItem();
    EXPECT_EQ(record->ratePercent(), dec("15"));
    EXPECT_FALSE(record->unitPrice().has_value());
}

TEST(TransactionLineItemBaseTest, ConfiguredLimitsAreAbsentWithoutTheirKey) {
    {
        TransactionModelHarness harness(Profile::US);
        EXPECT_EQ(ZKPTransactionLineItemBase::maximumQuantity(), dec("99999999"));
        EXPECT_EQ(ZKPTransactionLineItemBase::maximumUnitPrice(), dec("99999999999"));
        EXPECT_EQ(ZKPTransactionLineItemBase::maximumRatePercent(), dec("100"));
        EXPECT_EQ(ZKPTransactionLineItemBase::minimumRatePercent(), dec("0"));
    }
    // This configuration has no entry for three of the limits, and the fourth has the wrong kind
    // of value. Each must read as absent, and none may fall back to a built-in number.
    accountingtest::TestPlatformConfiguration empty(base::Dictionary{{"maximumQuantity", 5}});
    EXPECT_FALSE(ZKPTransactionLineItemBase::maximumQuantity().has_value());  // a number, not text
    EXPECT_FALSE(ZKPTransactionLineItemBase::maximumUnitPrice().has_value());
    EXPECT_FALSE(ZKPTransactionLineItemBase::maximumRatePercent().has_value());
    EXPECT_FALSE(ZKPTransactionLineItemBase::minimumRatePercent().has_value());
}

TEST(TransactionLineItemBaseTest, DerivedFlags) {
    TransactionModelHarness harness(Profile::US);
    ZKPTransactionLineItemBase line;
    EXPECT_FALSE(line.isTaxApplicable());
    line.setSalesTaxCode(taxCode("3"));
    EXPECT_TRUE(line.isTaxApplicable());
    // Tax applies when a code is present and the inclusion type is not out of scope. The code
    // stays on the line here, so the inclusion type alone turns the answer to false.
    line.setAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxOutOfScope);
    EXPECT_FALSE(line.isTaxApplicable());
    EXPECT_FALSE(line.isGroupHeader());
    // The item's type decides this flag, not whether the line has members.
    line.setItem(item("5", "Group"));
    EXPECT_TRUE(line.isGroupHeader());
    EXPECT_FALSE(line.isPercentLineItem());
    line.setRatePercent(dec("5"));
    EXPECT_TRUE(line.isPercentLineItem());
    EXPECT_TRUE(line.canViewTransactionInRegister());
    // The raw twins share the storage.
    line.setRawAmount(dec("3"));
    EXPECT_EQ(line.amount(), dec("3"));
    line.setGrossRate(dec("4"));
    EXPECT_EQ(line.rawGrossRate(), dec("4"));
}

TEST(TransactionLineItemBaseTest, TheArchiveKeepsTheLineButNotItsReferenceNumberNorSummaries) {
    TransactionModelHarness harness(Profile::US);
    auto line = std::make_shared<ZKPTransactionLineItemBase>();
    line->setInternalId("1");
    line->setTxnId("40");
    line->setLineNumber(3);
    // Filled in so that its absence after reading proves it was left out of the archive, and not
    // that it was never set. The summary added further down serves the same purpose.
    line->setReferenceNumber("1001");
    line->setServiceDate(noonUTC(2024, 2, 29));
    line->setVItem(item("5"));
    line->setQuantity(dec("2"));
    line->setAmount(dec("7"));
    line->setUnitPrice(dec("3.5"));
    line->setIsTaxable(true);
    line->setNumGroupElements(2);
    line->setAmountTaxInclusionType(1);
    line->setLinkedTransactionType("Estimate");
    // Made from its id alone, which is enough because the id is what gets compared after the round
    // trip.
    line->setOverrideItemAccount(ZKPEntityBase::hollowInstanceWithId<ZKPOverrideItemAccount>(std::string("81")));
    line->setTaxItemSummaries({std::make_shared<ZKPTaxItemSummary>()});
    const auto data = base::Archiver::archivedData(base::Value(line));
    ASSERT_TRUE(data.has_value());
    const auto archived = base::Unarchiver::unarchivedObjectOfClass<ZKPTransactionLineItemBase>(*data);
    ASSERT_TRUE(archived.has_value() && *archived);
    // Refers to the pointer inside the optional, which stays valid because the optional lives to
    // the end of the test. The assertion before it rules out both an empty result and a null
    // object.
    const auto& read = *archived;
    EXPECT_EQ(read->internalId(), "1");
    EXPECT_EQ(read->txnId(), "40");
    EXPECT_EQ(read->lineNumber(), 3);
    EXPECT_EQ(read->serviceDate(), noonUTC(2024, 2, 29));
    EXPECT_EQ(read->item()->internalId(), "5");
    EXPECT_EQ(read->quantity(), dec("2"));
    EXPECT_EQ(read->amount(), dec("7"));
    EXPECT_EQ(read->unitPrice(), dec("3.5"));
    EXPECT_TRUE(read->isTaxable());
    EXPECT_EQ(read->numGroupElements(), 2);
    EXPECT_EQ(read->amountTaxInclusionType(), 1);
    EXPECT_EQ(read->linkedTransactionType(), "Estimate");
    EXPECT_EQ(read->overrideItemAccount()->internalId(), "81");
    EXPECT_FALSE(read->referenceNumber().has_value());
    EXPECT_TRUE(read->taxItemSummaries().empty());
}

TEST(TransactionLineItemBaseTest, TheXMLDeclaration) {
    TransactionModelHarness harness(Profile::US);
    auto line = std::make_shared<ZKPTransactionLineItemBase>();
    line->setInternalId("1");
    line->setVItem(item("5"));
    line->setUnitPrice(dec("3.5"));
    line->setRatePercent(dec("5"));
    line->setIsTaxable(true);
    line->setAmount(dec("7"));
    std::string xml = getXMLString(line);
    // Fragments are searched for one by one, so this check does not depend on the order of the
    // attributes.
    for (const char* expected : {"id=\"1\"", "unitPrice=\"3.5\"", "ratePercent=\"5\"", "amount=\"7\"", "<item"})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << " in " << xml;
    // Only the presence of the attribute is checked here; its written value is left open.
    EXPECT_NE(xml.find("taxable=\""), std::string::npos) << xml;

    // The same line is written again with its price and percentage still stored. The discount
    // element replaces the item, and both attributes disappear because the XML accessors hide them
    // on a discount line.
    line->setVItem(discountItem("6"));
    xml = getXMLString(line);
    EXPECT_NE(xml.find("<discount"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("unitPrice="), std::string::npos) << xml;
    EXPECT_EQ(xml.find("ratePercent="), std::string::npos) << xml;

    // The parser returns a general object, so the cast gives null if another type was built, and
    // the assertion below stops the test before it is used. The child element must end up in the
    // item slot.
    const auto read = std::dynamic_pointer_cast<ZKPTransactionLineItemBase>(parseXMLData(
        ZKPTransactionLineItemBase::runtimeClass,
        std::string_view(R"(<transactionLineItemBase id="2" quantity="3" unitPrice="1.5" taxable="true">)"
                         R"(<item id="5"/></transactionLineItemBase>)")));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->internalId(), "2");
    EXPECT_EQ(read->quantity(), dec("3"));
    EXPECT_EQ(read->unitPrice(), dec("1.5"));
    EXPECT_TRUE(read->isTaxable());
    ASSERT_NE(read->item(), nullptr);
    EXPECT_EQ(read->item()->internalId(), "5");
}

TEST(TransactionLineItemBaseTest, Description) {
    TransactionModelHarness harness(Profile::US);
    ZKPTransactionLineItemBase line;
    line.setInternalId("1");
    line.setAmount(dec("7.5"));
    // The full text is compared, so adding, renaming or moving a field breaks this test. Absent
    // values print as (null), flags as NO and the group count as 0.
    EXPECT_EQ(line.description(),
              "#ZKPTransactionLineItemBase: [internalId=1; txnId=(null); lineNumber=(null); referenceNumber=(null); "
              "item=(null); discount=(null); descriptionText=(null); quantity=(null); userAmount=(null); amount=7.5; "
              "grossAmount=(null); taxAmount=(null); userRate=(null); unitPrice=(null); ratePercent=(null); "
              "salesTaxCode=(null); isTaxable=NO; isGroupMember=NO; isGroupHeader=NO; numGroupElements=0; "
              "overrideItemAccount=(null); category=(null)]");
    // Summaries show up only in the debug text, directly after the tax code. One built from
    // nothing but absent values is enough to see them there.
    line.setTaxItemSummaries({ZKPTaxItemSummary::summaryWithTaxItem(nullptr, std::nullopt, std::nullopt, std::nullopt)});
    EXPECT_NE(line.debugDescription().find("salesTaxCode=(null); taxItemSummaries=(#ZKPTaxItemSummary: [taxItem=(null);"),
              std::string::npos)
        << line.debugDescription();
}

/*
 * Tests purchase lines and bill lines: their kind, the rules for changing it, validation, the V3
 * dictionary they write, and copying. A line is account-based, item-based or description-only, and
 * that kind decides which detail block is written and which checks apply. Setters act differently
 * while a line is being edited, since a value given to a description-only line then makes it
 * account-based. Tests that need a fixed kind therefore leave editing off. The fixtures build a
 * harness from configuration keys that select a recording tax scheme, and the US fixture adds one
 * more key.
 */
#include "model/accounting/ZKPPurchaseLineItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CoreZK/support/RecordingTaxScheme.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "config/ZKPPlatformConfiguration.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPBillLineItem.h"
#include "model/accounting/ZKPPurchase.h"

using accountingtest::RecordingTaxScheme;
using accountingtest::TransactionModelHarness;
using Profile = TransactionModelHarness::Profile;
using Line = ZKPPurchaseLineItem;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

base::Dictionary testKeys(base::Dictionary extra = {}) {
    // The scheme is registered before its name goes into the keys, and both happen before the
    // harness is constructed, because the constructor calls this function for its argument.
    RecordingTaxScheme::registerScheme();
    base::Dictionary keys{{"salesTaxScheme", "RecordingTaxScheme"}};
    // Extra keys are set last, so they win over the default when a key occurs twice.
    for (const auto& [key, value] : extra) keys.set(key, value);
    return keys;
}

// Passing a null id makes an account without an internal id, which the validation cases need;
// leaving the argument out gives "40".
std::shared_ptr<ZKPAccount> account(ZKPAccount::Enum type, const char* id = "40") {
    auto made = std::make_shared<ZKPAccount>();
    if (id) made->setInternalId(std::string(id));
    made->setAccountType(type);
    return made;
}

// A null id is allowed here too and gives a customer object that exists but has no id.
std::shared_ptr<ZKPCustomer> customer(const char* id) {
    auto made = std::make_shared<ZKPCustomer>();
    if (id) made->setInternalId(std::string(id));
    return made;
}

std::shared_ptr<ZKPItem> item(const char* id) {
    auto made = ZKPItem::itemWithType(std::string("Service"));
    if (id) made->setInternalId(std::string(id));
    return made;
}

std::shared_ptr<ZKPSalesTaxCode> code(const char* id) {
    auto made = std::make_shared<ZKPSalesTaxCode>();
    made->setInternalId(std::string(id));
    return made;
}

std::vector<std::string> keysOf(const base::Dictionary& body) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : body) keys.push_back(key);
    // Sorting makes a whole-list comparison independent of the dictionary's order, so an
    // unexpected extra key fails the test just as a missing one does.
    std::sort(keys.begin(), keys.end());
    return keys;
}

class PurchaseLineTest : public ::testing::Test {
protected:
    explicit PurchaseLineTest(Profile profile = Profile::Global, base::Dictionary extra = {})
        : harness_(profile, testKeys(std::move(extra))) {}
    // The recording scheme keeps the transactions of line calculations: let them go.
    ~PurchaseLineTest() override { RecordingTaxScheme::sharedInstance()->lineCalls.clear(); }
    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(PurchaseLineTest, ANewLineIsAccountBasedWithAmountZeroAndStaysSoOnEdits) {
    const Line line;
    EXPECT_EQ(line.purchaseLineItemType(), Line::kTypeAccountBased);
    EXPECT_EQ(line.amount(), dec("0"));
    EXPECT_EQ(line.billableStatus(), Line::kNotBillable);

    auto purchase = std::make_shared<ZKPPurchase>();
    purchase->setAmountTaxInclusionType(1);
    // The new line comes already in editing mode, tied to the purchase and with its tax inclusion
    // type, so the setters that follow run under the editing rules.
    auto made = Line::lineItemForPurchase(purchase);
    EXPECT_TRUE(made->isEditing());
    EXPECT_EQ(made->transaction(), purchase);
    EXPECT_EQ(made->amountTaxInclusionType(), 1);
    EXPECT_EQ(made->userAmount(), dec("0"));
    made->setPurchaseAccount(account(12));
    made->setAmount(dec("4"));
    // Setting an account and an amount while editing leaves an account-based line as it is; only a
    // description-only line changes kind.
    EXPECT_EQ(made->purchaseLineItemType(), Line::kTypeAccountBased);
}

TEST_F(PurchaseLineTest, OnlyADescriptionOnlyLineIsACommentWhateverItsAmounts) {
    // Amounts that include tax: the entered amount is the gross one, absent here.
    const struct {
        const char* name;
        std::int32_t kind;
        bool comment;
    } cases[] = {{"account-based", Line::kTypeAccountBased, false},
                 {"item-based", Line::kTypeItemBased, false},
                 {"description-only", Line::kTypeDescriptionOnly, true}};
    for (const auto& c : cases) {
        auto purchase = std::make_shared<ZKPPurchase>();
        purchase->setAmountTaxInclusionType(1);
        auto made = std::make_shared<Line>();
        made->setPurchaseLineItemType(c.kind);
        made->setRawAmountTaxInclusionType(1);
        // All three lines get the same amounts, 40 entered and no gross, so the kind is the only
        // thing that can change the outcome.
        made->setRawAmount(dec("40"));
        made->setRawGrossAmount(std::nullopt);
        purchase->setLineItems({made});
        EXPECT_EQ(made->isComment(), c.comment) << c.name;
        // A comment line is left out of this list, so the purchase with only a description-only
        // line has none to show.
        EXPECT_EQ(purchase->nonCommentLineItems().size(), c.comment ? 0u : 1u) << c.name;
    }
}

TEST_F(PurchaseLineTest, ADescriptionOnlyEditingLineBecomesAccountBasedOnItsFirstValue) {
    // Each entry makes one change. Entries 1 and 2 enter an amount themselves; entries 0, 3 and 4
    // do not, which is why only those three are checked for a filled-in amount below.
    const std::function<void(ZKPBillLineItem&)> edits[] = {
        [](ZKPBillLineItem& l) { l.setPurchaseAccount(account(12)); },
        [](ZKPBillLineItem& l) { l.setAmount(dec("3")); },
        [](ZKPBillLineItem& l) { l.setGrossAmount(dec("3")); },
        [](ZKPBillLineItem& l) { l.setSalesTaxCode(code("7")); },
        [](ZKPBillLineItem& l) { l.setMarkup(dec("10")); },
    };
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE(i);
        // The only line: its raw gross amount takes the total.
        auto purchase = std::make_shared<ZKPPurchase>();
        auto only = std::make_shared<ZKPBillLineItem>();
        purchase->addLineItem(only);
        // The total is set while the purchase has a single line, and that line is later expected
        // to hold all 80 as its raw gross amount.
        purchase->setTotalAmount(dec("80"));
        only->setEditing(true);
        only->setTransaction(purchase);
        // The kind is set after editing mode and the transaction, directly before the edit, so the
        // change of kind seen below is the work of that edit.
        only->setPurchaseLineItemType(Line::kTypeDescriptionOnly);
        edits[i](*only);
        EXPECT_EQ(only->purchaseLineItemType(), Line::kTypeAccountBased);
        if (i == 0 || i == 3 || i == 4) {
            EXPECT_EQ(only->rawGrossAmount(), dec("80"));
        }

        // One of two: a missing entered amount becomes 0.
        auto second = std::make_shared<ZKPBillLineItem>();
        purchase->addLineItem(second);
        second->setEditing(true);
        second->setTransaction(purchase);
        second->setPurchaseLineItemType(Line::kTypeDescriptionOnly);
        // A new line starts with amount 0, so the amount has to be cleared first; otherwise the
        // check for 0 below would prove nothing.
        second->setRawAmount(std::nullopt);
        edits[i](*second);
        EXPECT_EQ(second->purchaseLineItemType(), Line::kTypeAccountBased);
        if (i == 0 || i == 3 || i == 4) {
            EXPECT_EQ(second->rawAmount(), dec("0"));
        }

        // Outside editing the kind never changes.
        auto idle = std::make_shared<ZKPBillLineItem>();
        // This line has neither editing mode nor a transaction, and the same five edits leave it
        // description-only.
        idle->setPurchaseLineItemType(Line::kTypeDescriptionOnly);
        edits[i](*idle);
        EXPECT_EQ(idle->purchaseLineItemType(), Line::kTypeDescriptionOnly);
    }
}

TEST_F(PurchaseLineTest, ValidatesInOrder) {
    // Each case changes a line that would pass and names the error code expected first. The length
    // limit is inclusive: 4000 characters pass and 4001 give 5505. An account that exists but has
    // no id gives the same 1185 as no account.
    const struct {
        const char* name;
        std::function<void(Line&)> setUp;
        std::int64_t code;  // 0: valid
    } cases[] = {
        {"valid", [](Line&) {}, 0},
        {"4000 characters", [](Line& l) { l.setDescriptionText(std::string(4000, 'a')); }, 0},
        {"4001 characters", [](Line& l) { l.setDescriptionText(std::string(4001, 'a')); }, 5505},
        {"no amount", [](Line& l) { l.setRawAmount(std::nullopt); }, 5506},
        {"no account", [](Line& l) { l.setPurchaseAccount(nullptr); }, 1185},
        {"account without external id", [](Line& l) { l.setPurchaseAccount(account(12, nullptr)); }, 1185},
        {"account line with an item", [](Line& l) { l.setItemPurchased(item("9")); }, 5510},
        {"receivable without customer", [](Line& l) { l.setPurchaseAccount(account(1)); }, 5528},
        {"receivable with customer",
         [](Line& l) {
             // The same account type without a customer gives 5528 in the case above, so the
             // customer is what makes this line valid.
             l.setPurchaseAccount(account(1));
             l.setBilledCustomer(customer("5"));
         },
         0},
        {"item line without item", [](Line& l) { l.setPurchaseLineItemType(Line::kTypeItemBased); }, 5511},
        {"item line on cost of goods sold",
         [](Line& l) {
             // The item is present, so 5511 cannot be the reason; account type 11 causes 5512, and
             // the next case passes with the same item on type 12.
             l.setPurchaseLineItemType(Line::kTypeItemBased);
             l.setItemPurchased(item("9"));
             l.setPurchaseAccount(account(11));
         },
         5512},
        {"item line on expense",
         [](Line& l) {
             l.setPurchaseLineItemType(Line::kTypeItemBased);
             l.setItemPurchased(item("9"));
         },
         0},
        {"kind 0", [](Line& l) { l.setPurchaseLineItemType(Line::kTypeNone); }, 5507},
        {"description only without account",
         [](Line& l) {
             // The missing account that gives 1185 on an account-based line is accepted here,
             // because a description-only line needs none.
             l.setPurchaseLineItemType(Line::kTypeDescriptionOnly);
             l.setPurchaseAccount(nullptr);
         },
         0},
        {"billable, customer without external id",
         [](Line& l) {
             // The customer object is there but has no id, and that gives 5509, the same code as a
             // billed line with no customer in the next case.
             l.setBillableStatus(Line::kBillable);
             l.setBilledCustomer(customer(nullptr));
         },
         5509},
        {"billed without customer", [](Line& l) { l.setBillableStatus(Line::kHasBeenBilled); }, 5509},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        // The starting line is account-based, with amount 0 and an account of type 12 whose id is
        // "40". It passes unchanged, so zero is a valid amount and only an absent one gives 5506.
        // It is not in editing mode, so the kind a case picks stays as set.
        line.setPurchaseAccount(account(12));
        c.setUp(line);
        const auto result = line.validate();
        if (c.code == 0) {
            EXPECT_TRUE(result.has_value());
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().code(), c.code);
        }
    }
}

TEST_F(PurchaseLineTest, KindAndStatusTexts) {
    const struct {
        std::int32_t code;
        const char* type;
        const char* status;
    } cases[] = {
        {0, "", "NotBillable"},
        {1, "DescriptionOnly", "Billable"},
        {2, "AccountBasedExpenseLineDetail", "HasBeenBilled"},
        {3, "ItemBasedExpenseLineDetail", "NotBillable"},
    };
    // One code is fed to both conversions, which are otherwise unrelated. Code 3 is a valid kind
    // but no known status, so its status text falls back to "NotBillable".
    for (const auto& c : cases) {
        EXPECT_EQ(Line::purchaseLineItemTypeToString(c.code), c.type);
        // Code 0 has an empty text, so the way back is checked only for the three real kinds.
        if (c.code != 0) {
            EXPECT_EQ(Line::stringToPurchaseLineItemType(c.type), c.code);
        }
    }
    EXPECT_EQ(Line::stringFromBillableStatusType(1), "Billable");
    EXPECT_EQ(Line::stringFromBillableStatusType(2), "HasBeenBilled");
    EXPECT_EQ(Line::billableStatusTypeFromString("HasBeenBilled"), 2);
    // Unknown texts are not an error: both conversions answer 0, which means no kind for the first
    // and not billable for the second.
    EXPECT_EQ(Line::stringToPurchaseLineItemType("Other"), 0);
    EXPECT_EQ(Line::billableStatusTypeFromString("Other"), 0);
}

TEST_F(PurchaseLineTest, ADescriptionOnlyBodyHasOnlyItsFourKeys) {
    Line line;
    line.setInternalId(std::string("3"));
    line.setPurchaseLineItemType(Line::kTypeDescriptionOnly);
    line.setDescriptionText(std::string("Note"));
    // The tax code is set so that its absence from the body can be seen. Amount is never set here
    // and is written all the same, from the default of 0.
    line.setSalesTaxCode(code("7"));
    EXPECT_EQ(keysOf(line.toV3Dictionary()), (std::vector<std::string>{"Amount", "Description", "DetailType", "Id"}));
    EXPECT_EQ(jsonValueForKeyPath(line.toV3Dictionary(), "DetailType")->asString()->c_str(),
              std::string("DescriptionOnly"));
}

TEST_F(PurchaseLineTest, AnAccountLineWithoutClassCarriesAnEmptyClassRef) {
    Line line;
    line.setPurchaseAccount(account(12, "40"));
    line.setBilledCustomer(customer("5"));
    line.setSalesTaxCode(code("7"));
    const auto body = line.toV3Dictionary();
    const auto classRef = jsonValueForKeyPath(body, "AccountBasedExpenseLineDetail.ClassRef");
    // The key has to be present with an empty dictionary as its value, so presence is checked
    // before emptiness; leaving the key out would fail here.
    ASSERT_TRUE(classRef && classRef->asDictionary());
    EXPECT_TRUE(classRef->asDictionary()->empty());
    EXPECT_EQ(*jsonValueForKeyPath(body, "AccountBasedExpenseLineDetail.AccountRef.value")->asString(), "40");
    EXPECT_EQ(*jsonValueForKeyPath(body, "AccountBasedExpenseLineDetail.CustomerRef.value")->asString(), "5");
    EXPECT_EQ(*jsonValueForKeyPath(body, "AccountBasedExpenseLineDetail.TaxCodeRef.value")->asString(), "7");
    // The customer reference is written even though the line is not billable, so the two values do
    // not depend on each other in the body.
    EXPECT_EQ(*jsonValueForKeyPath(body, "AccountBasedExpenseLineDetail.BillableStatus")->asString(), "NotBillable");
    // This is the full path of the class id inside the body, and it begins with the detail block
    // of the line's own kind.
    EXPECT_EQ(line.categoryClassRef(), std::optional<std::string>("AccountBasedExpenseLineDetail.ClassRef.value"));
}

TEST_F(PurchaseLineTest, AnItemLineBodyAndAClass) {
    Line line;
    line.setPurchaseLineItemType(Line::kTypeItemBased);
    line.setItemPurchased(item("9"));
    line.setQuantity(dec("2"));
    line.setUnitPrice(dec("3.5"));
    // With a class set, the ClassRef that was empty in the test above carries the class id under
    // "value".
    auto cls = std::make_shared<ZKPClass>();
    cls->setInternalId(std::string("C1"));
    line.setCategory(cls);
    const auto body = line.toV3Dictionary();
    EXPECT_EQ(*jsonValueForKeyPath(body, "ItemBasedExpenseLineDetail.ItemRef.value")->asString(), "9");
    EXPECT_EQ(*jsonValueForKeyPath(body, "ItemBasedExpenseLineDetail.ClassRef.value")->asString(), "C1");
    EXPECT_EQ(*jsonValueForKeyPath(body, "ItemBasedExpenseLineDetail.Qty")->asDecimal(), dec("2"));
    // Only the detail block that belongs to the kind is written, so an item line must not have an
    // account block beside it.
    EXPECT_FALSE(jsonValueForKeyPath(body, "AccountBasedExpenseLineDetail"));
}

class PurchaseLineUSModelTest : public PurchaseLineTest {
protected:
    // The extra key passes through testKeys, so the recording tax scheme stays selected next to
    // the US profile.
    PurchaseLineUSModelTest() : PurchaseLineTest(Profile::US, base::Dictionary{{"zkwUSTaxModel2012", true}}) {}
};

TEST_F(PurchaseLineUSModelTest, TaxableLinesWriteTaxWhateverTheirCode) {
    for (const bool taxable : {true, false}) {
        Line line;
        auto withCode = code("7");
        withCode->setIsTaxable(taxable);
        line.setRawSalesTaxCode(withCode);
        const auto value = jsonValueForKeyPath(line.toV3Dictionary(), "AccountBasedExpenseLineDetail.TaxCodeRef.value");
        ASSERT_TRUE(value);
        // The body carries the fixed text "TAX" or "NON", chosen by the code's taxable flag, in
        // place of its id "7".
        EXPECT_EQ(*value->asString(), taxable ? "TAX" : "NON");
    }
}

TEST_F(PurchaseLineTest, ABillLineWithoutMarkupWritesAnEmptyMarkupInfo) {
    ZKPBillLineItem line;
    const auto empty = jsonValueForKeyPath(line.toV3Dictionary(), "MarkupInfo");
    // As with ClassRef, a missing markup is written as an empty dictionary and not left out;
    // setting 15 then fills in Percent.
    ASSERT_TRUE(empty && empty->asDictionary());
    EXPECT_TRUE(empty->asDictionary()->empty());
    line.setMarkup(dec("15"));
    EXPECT_EQ(*jsonValueForKeyPath(line.toV3Dictionary(), "MarkupInfo.Percent")->asDecimal(), dec("15"));
}

TEST_F(PurchaseLineTest, CopiesThroughTheOrdinarySetters) {
    // Several of these values would make a description-only line account-based during editing, so
    // the source is left out of editing mode while it is being filled.
    ZKPBillLineItem source;
    source.setInternalId(std::string("3"));
    source.setPurchaseLineItemType(Line::kTypeDescriptionOnly);
    source.setBilledCustomer(customer("5"));
    source.setBillableStatus(Line::kBillable);
    source.setMarkup(dec("12"));
    source.setRawAmount(dec("4"));

    const auto exact = std::dynamic_pointer_cast<ZKPBillLineItem>(source.copy());
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->purchaseLineItemType(), Line::kTypeDescriptionOnly) << "not editing: an exact copy";
    EXPECT_EQ(exact->internalId(), source.internalId());
    EXPECT_EQ(exact->billedCustomer(), source.billedCustomer());
    EXPECT_EQ(exact->billableStatus(), Line::kBillable);
    EXPECT_EQ(exact->markup(), dec("12"));
    EXPECT_EQ(exact->amount(), dec("4"));

    // Nothing but the editing flag changes before the second copy. The copy's kind now turns
    // account-based as its values are set, so copying a line under edit may give a different kind
    // from the source's.
    source.setEditing(true);
    const auto edited = std::dynamic_pointer_cast<Line>(source.copy());
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->purchaseLineItemType(), Line::kTypeAccountBased) << "the setters' editing rules ran";
}

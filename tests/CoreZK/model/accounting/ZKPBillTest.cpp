/*
 * Exercises ZKPBill through purchase validation, the check for editability, the V3 body and the
 * copy made for editing. The fixture registers a recording tax scheme, hands its name to the
 * harness as configuration, and clears the calls that the shared scheme has recorded when a test
 * ends. Every test starts from a new one-line bill and changes only what it studies, so an
 * expected error code can be tied to that single change.
 */
#include "model/accounting/ZKPBill.h"

#include <gtest/gtest.h>

#include "CoreZK/support/RecordingTaxScheme.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "json/ZKPJSONWrapper.h"

using accountingtest::RecordingTaxScheme;
using accountingtest::TransactionModelHarness;
using Line = ZKPPurchaseLineItem;

namespace {

base::Decimal dec(const char* text) { return base::Decimal::fromString(text); }

class BillTest : public ::testing::Test {
protected:
    BillTest() : harness_(TransactionModelHarness::Profile::US, keys()) {
        harness_.provider().lastUsedTemplates["Bill"] = std::make_shared<ZKPTemplate>();
    }
    // The recording scheme keeps the transactions of line calculations: let them go.
    ~BillTest() override { RecordingTaxScheme::sharedInstance()->lineCalls.clear(); }
    // Registers the scheme as a side effect, because the dictionary refers to it only by name. The
    // constructor evaluates this call as a harness_ argument, so registration is done before the
    // harness is built; being static, it needs no finished fixture.
    static base::Dictionary keys() {
        RecordingTaxScheme::registerScheme();
        return base::Dictionary{{"salesTaxScheme", "RecordingTaxScheme"}};
    }

    // An editing bill of one line of 10.
    std::shared_ptr<ZKPBill> bill() {
        auto made = ZKPPurchaseTransaction::purchaseWithEmptyLine<ZKPBill, ZKPBillLineItem>();
        made->setTotalAmount(dec("10"));
        return made;
    }

    TransactionModelHarness harness_;
};

}  // namespace

TEST_F(BillTest, ABillRunsThePurchaseValidation) {
    // The untouched bill has to pass first; otherwise the codes below could come from the helper
    // and not from setUp.
    EXPECT_TRUE(bill()->validate().has_value());
    const struct {
        const char* name;
        std::function<void(ZKPBill&)> setUp;
        std::int64_t code;
    } cases[] = {
        {"no lines", [](ZKPBill& b) { b.removeLineItemAtIndex(0); }, 1002},
        {"unbalanced splits",
         [](ZKPBill& b) {
             // The raw amount of the new split is set while the bill's total stays at 10, so lines
             // and total disagree.
             b.addSplit(false)->setRawAmount(dec("5"));
         },
         5504},
        {"negative total",
         [](ZKPBill& b) {
             b.setTotalAmount(dec("-3"));
         },
         5514},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = bill();
        c.setUp(*b);
        const auto result = b->validate();
        // error() may be read only from a failed result, so this assertion ends the test before
        // the next line could run on a success.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().code(), c.code);
    }
}

TEST_F(BillTest, AnItemBasedLineIsNotEditable) {
    auto b = bill();
    EXPECT_TRUE(b->canEditTransaction().has_value());
    // lineItems() hands out the general line type, so a cast is needed to reach the purchase
    // setter. One line of this type is enough to block the whole bill.
    std::dynamic_pointer_cast<Line>(b->lineItems().front())->setPurchaseLineItemType(Line::kTypeItemBased);
    ASSERT_FALSE(b->canEditTransaction());
    EXPECT_EQ(b->canEditTransaction().error().code(), 5516);
}

TEST_F(BillTest, TheBodyCarriesVendorAndPayablesAccount) {
    auto b = bill();
    auto vendor = std::make_shared<ZKPVendor>();
    vendor->setInternalId(std::string("V"));
    b->setVendorRef(vendor);
    auto payables = std::make_shared<ZKPAccount>();
    payables->setInternalId(std::string("AP"));
    b->setAccountRef(payables);
    b->setPurchaseNumber(std::string("B-1"));
    base::Dictionary body;
    b->toV3Map(body);
    EXPECT_EQ(*jsonValueForKeyPath(body, "VendorRef.value")->asString(), "V");
    EXPECT_EQ(*jsonValueForKeyPath(body, "APAccountRef.value")->asString(), "AP");
    EXPECT_EQ(*jsonValueForKeyPath(body, "DocNumber")->asString(), "B-1");
    // The payables account travels as APAccountRef and the vendor as VendorRef, so the general
    // AccountRef and EntityRef keys must not appear beside them.
    for (const char* absent : {"AutoDocNumber", "AccountRef", "PaymentType", "EntityRef"}) EXPECT_FALSE(body.find(absent)) << absent;
    const auto markup = jsonValueForKeyPath(body, "Line[0].MarkupInfo");
    ASSERT_TRUE(markup && markup->asDictionary());
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPBill>(), "Bill");
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPBill>(), "Bill");

    // The result wraps a pointer, so both layers are checked. The last comparison is by pointer:
    // the copy refers to the same vendor object and not to a clone.
    const auto made = b->copyTransactionForEdit(ZKPBill::runtimeClass);
    ASSERT_TRUE(made && *made);
    EXPECT_EQ(std::dynamic_pointer_cast<ZKPBill>(*made)->vendorRef(), vendor);
}

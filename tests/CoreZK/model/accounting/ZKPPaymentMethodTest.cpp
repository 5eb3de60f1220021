/*
 * Covers how payment methods are classified, looked up, named for display, archived and copied,
 * with smaller checks on terms and templates. Classification draws on two texts, the name and the
 * payment type, and a lookup by numeric kind goes through the installed data provider. When the
 * lookup finds nothing it answers a placeholder object, so callers here use the result without a
 * null check. The display tests depend on the fixture's configuration having no string tables.
 */
#include "model/accounting/ZKPPaymentMethod.h"

#include <gtest/gtest.h>

#include "CoreZK/support/AccountingTestConfiguration.h"
#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "dto/ZKPNvsTxnTemplate.h"
#include "model/accounting/ZKPCustomerMsg.h"
#include "model/accounting/ZKPSalesTerm.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"

using accountingtest::FakeFinancialDataProvider;
using accountingtest::TestPlatformConfiguration;

namespace {

// Either text may be absent; std::nullopt is kept distinct from an empty string so that both can
// be tested.
std::shared_ptr<ZKPPaymentMethod> method(std::optional<std::string> name, std::optional<std::string> type) {
    auto made = std::make_shared<ZKPPaymentMethod>();
    made->setName(std::move(name));
    made->setPaymentType(std::move(type));
    return made;
}

// Empty string tables, so that the built-in texts show.
class PaymentMethodTest : public ::testing::Test {
protected:
    TestPlatformConfiguration configuration{base::Dictionary{}};
};

}  // namespace

TEST_F(PaymentMethodTest, Classification) {
    struct Case {
        std::optional<std::string> name, type;
        bool cash, check, card;
        std::optional<std::string> bucket;
        std::int64_t kind;
    };
    // The flags and the kind come from different texts. "My card" with type "AmEx" is a card by
    // its type, yet its name matches no brand, so its kind is 6. "american express" without a type
    // has kind 2 but sets no flag and gets no bucket. "Cash" with type "Visa" is both cash and
    // card, and there the cash bucket wins.
    const Case cases[] = {
        {"cash", std::nullopt, true, false, false, "cash", 0},
        {"Petty", "Cash", true, false, false, "cash", 0},
        {"Cheque", std::nullopt, false, true, false, "check", 1},  // by its shown name
        {"Cheque Expense", std::nullopt, false, true, false, "check", 1},
        {"Bank", "ECheck", false, true, false, "check", 1},
        {"Visa", "CREDIT_CARD", false, false, true, "creditcard", 5},
        {"My card", "AmEx", false, false, true, "creditcard", 6},  // kinds are judged by name
        {"american express", std::nullopt, false, false, false, std::nullopt, 2},
        {"MasterCard", "MasterCard", false, false, true, "creditcard", 4},
        {"Discover", "OtherCreditCard", false, false, true, "creditcard", 3},
        {"Cash", "Visa", true, false, true, "cash", 0},
        {"", "", false, false, false, std::nullopt, 6},
        {std::nullopt, std::nullopt, false, false, false, std::nullopt, 6},
    };
    for (const auto& c : cases) {
        const auto m = method(c.name, c.type);
        // The label tells the failing row apart, since all rows share the same five checks; absent
        // texts print as (none).
        const std::string label = c.name.value_or("(none)") + "/" + c.type.value_or("(none)");
        EXPECT_EQ(m->isCash(), c.cash) << label;
        EXPECT_EQ(m->isCheck(), c.check) << label;
        EXPECT_EQ(m->isCreditCard(), c.card) << label;
        EXPECT_EQ(m->paymentBucket(), c.bucket) << label;
        EXPECT_EQ(m->paymentTypeForMethod(), c.kind) << label;
    }
}

TEST_F(PaymentMethodTest, MethodForTypeAsksTheDataLayer) {
    // Without a data layer, and with one that has no match.
    EXPECT_EQ(ZKPPaymentMethod::paymentMethodForType(0)->paymentType(), "Cash");
    // From here on lookups are answered from this provider's list, which the test can still change
    // through the pointer.
    auto provider = FakeFinancialDataProvider::install();
    const auto visa = method("Visa", "CREDIT_CARD");
    const auto check = method("Check", "Check");
    const auto cash = method("Cash", std::nullopt);
    // The list deliberately has no cash method at first, so that kind 0 has to fall back even with
    // a provider in place.
    provider->paymentMethods = {visa, method("Other", "AmEx"), check};
    EXPECT_EQ(ZKPPaymentMethod::paymentMethodForType(5), visa);
    EXPECT_EQ(ZKPPaymentMethod::paymentMethodForType(1), check);
    struct Case {
        std::int64_t kind;
        const char* type;
    };
    // Kind 0 falls back to type "Cash", and the other kinds tried here to "CREDIT_CARD", including
    // -1 and 9, which are outside the kinds used above. Kind 6 falls back too, although the list
    // holds a card named "Other".
    for (const Case& c : {Case{0, "Cash"}, Case{2, "CREDIT_CARD"}, Case{6, "CREDIT_CARD"}, Case{-1, "CREDIT_CARD"},
                          Case{9, "CREDIT_CARD"}}) {
        const auto none = ZKPPaymentMethod::paymentMethodForType(c.kind);
        EXPECT_EQ(none->name(), "None") << c.kind;
        EXPECT_EQ(none->paymentType(), c.type) << c.kind;
        // The missing internal id is what tells the placeholder from a stored method.
        EXPECT_FALSE(none->internalId()) << c.kind;
    }
    // The same kind 0 that just fell back now answers this very object, so the list is read at
    // each lookup and no earlier miss is remembered.
    provider->paymentMethods.push_back(cash);
    EXPECT_EQ(ZKPPaymentMethod::paymentMethodForType(0), cash);
}

TEST_F(PaymentMethodTest, ShownNames) {
    ZKPPaymentMethod m;
    // Known names match without regard to case: "CHEQUE EXPENSE" shows as "Cheque" and "diners
    // club" gains its capitals. "Gift card" comes back as it was given.
    for (auto [name, shown] : {std::pair{"check", "Cheque"}, {"CHEQUE EXPENSE", "Cheque"}, {"diners club", "Diners Club"},
                               {"Direct Debit", "Direct Debit"}, {"Gift card", "Gift card"}})
        EXPECT_EQ(m.localizedNameForEntityName(std::string(name)), shown) << name;
    ZKPTerms terms;
    EXPECT_EQ(terms.localizedNameForEntityName("Net 30"), "Net 30");
    // Terms keep the case they were given, unlike the payment method names above.
    EXPECT_EQ(terms.localizedNameForEntityName("net 30"), "net 30");
    terms.setName("Due on receipt");
    EXPECT_EQ(terms.localizedName(), "Due on receipt");
}

TEST_F(PaymentMethodTest, ClassNamesArchiveAndTemplates) {
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPPaymentMethod>(), "payment_method");
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPPaymentMethod>(), "PaymentMethod");
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPTerms>(), "term");
    // Both term classes answer the same entity type, so that text alone cannot tell which class an
    // entity belongs to.
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPSalesTerm>(), "term");
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPTemplate>(), "template");
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPCustomerMsg>(), "customer_msg");

    const auto visa = method("Visa", "CREDIT_CARD");
    auto data = base::Archiver::archivedData(base::Value(visa));
    ASSERT_TRUE(data.has_value());
    auto read = base::Unarchiver::unarchivedObjectOfClass<ZKPPaymentMethod>(*data);
    // The result can exist and still hold a null pointer, so both levels are checked before it is
    // used.
    ASSERT_TRUE(read.has_value() && *read);
    EXPECT_EQ((*read)->paymentType(), "CREDIT_CARD");
    EXPECT_EQ(std::static_pointer_cast<ZKPPaymentMethod>(visa->copy())->paymentType(), "CREDIT_CARD");

    ZKPTemplate form;
    // The external id is split at the exclamation mark: "QB!12" gives the domain "QB" and the id
    // "12".
    form.setExternalId("QB!12");
    form.setName("Modern invoice");
    const auto reference = form.nvsTemplate();
    EXPECT_EQ(reference->definitionId(), "0");
    EXPECT_EQ(reference->xmlNs1(), "TemplateRef");
    ASSERT_TRUE(reference->templateId());
    EXPECT_EQ(reference->templateId()->domain(), "QB");
    EXPECT_EQ(reference->templateId()->id(), "12");
    EXPECT_EQ(reference->templateName(), "Modern invoice");
    // An id without a domain has no parts.
    form.setExternalId("12");
    // The templateId object must still exist here, as the call goes through it; only its id is
    // empty.
    EXPECT_FALSE(form.nvsTemplate()->templateId()->id());
}

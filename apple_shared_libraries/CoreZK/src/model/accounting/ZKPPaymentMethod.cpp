/*
 * Classifies payment methods and supplies their shown names. Cash and check are recognised by
 * type, name or localized name, and the bucket and the kind code both ask those two tests first.
 * Cards then part ways: the bucket looks at the type, the kind code at the names. The lookup by
 * kind runs the same tests over the provider's methods and builds a placeholder when none fits.
 */
#include "model/accounting/ZKPPaymentMethod.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPPaymentMethod::runtimeClass = base::ClassBuilder<ZKPPaymentMethod, ZKPListEntity>::lazy(
    "ZKPPaymentMethod", [](base::ClassBuilder<ZKPPaymentMethod, ZKPListEntity>& c) {
        c.property("paymentType", &ZKPPaymentMethod::paymentType_);
    });

namespace {

// Gives the class its two service names, the second for V3.
[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPPaymentMethod", {.entityType = "payment_method", .v3EntityType = "PaymentMethod"});

// The XML attribute "type" fills the property paymentType.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPPaymentMethod", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addAttribute("type", "paymentType"); }});

// Falls back to the given default text when the lookup returns nothing, so callers always get a
// string.
std::string utmText(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::string("UTM"))
        .value_or(std::string(value));
}

// Goes through isStringEqualToString, so an absent or empty text matches no candidate.
bool equalsAny(const std::optional<std::string>& text, std::initializer_list<std::string_view> candidates) {
    for (std::string_view candidate : candidates)
        if (ZKPPaymentMethod::isStringEqualToString(text, std::string(candidate))) return true;
    return false;
}

// One row: the names it answers to, then the localization key and default text shown for them.
struct ShownName {
    std::initializer_list<std::string_view> names;
    std::string_view key;
    std::string_view value;
};

// Several names may share a row: "Check" and "Cheque Expense" both show the text whose default is
// "Cheque".
const std::array<ShownName, 9>& shownNames() {
    static const std::array<ShownName, 9> rows = {{
        {{"None"}, "PAYMENT.METHOD.NONE", "None"},
        {{"American Express"}, "PAYMENT.METHOD.AMERICAN_EXPRESS", "American Express"},
        {{"Cash"}, "PAYMENT.METHOD.CASH", "Cash"},
        {{"Cheque Expense", "Check"}, "PAYMENT.METHOD.CHEQUE_EXPENSE", "Cheque"},
        {{"Diners Club"}, "PAYMENT.METHOD.DINERS_CLUB", "Diners Club"},
        {{"Direct Debit"}, "PAYMENT.METHOD.DIRECT_DEBIT", "Direct Debit"},
        {{"Discover"}, "PAYMENT.METHOD.DISCOVER", "Discover"},
        {{"MasterCard"}, "PAYMENT.METHOD.MASTERCARD", "MasterCard"},
        {{"Visa"}, "PAYMENT.METHOD.VISA", "Visa"},
    }};
    return rows;
}

// The card kinds judged by name: the kind, its name, its localization key and default text.
struct CardKind {
    std::int64_t kind;
    std::string_view name;
    std::string_view key;
};
constexpr std::array<CardKind, 4> kCardKinds = {{
    {ZKPPaymentMethod::kAmericanExpress, "American Express", "PAYMENT.METHOD.AMERICAN_EXPRESS"},
    {ZKPPaymentMethod::kDiscover, "Discover", "PAYMENT.METHOD.DISCOVER"},
    {ZKPPaymentMethod::kMasterCard, "MasterCard", "PAYMENT.METHOD.MASTERCARD"},
    {ZKPPaymentMethod::kVisa, "Visa", "PAYMENT.METHOD.VISA"},
}};

}  // namespace

// Two absent or two empty texts are not equal here, which keeps a method without a type or name
// from matching anything.
bool ZKPPaymentMethod::isStringEqualToString(const OptionalString& a, const OptionalString& b) {
    return a && b && !a->empty() && !b->empty() && base::equalsCaseInsensitive(*a, *b);
}

// The last test compares shown text with the localized word, so it follows the current
// localization.
bool ZKPPaymentMethod::isCash() const {
    return equalsAny(paymentType_, {"Cash"}) || equalsAny(name(), {"Cash"}) ||
           isStringEqualToString(localizedName(), utmText("PAYMENT.METHOD.CASH", "Cash"));
}

// "ECheck" counts only as a type and "Cheque Expense" only as a name.
bool ZKPPaymentMethod::isCheck() const {
    return equalsAny(paymentType_, {"Check", "ECheck"}) || equalsAny(name(), {"Check", "Cheque Expense"}) ||
           isStringEqualToString(localizedName(), utmText("PAYMENT.METHOD.CHEQUE_EXPENSE", "Cheque"));
}

// A method named "Visa" with no type is therefore no credit card here, though paymentTypeForMethod
// can still give it kVisa.
bool ZKPPaymentMethod::isCreditCard() const {
    return equalsAny(paymentType_, {"AmEx", "Discover", "MasterCard", "Visa", "OtherCreditCard", "CREDIT_CARD"});
}

ZKPEntityBase::OptionalString ZKPPaymentMethod::paymentBucket() const {
    // The order matters when type and name disagree: type "Visa" with the name "Cash" gives
    // "cash".
    if (isCash()) return "cash";
    if (isCheck()) return "check";
    if (isCreditCard()) return "creditcard";
    return std::nullopt;
}

std::int64_t ZKPPaymentMethod::paymentTypeForMethod() const {
    if (isCash()) return kCash;
    if (isCheck()) return kCheck;
    const OptionalString shown = localizedName();
    // The type text is not consulted for cards: type "Visa" with a name and shown name that match
    // no row ends as kOther.
    for (const CardKind& card : kCardKinds) {
        if (isStringEqualToString(name(), std::string(card.name)) ||
            isStringEqualToString(shown, utmText(card.key, card.name)))
            return card.kind;
    }
    return kOther;
}

// The first match in the provider's order wins. Without a provider, or without a match, the
// placeholder below is returned, so the result is never null.
std::shared_ptr<ZKPPaymentMethod> ZKPPaymentMethod::paymentMethodForType(std::int64_t kind) {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (provider) {
        for (const auto& method : provider->getAllPaymentMethods()) {
            if (!method) continue;
            // Kinds 2 to 5 are compared by code, so 4 finds the first method judged kMasterCard.
            // kOther and codes outside the enum match nothing and go on to the placeholder.
            const bool matches = kind == kCash    ? method->isCash()
                                 : kind == kCheck ? method->isCheck()
                                 : kind >= kAmericanExpress && kind <= kVisa && method->paymentTypeForMethod() == kind;
            if (matches) return method;
        }
    }
    auto none = std::make_shared<ZKPPaymentMethod>();
    none->setName("None");
    // Every kind but cash and check gets "CREDIT_CARD", kOther included, so isCreditCard holds for
    // that placeholder.
    none->setPaymentType(kind == kCash ? "Cash" : kind == kCheck ? "Check" : "CREDIT_CARD");
    return none;
}

// An absent name stays absent and an empty one matches no row. For example, "check" finds the
// fourth row and returns its localized text, or "Cheque" by default.
ZKPEntityBase::OptionalString ZKPPaymentMethod::localizedNameForEntityName(const OptionalString& name) const {
    if (!name) return name;
    for (const ShownName& row : shownNames()) {
        for (std::string_view candidate : row.names)
            if (base::equalsCaseInsensitive(*name, candidate)) return utmText(row.key, row.value);
    }
    return name;
}

std::shared_ptr<base::Object> ZKPPaymentMethod::copy() const {
    // The cast is unchecked: it relies on the base copy making an object of this class.
    auto made = std::static_pointer_cast<ZKPPaymentMethod>(ZKPListEntity::copy());
    made->paymentType_ = paymentType_;
    return made;
}

void ZKPPaymentMethod::encodeWithCoder(base::Coder& coder) const {
    ZKPListEntity::encodeWithCoder(coder);
    coder.encodeObject(paymentType_ ? base::Value(*paymentType_) : base::Value(), "paymentType");
}

bool ZKPPaymentMethod::initWithCoder(base::Coder& coder) {
    // A base failure returns at once, leaving paymentType_ as it was.
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    const base::Value type = coder.decodeObjectOfClass(base::Class::kString, "paymentType");
    // A missing or non-string value clears the type instead of failing the decoding.
    paymentType_ = type.asString() ? OptionalString(*type.asString()) : std::nullopt;
    return !coder.error();
}

std::string ZKPPaymentMethod::description() const {
    return base::format("#ZKPPaymentMethod: [paymentType=%@]:%@", paymentType_, ZKPListEntity::description());
}

std::string ZKPPaymentMethod::debugDescription() const {
    return base::format("#ZKPPaymentMethod: [paymentType=%@]:%@", paymentType_, ZKPListEntity::debugDescription());
}

/*
 * Builds, edits, checks, copies and archives tax codes and the usages that tie each code to its
 * rates. A code keeps three separate lists: sales and purchase usages, from which rates, totals
 * and account types are derived, and combined usages, which the group editing methods work on.
 * Choosing which side a code applies to creates or drops the sales and purchase lists, and copying
 * runs through that same step. The app configuration decides between the global and the US model,
 * and that choice steers editability, blank usages and several checks. The composite checks run
 * small single-rule checks in a fixed order and stop at the first failure, so their order decides
 * which code the user gets.
 */
#include "model/accounting/ZKPSalesTaxCode.h"

#include <algorithm>

#include "app/ZKPAppContext.h"
#include "app/ZKPAppSettings.h"
#include "base/Ascii.h"
#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Value.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPTaxCodeDA.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPSalesTaxCodeValidator.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

// The four property names are the same strings that encodeWithCoder and initWithCoder use as keys.
const base::Class& ZKPSalesTaxUsage::runtimeClass = base::ClassBuilder<ZKPSalesTaxUsage>::lazy(
    "ZKPSalesTaxUsage", [](base::ClassBuilder<ZKPSalesTaxUsage>& c) {
        c.property("salesTax", &ZKPSalesTaxUsage::salesTax_)
            .property("applicability", &ZKPSalesTaxUsage::applicability_)
            .property("taxOrder", &ZKPSalesTaxUsage::taxOrder_)
            .property("taxOnTaxOrder", &ZKPSalesTaxUsage::taxOnTaxOrder_)
            .protocol("Copying")
            .protocol("Coding");
    });

// The optional usage lists are reached through their accessors only.
const base::Class& ZKPSalesTaxCode::runtimeClass = base::ClassBuilder<ZKPSalesTaxCode, ZKPListEntity>::lazy(
    "ZKPSalesTaxCode", [](base::ClassBuilder<ZKPSalesTaxCode, ZKPListEntity>& c) {
        c.property("isTaxGroup", &ZKPSalesTaxCode::isTaxGroup_)
            .property("isTaxable", &ZKPSalesTaxCode::isTaxable_)
            .property("descriptionText", &ZKPSalesTaxCode::descriptionText_)
            .property("currentEffectiveDate", &ZKPSalesTaxCode::currentEffectiveDate_)
            .property("taxAgency", &ZKPSalesTaxCode::taxAgency_)
            .property("appliesToOption", &ZKPSalesTaxCode::appliesToOption_)
            .property("taxRateName", &ZKPSalesTaxCode::taxRateName_)
            .property("taxRateDescription", &ZKPSalesTaxCode::taxRateDescription_)
            .property("isUserDefined", &ZKPSalesTaxCode::isUserDefined_)
            .property("isComponent", &ZKPSalesTaxCode::isComponent_);
    });

namespace {

using UsageList = ZKPSalesTaxCode::UsageList;
using V = ZKPSalesTaxCodeValidator;

// Exists for its side effect: initialising the constant performs the registration before any code
// here asks for the names. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPSalesTaxCode", {.entityType = "taxcode", .v3EntityType = "TaxCode"});

// Only these three plain fields are declared for XML here; the usage lists, the agency and the
// option are not part of this mapping.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPSalesTaxCode", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttribute("isTaxable");
                           node.addAttribute("descriptionText");
                           node.addAttribute("isTaxGroup");
                       }});

constexpr std::int64_t kLiability = ZKPSalesTaxCode::kAccountTypeLiability;
constexpr std::int64_t kOther = ZKPSalesTaxCode::kAccountTypeOther;

// A missing configuration path counts as the US model, so every check that tests this falls back
// to US behaviour.
bool isGlobalModel() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path && path->isGlobal();
}

// The built-in text is given both as the lookup's default and as the fallback for an absent
// result, so callers get usable text or a usable format either way.
std::string defaultText(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::nullopt)
        .value_or(std::string(value));
}

// Makes an absent list count as zero. Callers that must tell absent from empty test the optional
// itself.
std::size_t countOf(const std::optional<UsageList>& list) { return list ? list->size() : 0; }

// The rate of the only usage of the list, or null.
std::shared_ptr<ZKPSalesTax> onlyRate(const std::optional<UsageList>& list) {
    // Null means several things here: no usage, more than one, a null entry, or a usage without a
    // rate. Callers that care about the difference check the count as well.
    if (countOf(list) != 1 || !list->front()) return nullptr;
    return list->front()->salesTax();
}

// Unlike onlyRate this accepts longer lists, but it looks at the first entry alone: if that is
// null, later entries are not tried.
std::shared_ptr<ZKPSalesTax> firstRate(const std::optional<UsageList>& list) {
    if (countOf(list) == 0 || !list->front()) return nullptr;
    return list->front()->salesTax();
}

// Only an agency that says its purchase tax is not reclaimable gives 601; no agency at all gives
// 600. setPurchaseTaxRate and resetForTaxAgencyChange treat a missing agency the other way round.
std::int64_t purchaseAccountTypeFor(const std::shared_ptr<ZKPTaxAgency>& agency) {
    return agency && !agency->isPurchaseTaxReclaimable() ? kOther : kLiability;
}

// Copies each usage, not just the pointers, so editing a copied code leaves the source's usages
// alone. Absent stays absent, empty stays empty, and null entries keep their places so that
// indexes still match.
std::optional<UsageList> copiedList(const std::optional<UsageList>& list) {
    if (!list) return std::nullopt;
    UsageList out;
    out.reserve(list->size());
    for (const auto& usage : *list)
        out.push_back(usage ? std::static_pointer_cast<ZKPSalesTaxUsage>(usage->copy()) : nullptr);
    return out;
}

// Both ends are included: 0 and 100 pass, -0.5 and 100.01 fail. An absent rate fails too, so
// callers for which a rate is optional must test for its presence first.
bool withinPercentRange(const std::optional<base::Decimal>& rate) {
    return rate && !(*rate < base::Decimal()) && !(base::Decimal::fromInt64(100) < *rate);
}

ZKPValidationResult rateInRange(const std::optional<base::Decimal>& rate, std::int64_t code) {
    return withinPercentRange(rate) ? ZKPValidationResult{} : zkpValidationFailure(code);
}

// Looks at the first usage's rate only. A missing usage or rate is reported with the tax line's
// code, and the net line is examined only once the tax line is there.
ZKPValidationResult returnLines(const std::optional<UsageList>& list, std::int64_t taxCode, std::int64_t netCode) {
    const auto rate = firstRate(list);
    if (countOf(list) == 0 || !rate || !rate->taxReturnLine()) return zkpValidationFailure(taxCode);
    if (!rate->netReturnLine()) return zkpValidationFailure(netCode);
    return {};
}

// An absent list becomes an empty value and an empty list an empty array, which lets usageListFrom
// restore the difference.
base::Value usageListValue(const std::optional<UsageList>& list) {
    if (!list) return base::Value();
    base::Array out;
    for (const auto& usage : *list) out.emplace_back(usage);
    return base::Value(std::move(out));
}

// Entries that are not usages are skipped instead of failing the decode, so the result can be
// shorter than the stored array. A value holding no array gives an absent list.
std::optional<UsageList> usageListFrom(const base::Value& value) {
    const base::Array* list = value.asArray();
    if (!list) return std::nullopt;
    UsageList out;
    for (const auto& item : *list)
        if (auto usage = item.asObjectOf<ZKPSalesTaxUsage>()) out.push_back(std::move(usage));
    return out;
}

std::string listDebugText(const std::optional<UsageList>& list) {
    if (!list) return "(null)";
    std::string out = "(";
    for (std::size_t i = 0; i < list->size(); ++i) {
        out += i ? ", " : "";
        out += (*list)[i] ? (*list)[i]->debugDescription() : std::string("(null)");
    }
    return out + ")";
}

const char* yesNo(bool v) { return v ? "YES" : "NO"; }

}  // namespace

// ---- ZKPSalesTaxUsage

std::shared_ptr<ZKPSalesTaxUsage> ZKPSalesTaxUsage::taxUsageWithTaxItem(std::shared_ptr<ZKPSalesTax> rate,
                                                                       std::int64_t applicability,
                                                                       std::int64_t taxOrder,
                                                                       std::int64_t taxOnTaxOrder) {
    auto usage = std::make_shared<ZKPSalesTaxUsage>();
    usage->salesTax_ = std::move(rate);
    usage->applicability_ = applicability;
    usage->taxOrder_ = taxOrder;
    usage->taxOnTaxOrder_ = taxOnTaxOrder;
    return usage;
}

std::shared_ptr<ZKPSalesTaxUsage> ZKPSalesTaxUsage::salesTaxUsageWithSalesTax(std::shared_ptr<ZKPSalesTax> rate,
                                                                             std::int64_t applicability) {
    // Both orders start at 0 whatever the usage's later position; assignTaxOnTaxOrder sets the
    // real ones once the usage sits in a list.
    return taxUsageWithTaxItem(std::move(rate), applicability, 0, 0);
}

// Creates a fresh rate object for each call, so two usages made this way never share one. An
// absent rate is allowed and leaves the new rate without a fixed value.
std::shared_ptr<ZKPSalesTaxUsage> ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(std::optional<base::Decimal> rate,
                                                                            std::int64_t accountType) {
    auto tax = std::make_shared<ZKPSalesTax>();
    tax->setTaxRate(std::move(rate));
    tax->setAccountType(accountType);
    return salesTaxUsageWithSalesTax(std::move(tax), 0);
}

// For debug text only. The "not chosen" value -1 comes out as "Unknown".
std::string ZKPSalesTaxUsage::stringFromApplicability(std::int64_t applicability) {
    switch (applicability) {
        case 0: return "ZKPSalesTaxApplicabilityNetAmount";
        case 1: return "ZKPSalesTaxApplicabilityTaxAmount";
        case 2: return "ZKPSalesTaxApplicabilityNetPlusTaxAmount";
        default: return "Unknown";
    }
}

// A usage fresh from addEmptyTaxUsage in the global model has neither rate nor base, so it answers
// 6500 first and 6501 once a rate is set.
ZKPValidationResult ZKPSalesTaxUsage::validateGlobalUsage() const {
    if (!salesTax_) return zkpValidationFailure(6500);
    if (applicability_ < 0 || applicability_ > 2) return zkpValidationFailure(6501);
    return {};
}

// Each name is tested for presence, then length, then content, and the rate's name is finished
// before the agency is looked at. A usage with both names missing therefore answers 6515, not
// 6516.
ZKPValidationResult ZKPSalesTaxUsage::validateUSUsage() const {
    if (!salesTax_ || V::length(salesTax_->name()) == 0) return zkpValidationFailure(6515);
    if (V::length(salesTax_->name()) > static_cast<std::size_t>(V::maxTaxCodeComponentNameLength()))
        return zkpValidationFailure(6522);
    if (auto r = V::validateTaxCodeComponentName(salesTax_->name()); !r) return r;
    const auto& agency = salesTax_->taxAgency();
    if (!agency || V::length(agency->name()) == 0) return zkpValidationFailure(6516);
    if (V::length(agency->name()) > static_cast<std::size_t>(V::maxTaxCodeAgencyNameLength()))
        return zkpValidationFailure(6523);
    if (auto r = V::validateTaxCodeAgencyName(agency->name()); !r) return r;
    // rateInRange rejects an absent rate, so this test is what lets a usage without a fixed rate
    // pass.
    if (salesTax_->taxRate()) return rateInRange(salesTax_->taxRate(), 6506);
    return {};
}

// The rate is copied as well because the setters on the tax code change rate objects in place;
// sharing it would carry an edit of the copy back to the source.
std::shared_ptr<base::Object> ZKPSalesTaxUsage::copy() const {
    return taxUsageWithTaxItem(salesTax_ ? std::static_pointer_cast<ZKPSalesTax>(salesTax_->copy()) : nullptr,
                               applicability_, taxOrder_, taxOnTaxOrder_);
}

void ZKPSalesTaxUsage::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(salesTax_ ? base::Value(salesTax_) : base::Value(), "salesTax");
    // Stored as 32 bits, unlike the two orders, and initWithCoder reads it back at the same width.
    // Change both sides together or existing archives stop matching.
    coder.encodeInt32(static_cast<std::int32_t>(applicability_), "applicability");
    coder.encodeInt64(taxOrder_, "taxOrder");
    coder.encodeInt64(taxOnTaxOrder_, "taxOnTaxOrder");
}

// The error state is read once, after all fields are assigned, so on a false result the object may
// be partly filled and should be dropped.
bool ZKPSalesTaxUsage::initWithCoder(base::Coder& coder) {
    salesTax_ = coder.decodeObjectOfClass<ZKPSalesTax>("salesTax");
    applicability_ = coder.decodeInt32ForKey("applicability");
    taxOrder_ = coder.decodeInt64ForKey("taxOrder");
    taxOnTaxOrder_ = coder.decodeInt64ForKey("taxOnTaxOrder");
    return !coder.error();
}

std::string ZKPSalesTaxUsage::debugDescription() const {
    return base::format("#ZKPSalesTaxUsage: [salesTax=%@; taxOrder=%ld; taxOnTaxOrder=%ld; applicability=%@]:%@",
                        salesTax_ ? salesTax_->debugDescription() : std::string("(null)"), taxOrder_,
                        taxOnTaxOrder_, stringFromApplicability(applicability_), base::Object::description());
}

// ---- ZKPSalesTaxCode: factories

std::shared_ptr<ZKPSalesTaxCode> ZKPSalesTaxCode::emptyTaxCode() {
    auto code = std::make_shared<ZKPSalesTaxCode>();
    // -1 matches no branch of setAppliesToOption, so the code stays without lists until a side is
    // chosen. In the global model validateAppliesToOption answers 6508 until then.
    code->appliesToOption_ = -1;
    return code;
}

std::shared_ptr<ZKPSalesTaxCode> ZKPSalesTaxCode::emptyTaxCodeWithNewAgency() {
    auto code = emptyTaxCode();
    auto agency = ZKPTaxAgency::emptyTaxAgency();
    // With this flag off, a purchase usage that setAppliesToOption creates for the code gets
    // account type 601 instead of 600.
    agency->setIsPurchaseTaxReclaimable(false);
    code->taxAgency_ = std::move(agency);
    return code;
}

// The two blanks go into the combined list, while the sales and purchase lists stay absent. What a
// blank contains depends on the model, see addEmptyTaxUsage.
std::shared_ptr<ZKPSalesTaxCode> ZKPSalesTaxCode::emptyGroupTaxCode() {
    auto code = std::make_shared<ZKPSalesTaxCode>();
    code->addEmptyTaxUsage();
    code->addEmptyTaxUsage();
    return code;
}

// ---- Derived values

std::optional<base::Decimal> ZKPSalesTaxCode::salesTaxRate() const {
    const auto rate = onlyRate(salesTaxUsages_);
    return rate ? rate->taxRate() : std::nullopt;
}

std::optional<base::Decimal> ZKPSalesTaxCode::purchaseTaxRate() const {
    const auto rate = onlyRate(purchaseTaxUsages_);
    return rate ? rate->taxRate() : std::nullopt;
}

// The default also covers a single usage that has no rate object, so callers get an account type
// in every case.
std::int64_t ZKPSalesTaxCode::salesTaxAccountType() const {
    if (countOf(salesTaxUsages_) != 1) return kLiability;
    const auto rate = onlyRate(salesTaxUsages_);
    return rate ? rate->accountType() : kLiability;
}

std::int64_t ZKPSalesTaxCode::purchaseTaxAccountType() const {
    if (countOf(purchaseTaxUsages_) != 1) return kLiability;
    const auto rate = onlyRate(purchaseTaxUsages_);
    return rate ? rate->accountType() : kLiability;
}

namespace {

// The pseudo code whose only sales usage's rate has no fixed rate has no total.
bool hasNoTotal(const ZKPSalesTaxCode& code) {
    if (!code.isOldSalesTaxCode() || countOf(code.salesTaxUsages()) != 1) return false;
    const auto rate = onlyRate(code.salesTaxUsages());
    return !rate || !rate->taxRate();
}

}  // namespace

// An absent or empty list totals 0, not "no value". The base a usage is charged on is ignored: 10
// on net plus 10 on net and tax gives 20, although the second rate compounds to an effective 21.
std::optional<base::Decimal> ZKPSalesTaxCode::totalSalesTaxRate() const {
    if (hasNoTotal(*this)) return std::nullopt;
    base::Decimal total;
    if (salesTaxUsages_)
        for (const auto& usage : *salesTaxUsages_)
            if (usage && usage->salesTax() && usage->salesTax()->taxRate()) total = total + *usage->salesTax()->taxRate();
    return total;
}

std::optional<base::Decimal> ZKPSalesTaxCode::totalSalesTaxRateForDate(const std::optional<base::Date>& day) const {
    // Decided on the fixed rate even though the sum below uses dated values, so the pseudo code
    // without a fixed rate has no total on any day.
    if (hasNoTotal(*this)) return std::nullopt;
    base::Decimal total;
    if (salesTaxUsages_)
        for (const auto& usage : *salesTaxUsages_)
            if (usage && usage->salesTax()) total = total + usage->salesTax()->taxRateForDate(day);
    return total;
}

// True for one sales usage, one purchase usage, or one of each; two on either side make it false.
// Combined usages are not counted, so a code holding only those is not singular.
bool ZKPSalesTaxCode::isSingularTaxBasedOnUsages() const {
    const std::size_t sales = countOf(salesTaxUsages_), purchases = countOf(purchaseTaxUsages_);
    return (sales == 1 && purchases == 0) || (sales == 0 && purchases == 1) || (sales == 1 && purchases == 1);
}

// True when there are no usages at all, so it proves nothing on its own; isEditable asks for a
// singular code first. A null usage or one without a rate makes it false.
bool ZKPSalesTaxCode::containsOnlyUserDefinedRates() const {
    for (const auto* list : {&salesTaxUsages_, &purchaseTaxUsages_})
        if (*list)
            for (const auto& usage : **list)
                if (!usage || !usage->salesTax() || !usage->salesTax()->isUserDefined()) return false;
    return true;
}

bool ZKPSalesTaxCode::isOldSalesTaxCode() const { return externalId() == ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID; }

bool ZKPSalesTaxCode::isEditable() const {
    // Outside the global model the component flag alone decides, and none of the usage or company
    // checks below are reached.
    if (!isGlobalModel()) return !isComponent_;
    if (!isUserDefined_ || !isSingularTaxBasedOnUsages() || !containsOnlyUserDefinedRates()) return false;
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    const auto info = provider ? provider->getCompanyInfo() : nullptr;
    // Missing company info is treated like a switched-off flag, which leaves the code editable.
    if (!info || !info->isVexoEnabled()) return true;
    const auto context = ZKPAppContext::sharedInstance();
    const auto settings = context ? context->appSettings() : nullptr;
    // From here on the default turns round: with the flag on, missing settings or a missing value
    // mean not editable. Only a stored value that reads as false allows editing.
    if (!settings) return false;
    const auto value = settings->valueForSetting("tax.edit.virelle.disabled");
    return value && !base::Value(*value).boolValue();
}

bool ZKPSalesTaxCode::canBeDeactivated() const { return !isGlobalModel() && !isComponent_; }

// ---- Editing

void ZKPSalesTaxCode::setSalesTaxRate(std::optional<base::Decimal> rate) {
    // The count, not the rate, decides whether to create a usage. If the first entry is null or
    // has no rate, the call changes nothing, because adding a usage would alter the list's length.
    // With several usages only the first rate changes.
    if (const auto first = firstRate(salesTaxUsages_); countOf(salesTaxUsages_) > 0) {
        if (first) first->setTaxRate(std::move(rate));
        return;
    }
    // An empty list is replaced just like an absent one, unlike in setAppliesToOption, which fills
    // absent lists only.
    salesTaxUsages_ = UsageList{ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(std::move(rate), kLiability)};
}

void ZKPSalesTaxCode::setSalesTaxAccountType(std::int64_t accountType) {
    if (const auto first = firstRate(salesTaxUsages_); countOf(salesTaxUsages_) > 0) {
        if (first) first->setAccountType(accountType);
        return;
    }
    // The new rate has no fixed value yet, so validateSalesTaxRate answers 6506 until one is set,
    // wherever that check applies.
    salesTaxUsages_ = UsageList{ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(std::nullopt, accountType)};
}

void ZKPSalesTaxCode::setPurchaseTaxRate(std::optional<base::Decimal> rate) {
    if (const auto first = firstRate(purchaseTaxUsages_); countOf(purchaseTaxUsages_) > 0) {
        if (first) first->setTaxRate(std::move(rate));
        return;
    }
    // A code without an agency gets 601 here. The type is fixed at creation; a later change of
    // agency reaches it through resetForTaxAgencyChange.
    const std::int64_t type = taxAgency_ && taxAgency_->isPurchaseTaxReclaimable() ? kLiability : kOther;
    purchaseTaxUsages_ = UsageList{ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(std::move(rate), type)};
}

// The given type is stored as it is, without consulting the agency, so it can override what
// setPurchaseTaxRate picked.
void ZKPSalesTaxCode::setPurchaseTaxAccountType(std::int64_t accountType) {
    if (const auto first = firstRate(purchaseTaxUsages_); countOf(purchaseTaxUsages_) > 0) {
        if (first) first->setAccountType(accountType);
        return;
    }
    purchaseTaxUsages_ = UsageList{ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(std::nullopt, accountType)};
}

void ZKPSalesTaxCode::setAppliesToOption(std::int32_t option) {
    appliesToOption_ = option;
    if (option == 0 || option == 2) {
        // Tests for an absent list only, so existing usages and their rates survive, and a present
        // but empty list stays empty.
        if (!salesTaxUsages_)
            salesTaxUsages_ = UsageList{ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(std::nullopt, kLiability)};
        if (option == 0) purchaseTaxUsages_.reset();
    }
    if (option == 1 || option == 2) {
        if (!purchaseTaxUsages_)
            purchaseTaxUsages_ =
                UsageList{ZKPSalesTaxUsage::salesTaxUsageWithTaxRate(std::nullopt, purchaseAccountTypeFor(taxAgency_))};
        // Dropping a side discards its rates. Going from 0 to 1 and back to 0 leaves a blank sales
        // usage, not the earlier rate. Values other than 0, 1 and 2 leave both lists untouched.
        if (option == 1) salesTaxUsages_.reset();
    }
}

std::shared_ptr<ZKPSalesTaxUsage> ZKPSalesTaxCode::addEmptyTaxUsage() {
    std::shared_ptr<ZKPSalesTax> rate;
    // US usages are checked by the names of their rate and agency, so a blank one needs both
    // objects ready to be filled in. In the global model the rate stays null until one is
    // assigned.
    if (!isGlobalModel()) {
        rate = std::make_shared<ZKPSalesTax>();
        rate->setTaxAgency(std::make_shared<ZKPTaxAgency>());
    }
    // Base -1 means that the user still has to choose; validateGlobalUsage refuses it with 6501.
    // The returned usage is the one in the list, so filling it in changes the code.
    auto usage = ZKPSalesTaxUsage::taxUsageWithTaxItem(std::move(rate), -1, 0, 0);
    UsageList list = combinedTaxUsages_.value_or(UsageList{});
    list.push_back(usage);
    combinedTaxUsages_ = std::move(list);
    return usage;
}

void ZKPSalesTaxCode::addTaxUsage(std::shared_ptr<ZKPSalesTaxUsage> usage) {
    // The current count as index means the end of the list.
    addTaxUsage(std::move(usage), countOf(combinedTaxUsages_));
}

void ZKPSalesTaxCode::addTaxUsage(std::shared_ptr<ZKPSalesTaxUsage> usage, std::size_t index) {
    if (countOf(combinedTaxUsages_) == 0) {
        combinedTaxUsages_ = UsageList{std::move(usage)};
        return;
    }
    UsageList list = *combinedTaxUsages_;
    // Clamping keeps the iterator within the list: with three usages, index 9 inserts at position
    // 3, the end.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), std::move(usage));
    combinedTaxUsages_ = std::move(list);
}

// An index past the end is ignored. Removing the last usage leaves a present but empty list, which
// validateTaxCodeUsages counts as 0 even if sales usages exist.
void ZKPSalesTaxCode::removeUsageAtIndex(std::size_t index) {
    if (index >= countOf(combinedTaxUsages_)) return;
    UsageList list = *combinedTaxUsages_;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    combinedTaxUsages_ = std::move(list);
}

void ZKPSalesTaxCode::assignTaxOnTaxOrder() { assignTaxOnTaxOrderForTaxUsages(combinedTaxUsages_); }

// Writes each usage's position and the usage its tax builds on, both taken from list order, so run
// it again after adding, removing or moving usages or changing a base. It changes the usage
// objects themselves, which other lists may share.
void ZKPSalesTaxCode::assignTaxOnTaxOrderForTaxUsages(const std::optional<UsageList>& usages) {
    if (!usages) return;
    for (std::size_t i = 0; i < usages->size(); ++i) {
        const auto& usage = (*usages)[i];
        if (!usage) continue;
        usage->setTaxOrder(static_cast<std::int64_t>(i));
        // The 0-based index of a usage equals the 1-based number of the one before it: the third
        // usage, index 2, gets 2 and so builds on the second. Base 0 needs no reference and gets
        // -1. The base -1 is not 0, so it also gets the index.
        usage->setTaxOnTaxOrder(usage->applicability() != 0 ? static_cast<std::int64_t>(i) : -1);
    }
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    const auto country = path ? path->country() : std::nullopt;
    // The remaining steps apply to India only; the comparison ignores ASCII case, and a missing
    // country ends here.
    if (!country || base::asciiUppercased(*country) != "IN") return;
    bool atSale = false, atPurchase = false;
    for (const auto& usage : *usages) {
        if (!usage || !usage->salesTax()) continue;
        atSale = atSale || usage->salesTax()->applicability() == 1;
        atPurchase = atPurchase || usage->salesTax()->applicability() == 2;
    }
    // The rate's own applicability is read here, not the usage's base. A list with both a value 1
    // and a value 2 keeps the chained orders from above.
    if (atSale && atPurchase) return;
    // Otherwise later usages build on the first instead of on their neighbour. Three usages with
    // bases 0, 1, 1 have orders -1, 1, 2 after the first loop and -1, 1, 1 after this one.
    for (const auto& usage : *usages)
        if (usage && usage->taxOnTaxOrder() >= 2 && usage->applicability() != 0) usage->setTaxOnTaxOrder(1);
}

// Set the new agency before calling this, since the purchase account type is read from it. A side
// with several usages is left as it is, because onlyRate finds nothing there. In the global model
// the cleared lines make the return line checks fail until new ones are chosen.
void ZKPSalesTaxCode::resetForTaxAgencyChange() {
    if (const auto rate = onlyRate(salesTaxUsages_)) {
        rate->setAccountType(kLiability);
        rate->setTaxReturnLine(nullptr);
        rate->setNetReturnLine(nullptr);
    }
    if (const auto rate = onlyRate(purchaseTaxUsages_)) {
        rate->setAccountType(taxAgency_ && taxAgency_->isPurchaseTaxReclaimable() ? kLiability : kOther);
        rate->setTaxReturnLine(nullptr);
        rate->setNetReturnLine(nullptr);
    }
}

// Renames the agency object in place, so any other holder of that agency sees the new name too.
// With the fallback format, a code named "City" gives the agency "City Agency", while rate name
// and description become plain "City".
void ZKPSalesTaxCode::inheritTaxName() {
    if (taxAgency_)
        taxAgency_->setName(base::format(defaultText("TAX.GLOBAL.INHERITED.AGENCY.NAME.FORMAT", "%@ Agency"), name()));
    taxRateName_ = name();
    taxRateDescription_ = name();
}

// With the fallback format "City" becomes "City (Sales)". Being static, it can serve a name that
// is still being typed.
std::string ZKPSalesTaxCode::inheritedSalesTaxNameFromName(const OptionalString& name) {
    return base::format(defaultText("TAX.GLOBAL.NEW.RATE.SALES.RATE.NAME.FORMAT", "%@ (Sales)"), name);
}

std::string ZKPSalesTaxCode::inheritedPurchaseTaxNameFromName(const OptionalString& name) {
    return base::format(defaultText("TAX.GLOBAL.NEW.RATE.PURCHASE.RATE.NAME.FORMAT", "%@ (Purchase)"), name);
}

ZKPSalesTaxCode::OptionalString ZKPSalesTaxCode::nameFormat() const {
    // The pseudo code is recognised by its external id and shown under a localized label; its
    // stored name is not used.
    if (isOldSalesTaxCode()) return defaultText("LIST.TAX.CODE.CUSTOM.NAME", "Original Tax");
    return name();
}

std::shared_ptr<ZKPSalesTaxCode> ZKPSalesTaxCode::copyForUSSingleTaxEdit() const {
    auto made = std::static_pointer_cast<ZKPSalesTaxCode>(copy());
    const auto rate = firstRate(salesTaxUsages_);
    // In this flow the agency sits on the rate, whereas validateTaxAgencyName reads it from the
    // code, so it is lifted up here. Without a first sales rate the code's agency becomes null,
    // even if the copy had one.
    made->taxAgency_ = rate ? rate->taxAgency() : nullptr;
    return made;
}

std::shared_ptr<ZKPSalesTaxCode> ZKPSalesTaxCode::copyForUSCombinedTaxEdit() const {
    auto made = std::static_pointer_cast<ZKPSalesTaxCode>(copy());
    // Both lists of the copy now hold the same usage objects: editing a usage shows in both, while
    // adding or removing one changes only the combined list.
    made->combinedTaxUsages_ = made->salesTaxUsages_;
    return made;
}

// ---- Checks

ZKPValidationResult ZKPSalesTaxCode::validateTaxCodeName() const {
    // The duplicate lookup comes last, so it runs only for a name that already passed the other
    // rules. If there is no accessor, duplicates go unreported.
    if (V::length(name()) == 0) return zkpValidationFailure(6504);
    if (V::length(name()) > static_cast<std::size_t>(V::maxTaxCodeNameLength())) return zkpValidationFailure(6521);
    if (auto r = V::validateTaxCodeName(name()); !r) return r;
    const auto accessor = ZKPTaxCodeDA::accessor();
    if (accessor && accessor->isDuplicateTaxCodeName(*this)) return zkpValidationFailure(6517);
    return {};
}

ZKPValidationResult ZKPSalesTaxCode::validateTaxAgencyName() const {
    // A missing agency is handled as an absent name, so one path covers both cases.
    const OptionalString agencyName = taxAgency_ ? taxAgency_->name() : std::nullopt;
    if (V::length(agencyName) == 0) return zkpValidationFailure(6509);
    if (V::length(agencyName) > static_cast<std::size_t>(V::maxTaxCodeAgencyNameLength()))
        return zkpValidationFailure(6523);
    return V::validateTaxCodeAgencyName(agencyName);
}

ZKPValidationResult ZKPSalesTaxCode::validateAppliesToOption() const {
    // -1 is refused in the global model only; the US model does not use the option for its checks.
    if (isGlobalModel() && (appliesToOption_ < 0 || appliesToOption_ > 2)) return zkpValidationFailure(6508);
    return {};
}

ZKPValidationResult ZKPSalesTaxCode::validateSalesTaxRate() const {
    // The US model goes on to the range check whatever the option. An absent rate fails there, and
    // because salesTaxRate needs exactly one usage, a code with two sales usages answers 6506 as
    // well.
    if (isGlobalModel() && appliesToOption_ != 0 && appliesToOption_ != 2) return {};
    return rateInRange(salesTaxRate(), 6506);
}

ZKPValidationResult ZKPSalesTaxCode::validatePurchaseTaxRate() const {
    // Purchase rates are checked in the global model only, and only if the option covers
    // purchases.
    if (!isGlobalModel() || (appliesToOption_ != 1 && appliesToOption_ != 2)) return {};
    return rateInRange(purchaseTaxRate(), 6507);
}

ZKPValidationResult ZKPSalesTaxCode::validateSalesReturnLines() const {
    if (!isGlobalModel() || (appliesToOption_ != 0 && appliesToOption_ != 2)) return {};
    return returnLines(salesTaxUsages_, 6511, 6512);
}

ZKPValidationResult ZKPSalesTaxCode::validatePurchaseReturnLines() const {
    if (!isGlobalModel() || (appliesToOption_ != 1 && appliesToOption_ != 2)) return {};
    return returnLines(purchaseTaxUsages_, 6513, 6514);
}

ZKPValidationResult ZKPSalesTaxCode::validateTaxRateName() const {
    if (V::length(taxRateName_) == 0) return zkpValidationFailure(6533);
    if (V::length(taxRateName_) > static_cast<std::size_t>(V::maxTaxCodeRateNameLength()))
        return zkpValidationFailure(6526);
    return V::validateTaxCodeTaxRateName(taxRateName_);
}

namespace {

ZKPValidationResult descriptionCheck(const ZKPSalesTaxCode::OptionalString& text) {
    // No minimum length is asked for, unlike for names, so an empty description gets past this
    // line.
    if (V::length(text) > static_cast<std::size_t>(V::maxTaxCodeDescriptionLength())) return zkpValidationFailure(6524);
    return V::validateTaxCodeDescription(text);
}

}  // namespace

ZKPValidationResult ZKPSalesTaxCode::validateTaxRateDescription() const { return descriptionCheck(taxRateDescription_); }

ZKPValidationResult ZKPSalesTaxCode::validateTaxCodeDescriptionText() const { return descriptionCheck(descriptionText_); }

ZKPValidationResult ZKPSalesTaxCode::validateTaxCodeUsages() const {
    const std::size_t count =
        combinedTaxUsages_ ? combinedTaxUsages_->size() : countOf(salesTaxUsages_) + countOf(purchaseTaxUsages_);
    if (count == 0) return zkpValidationFailure(6502);
    if (count > static_cast<std::size_t>(maximumNumberOfUsages)) return zkpValidationFailure(6503);
    return {};
}

ZKPValidationResult ZKPSalesTaxCode::validateTaxCodeForExistingAgency() const {
    // Only the agency's presence matters here. Its name and registration number are left to
    // validateTaxCodeForNewAgency.
    if (!taxAgency_) return zkpValidationFailure(6505);
    for (auto check : {&ZKPSalesTaxCode::validateTaxCodeName, &ZKPSalesTaxCode::validateAppliesToOption,
                       &ZKPSalesTaxCode::validateSalesTaxRate, &ZKPSalesTaxCode::validateSalesReturnLines,
                       &ZKPSalesTaxCode::validatePurchaseTaxRate, &ZKPSalesTaxCode::validatePurchaseReturnLines,
                       &ZKPSalesTaxCode::validateTaxRateDescription})
        if (auto r = (this->*check)(); !r) return r;
    return {};
}

// The return line checks are left out compared with the existing-agency variant, while the
// agency's name, its registration number and the rate name are added.
ZKPValidationResult ZKPSalesTaxCode::validateTaxCodeForNewAgency() const {
    for (auto check : {&ZKPSalesTaxCode::validateTaxCodeName, &ZKPSalesTaxCode::validateTaxAgencyName,
                       &ZKPSalesTaxCode::validateAppliesToOption, &ZKPSalesTaxCode::validateSalesTaxRate,
                       &ZKPSalesTaxCode::validatePurchaseTaxRate})
        if (auto r = (this->*check)(); !r) return r;
    if (taxAgency_)
        if (auto r = taxAgency_->validateTaxAgencyRegistrationNumber(); !r) return r;
    for (auto check : {&ZKPSalesTaxCode::validateTaxRateName, &ZKPSalesTaxCode::validateTaxRateDescription})
        if (auto r = (this->*check)(); !r) return r;
    return {};
}

// Counts the usages but does not look inside them; validateGlobalUsage does that for each one.
ZKPValidationResult ZKPSalesTaxCode::validateGlobalGroupTaxCode() const {
    for (auto check : {&ZKPSalesTaxCode::validateTaxCodeName, &ZKPSalesTaxCode::validateTaxCodeDescriptionText,
                       &ZKPSalesTaxCode::validateTaxCodeUsages})
        if (auto r = (this->*check)(); !r) return r;
    return {};
}

ZKPValidationResult ZKPSalesTaxCode::validateGlobalTaxCodeEdit() const {
    if (auto r = validateTaxCodeName(); !r) return r;
    // An edit may leave a side without a single fixed rate, so absent passes here, in contrast to
    // validateSalesTaxRate. Only a rate that is present and out of range fails.
    if (const auto rate = salesTaxRate(); rate && !withinPercentRange(rate)) return zkpValidationFailure(6506);
    if (const auto rate = purchaseTaxRate(); rate && !withinPercentRange(rate)) return zkpValidationFailure(6507);
    return {};
}

ZKPValidationResult ZKPSalesTaxCode::validateUSSingleTaxCode() const {
    for (auto check : {&ZKPSalesTaxCode::validateTaxCodeName, &ZKPSalesTaxCode::validateTaxAgencyName,
                       &ZKPSalesTaxCode::validateSalesTaxRate})
        if (auto r = (this->*check)(); !r) return r;
    return {};
}

ZKPValidationResult ZKPSalesTaxCode::validateUSCombinedTaxCode() const {
    if (auto r = validateTaxCodeName(); !r) return r;
    // An absent list passes; the number of usages is not judged here.
    if (!combinedTaxUsages_) return {};
    std::vector<std::string> seen;
    for (const auto& usage : *combinedTaxUsages_) {
        const auto& rate = usage ? usage->salesTax() : nullptr;
        // Unnamed rates are skipped so that two blank ones are not reported as duplicates;
        // validateUSUsage answers 6515 for them.
        if (!rate || V::length(rate->name()) == 0) continue;
        // The comparison is exact, including case: "State", "City", "State" answers 6519, while
        // "State" and "state" pass.
        if (std::ranges::find(seen, *rate->name()) != seen.end()) return zkpValidationFailure(6519);
        seen.push_back(*rate->name());
    }
    return {};
}

// ---- Copying, archiving, debug text

std::shared_ptr<base::Object> ZKPSalesTaxCode::copy() const {
    // The cast is unchecked and relies on the base copy creating an object of this class.
    auto made = std::static_pointer_cast<ZKPSalesTaxCode>(ZKPListEntity::copy());
    made->isTaxable_ = isTaxable_;
    made->descriptionText_ = descriptionText_;
    made->isTaxGroup_ = isTaxGroup_;
    made->salesTaxUsages_ = copiedList(salesTaxUsages_);
    made->purchaseTaxUsages_ = copiedList(purchaseTaxUsages_);
    made->currentEffectiveDate_ = currentEffectiveDate_;
    made->combinedTaxUsages_ = copiedList(combinedTaxUsages_);
    made->taxAgency_ = taxAgency_ ? std::static_pointer_cast<ZKPTaxAgency>(taxAgency_->copy()) : nullptr;
    // Must follow the lists and the agency: the setter fills absent lists and reads the agency for
    // the purchase account type. Run earlier, it would see no agency and create usages that the
    // list copies then overwrite. It also reshapes the copy, so with option 0 the copy has no
    // purchase list even if the source has one.
    made->setAppliesToOption(appliesToOption_);
    made->taxRateName_ = taxRateName_;
    made->taxRateDescription_ = taxRateDescription_;
    made->isUserDefined_ = isUserDefined_;
    made->isComponent_ = isComponent_;
    return made;
}

void ZKPSalesTaxCode::encodeWithCoder(base::Coder& coder) const {
    // The base part goes first, and initWithCoder mirrors that. Besides it only five fields are
    // written; combined usages, agency, option, rate texts, effective date and the two origin
    // flags are not, so a newly decoded code has their defaults.
    ZKPListEntity::encodeWithCoder(coder);
    coder.encodeBool(isTaxGroup_, "isTaxGroup");
    coder.encodeBool(isTaxable_, "isTaxable");
    coder.encodeObject(descriptionText_ ? base::Value(*descriptionText_) : base::Value(), "descriptionText");
    coder.encodeObject(usageListValue(salesTaxUsages_), "salesTaxUsages");
    coder.encodeObject(usageListValue(purchaseTaxUsages_), "purchaseTaxUsages");
}

bool ZKPSalesTaxCode::initWithCoder(base::Coder& coder) {
    // Nothing of this class is read if the base part fails.
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    isTaxGroup_ = coder.decodeBoolForKey("isTaxGroup");
    isTaxable_ = coder.decodeBoolForKey("isTaxable");
    const base::Value text = coder.decodeObjectOfClass(base::Class::kString, "descriptionText");
    // A missing description, or one that is not a string, becomes absent, not empty text.
    descriptionText_ = text.asString() ? OptionalString(*text.asString()) : std::nullopt;
    salesTaxUsages_ = usageListFrom(coder.decodeObjectOfClass(base::Class::kArray, "salesTaxUsages"));
    purchaseTaxUsages_ = usageListFrom(coder.decodeObjectOfClass(base::Class::kArray, "purchaseTaxUsages"));
    return !coder.error();
}

// Prints the sales and purchase lists but not the combined one, so a group being edited can look
// empty here.
std::string ZKPSalesTaxCode::debugDescription() const {
    return base::format("#ZKPSalesTaxCode: [isTaxable=%@; descriptionText=%@; isTaxGroup=%@; SalesTaxUsages=%@; "
                        "PurchaseTaxUsages=%@]:%@",
                        yesNo(isTaxable_), descriptionText_, yesNo(isTaxGroup_), listDebugText(salesTaxUsages_),
                        listDebugText(purchaseTaxUsages_), ZKPListEntity::debugDescription());
}

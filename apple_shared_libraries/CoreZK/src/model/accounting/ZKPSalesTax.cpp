/*
 * Models a tax rate that is either one fixed percent or a list of dated values, and picks the
 * percent for a given day. The fixed rate takes precedence wherever both are present, so the dated
 * list matters only while taxRate_ is empty. The list is searched in its stored order and never
 * sorted here, so whoever sets it must put the newest value first. Copying and archiving each
 * carry their own subset of the fields, so a new field has to be added to each of them by hand.
 */
#include "model/accounting/ZKPSalesTax.h"

#include <cmath>
#include <limits>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPSalesTax::runtimeClass = base::ClassBuilder<ZKPSalesTax, ZKPListEntity>::lazy(
    "ZKPSalesTax", [](base::ClassBuilder<ZKPSalesTax, ZKPListEntity>& c) {
        c.property("taxRateCode", &ZKPSalesTax::taxRateCode_)
            .property("taxRate", &ZKPSalesTax::taxRate_)
            .property("effectiveRatesList", &ZKPSalesTax::effectiveRatesList_)
            .property("descriptionText", &ZKPSalesTax::descriptionText_)
            .property("taxAgencyId", &ZKPSalesTax::taxAgencyId_)
            .property("taxAgency", &ZKPSalesTax::taxAgency_)
            .property("specialTaxType", &ZKPSalesTax::specialTaxType_)
            .property("taxRateDisplayType", &ZKPSalesTax::taxRateDisplayType_)
            .property("displayText", &ZKPSalesTax::displayText_)
            .property("accountType", &ZKPSalesTax::accountType_)
            .property("taxReturnLine", &ZKPSalesTax::taxReturnLine_)
            .property("netReturnLine", &ZKPSalesTax::netReturnLine_)
            .property("applicability", &ZKPSalesTax::applicability_)
            .property("isUserDefined", &ZKPSalesTax::isUserDefined_);
    });

namespace {

[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPSalesTax", {.entityType = "sales_tax", .v3EntityType = "TaxRate"});

// Registers the rate and description as XML attributes and the agency as a nested element, under
// the same class name used for runtimeClass.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPSalesTax", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttribute("taxRate");
                           node.addAttribute("descriptionText");
                           node.addChildElement("taxAgency");
                       }});

// The UTC day number of a moment.
double utcDay(base::Date date) { return std::floor(date.timeIntervalSince1970() / 86400.0); }

// An absent decimal becomes an empty value, which initWithCoder reads back as no rate, not as 0.
base::Value decimalValue(const std::optional<base::Decimal>& v) { return v ? base::Value(*v) : base::Value(); }

// Two entries, the second of them null, give "(first, (null))", where first is that entry's own
// description; an empty list gives "()".
std::string listDescription(const std::vector<std::shared_ptr<ZKPEffectiveTaxRateInfo>>& list) {
    std::string out = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        out += i ? ", " : "";
        out += list[i] ? list[i]->description() : "(null)";
    }
    return out + ")";
}

}  // namespace

base::Decimal ZKPSalesTax::taxRateForDate(const std::optional<base::Date>& day) const {
    if (taxRate_) return *taxRate_;
    // Without a day the limit is infinity, so no dated value counts as too late and the first one
    // with a date is taken. The floor in utcDay keeps days before 1970 right: one second before
    // the epoch falls on day -1, where truncation would give day 0.
    const double asked = day ? utcDay(*day) : std::numeric_limits<double>::infinity();
    for (const auto& value : effectiveRatesList_) {
        // With 8 from July 1 listed before 7 from January 1, March 15 skips the July entry and
        // gets 7, while July 1 itself gets 8. Entries that are null or undated are passed over.
        if (!value || !value->effectiveDate() || utcDay(*value->effectiveDate()) > asked) continue;
        // The first match ends the search even when it holds no value; the result is then 0, not
        // the next older rate.
        return value->rateValue().value_or(base::Decimal());
    }
    return base::Decimal();
}

std::string ZKPSalesTax::displayText() const {
    if (displayText_) return *displayText_;
    // Dated values play no part in the text: a rate that has only those shows its name alone, or
    // an empty string without a name.
    if (!taxRate_) return name().value_or("");
    // The doubled percent sign prints as one, so the name State with rate 8.25 gives "State
    // (8.25%)".
    return base::format("%@ (%@%%)", name(), taxRate_->toString());
}

std::shared_ptr<base::Object> ZKPSalesTax::copy() const {
    // The cast is unchecked and relies on the base copy creating an object of this class.
    auto made = std::static_pointer_cast<ZKPSalesTax>(ZKPListEntity::copy());
    made->taxRate_ = taxRate_;
    made->descriptionText_ = descriptionText_;
    // Only the list is new; its entries are shared, so changing a dated value through one tax rate
    // shows in the other. The agency below is copied as an object of its own.
    made->effectiveRatesList_ = effectiveRatesList_;
    made->specialTaxType_ = specialTaxType_;
    made->taxRateDisplayType_ = taxRateDisplayType_;
    made->taxAgencyId_ = taxAgencyId_;
    made->taxAgency_ = taxAgency_ ? std::static_pointer_cast<ZKPTaxAgency>(taxAgency_->copy()) : nullptr;
    made->isUserDefined_ = isUserDefined_;
    return made;
}

void ZKPSalesTax::encodeWithCoder(base::Coder& coder) const {
    ZKPListEntity::encodeWithCoder(coder);
    coder.encodeObject(decimalValue(taxRate_), "taxRate");
    base::Array list;
    for (const auto& value : effectiveRatesList_) list.emplace_back(value);
    coder.encodeObject(base::Value(std::move(list)), "effectiveRatesList");
    coder.encodeObject(descriptionText_ ? base::Value(*descriptionText_) : base::Value(), "descriptionText");
    coder.encodeObject(taxAgency_ ? base::Value(taxAgency_) : base::Value(), "taxAgency");
    // Both types are 64-bit fields archived as 32-bit integers, so a value must fit that range to
    // come back unchanged.
    coder.encodeInt32(static_cast<std::int32_t>(specialTaxType_), "specialTaxType");
    coder.encodeInt32(static_cast<std::int32_t>(taxRateDisplayType_), "taxRateDisplayType");
}

bool ZKPSalesTax::initWithCoder(base::Coder& coder) {
    if (!ZKPListEntity::initWithCoder(coder)) return false;
    const base::Value rate = coder.decodeObjectOfClass(base::Class::kDecimalNumber, "taxRate");
    taxRate_ = rate.asDecimal() ? std::optional<base::Decimal>(*rate.asDecimal()) : std::nullopt;
    // Decoded entries are appended, so entries the object already held have to go first. The list
    // stays empty when the archive has no array under the key, and elements of another class are
    // dropped.
    effectiveRatesList_.clear();
    const base::Value values = coder.decodeObjectOfClass(base::Class::kArray, "effectiveRatesList");
    if (const base::Array* list = values.asArray())
        for (const auto& value : *list)
            if (auto info = value.asObjectOf<ZKPEffectiveTaxRateInfo>()) effectiveRatesList_.push_back(std::move(info));
    const base::Value text = coder.decodeObjectOfClass(base::Class::kString, "descriptionText");
    descriptionText_ = text.asString() ? OptionalString(*text.asString()) : std::nullopt;
    taxAgency_ = coder.decodeObjectOfClass<ZKPTaxAgency>("taxAgency");
    specialTaxType_ = coder.decodeInt32ForKey("specialTaxType");
    taxRateDisplayType_ = coder.decodeInt32ForKey("taxRateDisplayType");
    // Coder errors are checked only once, at the end, so a false result can leave the fields above
    // already overwritten.
    return !coder.error();
}

std::string ZKPSalesTax::description() const {
    return base::format("#ZKPSalesTax: [taxRate=%@; descriptionText=%@; specialTaxType=%@; taxRateDisplayType=%@; "
                        "taxAgency=%@; effectiveRatesList=%@]:%@",
                        decimalValue(taxRate_), descriptionText_, base::Value(specialTaxType_),
                        base::Value(taxRateDisplayType_), taxAgency_ ? taxAgency_->description() : std::string("(null)"),
                        listDescription(effectiveRatesList_), ZKPListEntity::description());
}

// Differs from description in using the debug text of the agency and the base class; the dated
// values print their plain description in both.
std::string ZKPSalesTax::debugDescription() const {
    return base::format("#ZKPSalesTax: [taxRate=%@; descriptionText=%@; specialTaxType=%@; taxRateDisplayType=%@; "
                        "taxAgency=%@; effectiveRatesList=%@]:%@",
                        decimalValue(taxRate_), descriptionText_, base::Value(specialTaxType_),
                        base::Value(taxRateDisplayType_),
                        taxAgency_ ? taxAgency_->debugDescription() : std::string("(null)"),
                        listDescription(effectiveRatesList_), ZKPListEntity::debugDescription());
}

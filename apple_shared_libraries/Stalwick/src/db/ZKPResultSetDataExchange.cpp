/*
 * Resolves each named property of a class into a descriptor that pairs a column reader with a
 * setter. The reader's selector also decides the value category, and a half that cannot be
 * resolved stays null instead of failing the call.
 */
#include "db/ZKPResultSetDataExchange.h"

#include "base/Class.h"
#include "base/Property.h"
#include "runtime/ZKPRtmProperty.h"

namespace {

std::int32_t categoryOf(const std::string& selector) {
    if (selector == "boolForColumnIndex:") return ZKPResultSetDataExchange::kBoolean;
    if (selector == "intForColumnIndex:") return ZKPResultSetDataExchange::kInt32;
    if (selector == "longForColumnIndex:") return ZKPResultSetDataExchange::kLong;
    if (selector == "longLongIntForColumnIndex:") return ZKPResultSetDataExchange::kLongLong;
    if (selector == "doubleForColumnIndex:") return ZKPResultSetDataExchange::kDouble;
    if (selector == "floatForColumnIndex:") return ZKPResultSetDataExchange::kFloat;
    return ZKPResultSetDataExchange::kObject;
}

}  // namespace

std::vector<std::shared_ptr<ZKPResultSetDataExchange>> ZKPResultSetDataExchange::dataExchangeInfoForProperties(
    const std::vector<std::string>& properties, const base::Class& inClass) {
    std::vector<std::shared_ptr<ZKPResultSetDataExchange>> out;
    out.reserve(properties.size());
    for (const auto& name : properties) {
        auto info = std::make_shared<ZKPResultSetDataExchange>();
        const ZKPRtmProperty property(name, &inClass);
        if (auto getter = getterForProperty(property)) {
            // Must run before the selector is moved into the descriptor below. For example,
            // longLongIntForColumnIndex: gives kLongLong, and a selector that categoryOf does not
            // list gives kObject.
            info->valueCategory_ = categoryOf(getter->selector);
            info->getterImp_ = getter->imp;
            info->getterSelector_ = std::move(getter->selector);
        }
        // The name is stored even when the checks below leave setterImp_ null, so setterImp_, not
        // the name, tells whether the property can be set.
        info->setterSelector_ = property.setter().empty() ? ZKPRtmProperty::setterNameFor(name) : property.setter();
        if (inClass.instancesRespondTo(info->setterSelector_)) {
            const base::Property* p = inClass.property(name);
            if (p && !p->isReadOnly()) info->setterImp_ = p;
        }
        out.push_back(std::move(info));
    }
    return out;
}

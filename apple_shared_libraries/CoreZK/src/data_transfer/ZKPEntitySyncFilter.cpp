#include "data_transfer/ZKPEntitySyncFilter.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_transfer/ZKPCriteriaFunctions.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPEntitySyncFilter::runtimeClass = base::ClassBuilder<ZKPEntitySyncFilter>::lazy(
    "ZKPEntitySyncFilter", [](base::ClassBuilder<ZKPEntitySyncFilter>& c) {
        c.property("ftuOnly", &ZKPEntitySyncFilter::ftuOnly_)
            .property("criteria", &ZKPEntitySyncFilter::criteria_);
    });

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPEntitySyncFilter", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttributes({"ftuOnly", "criteria"});
                       }});

constexpr ZKPCriteriaFunctions::Style kStyle{.shiftDates = false, .reportWholeCriteria = true};

}  // namespace

std::optional<std::string> ZKPEntitySyncFilter::getExpandedCriteria() const {
    return ZKPCriteriaFunctions::expandCriteria(criteria_, kStyle);
}

base::Value ZKPEntitySyncFilter::evaluateExpression(std::string_view expression) const {
    return ZKPCriteriaFunctions::evaluateExpression(expression, kStyle, criteria_.value_or(""));
}

std::string ZKPEntitySyncFilter::getValueDescription(const base::Value& value) {
    return ZKPCriteriaFunctions::getValueDescription(value, false);
}

std::string ZKPEntitySyncFilter::description() const {
    return base::format("<#ZKPEntitySyncFilter ftuOnly=%d; criteria=%@>", static_cast<int>(ftuOnly_),
                        criteria_);
}

#include "dto/zkw/v3/V3SalesTermDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using T = V3SalesTermDTO;

const base::Class& V3SalesTermDTO::runtimeClass = base::ClassBuilder<T, V3ListEntityDTO>::lazy(
    "V3SalesTermDTO", [](base::ClassBuilder<T, V3ListEntityDTO>& c) {
        c.property("type", &T::type)
            .property("dueDays", &T::dueDays)
            .property("discountDays", &T::discountDays)
            .property("discountPercent", &T::discountPercent)
            .property("dayOfMonthDue", &T::dayOfMonthDue)
            .property("dueNextMonthDays", &T::dueNextMonthDays)
            .property("dateDiscountPercent", &T::dateDiscountPercent);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3SalesTermDTO", "SalesTerm", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("Type", "type");
        node.addSimpleChildElement("DueDays", "dueDays");
        node.addSimpleChildElement("DiscountDays", "discountDays");
        node.addSimpleChildElement("DiscountPercent", "discountPercent");
        node.addSimpleChildElement("DayOfMonthDue", "dayOfMonthDue");
        node.addSimpleChildElement("DueNextMonthDays", "dueNextMonthDays");
        node.addSimpleChildElement("DateDiscountPercent", "dateDiscountPercent");
    });
}  // namespace

std::string V3SalesTermDTO::description() const {
    return base::format(
        "<V3SalesTermDTO: id=%@; name=%@; type=%@; dueDays=%d; discountDays=%d; discountPercent=%@>", id,
        name, type, dueDays, discountDays, discountPercent);
}

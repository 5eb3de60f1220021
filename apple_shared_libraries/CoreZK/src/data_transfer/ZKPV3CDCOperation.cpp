/*
 * Turns the entity names and a cutoff time into the members of a change query, then lets the base
 * operation add to the same map.
 */
#include "data_transfer/ZKPV3CDCOperation.h"

#include <string>

#include "base/ClassBuilder.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"

const base::Class& ZKPV3CDCOperation::runtimeClass =
    base::ClassBuilder<ZKPV3CDCOperation, ZKPV3Operation>::lazy("ZKPV3CDCOperation", [](auto&) {});

ZKPV3CDCOperation::ZKPV3CDCOperation() {
    setPageSize(0);
    setIsPaged(false);
}

base::Date ZKPV3CDCOperation::changedSince() const {
    base::Date latest = base::Date::distantPast();
    for (std::size_t i = 0; i < entityClasses().size(); ++i) {
        const base::Date stored = ZKPDataAccessor::getLastUpdateTimeForData(lastUpdateTimestampKey());
        if (stored > latest) latest = stored;
    }
    // The second of overlap asks again for changes close to the stored time instead of missing
    // them: 12:00:05 stored gives 12:00:04.
    return latest.addingTimeInterval(-1.0);
}

void ZKPV3CDCOperation::fillV3Map(base::Dictionary& map) const {
    std::string entities;
    bool first = true;
    // Joins without a trailing comma: "Customer" and "Invoice" give "Customer,Invoice", and no
    // names give an empty string.
    for (const auto& name : entityNames()) {
        if (!first) entities += ",";
        entities += name;
        first = false;
    }
    setJSONKeyValuePairs(map, {{ZKP_V3_CDC_QUERY_ENTITIES, base::Value(entities)},
                               {ZKP_V3_CDC_QUERY_LAST_MODIFY_TIME,
                                base::Value(rfc3339ZuluDateStringWithMilliseconds(changedSince()))}});
    // The base runs last, on a map that already holds the query members.
    ZKPV3Operation::fillV3Map(map);
}

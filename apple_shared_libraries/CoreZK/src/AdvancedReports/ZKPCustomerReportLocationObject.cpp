/*
 * Adds the distance property to the customer row and names the table column that fills it.
 */
#include "AdvancedReports/ZKPCustomerReportLocationObject.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerReportLocationObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerReportLocationObject, ZKPCustomerReportObject>::lazy(
        "ZKPCustomerReportLocationObject",
        [](base::ClassBuilder<ZKPCustomerReportLocationObject, ZKPCustomerReportObject>& c) {
            c.property("distanceFromCurrentLocation",
                       &ZKPCustomerReportLocationObject::distanceFromCurrentLocation,
                       &ZKPCustomerReportLocationObject::setDistanceFromCurrentLocation);
        });

// Goes with extraFieldName, which adds the matching name last. For a table "t" this gives
// "t.distance", so the table must have a distance column.
std::string ZKPCustomerReportLocationObject::extraColumn(std::string_view table) const { return std::string(table) + ".distance"; }


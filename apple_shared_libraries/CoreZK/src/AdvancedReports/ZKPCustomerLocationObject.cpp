/*
 * Registers a customer's position for query filling and guards its annotation, which can be set
 * after the object is shared. The id and coordinates have no lock, so they must be set before
 * other threads see the object.
 */
#include "AdvancedReports/ZKPCustomerLocationObject.h"

#include "base/ClassBuilder.h"

using Row = ZKPCustomerLocationObject;

const base::Class& ZKPCustomerLocationObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>::lazy("ZKPCustomerLocationObject", [](auto& c) {
        c.property("contactId", &Row::contactId, &Row::setContactId)
            .property("latitude", &Row::latitude, &Row::setLatitude)
            .property("longitude", &Row::longitude, &Row::setLongitude)
            .property("annotation", &Row::annotation, &Row::setAnnotation)
            .strong();
    });

std::shared_ptr<base::Object> ZKPCustomerLocationObject::annotation() const {
    std::lock_guard lock(mutex_);
    // Returns its own reference, so the annotation outlives a later replacement by another thread.
    return annotation_;
}

void ZKPCustomerLocationObject::setAnnotation(std::shared_ptr<base::Object> annotation) {
    std::lock_guard lock(mutex_);
    annotation_ = std::move(annotation);
}

std::vector<std::string> ZKPCustomerLocationObject::fieldNames() const { return {"contactId", "latitude", "longitude"}; }

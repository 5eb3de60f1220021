#include "AdvancedReports/ZKPCustomerLocationObject.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerLocationObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerLocationObject, ZKPAdvancedReportThinObjectBase>::lazy(
        "ZKPCustomerLocationObject",
        [](base::ClassBuilder<ZKPCustomerLocationObject, ZKPAdvancedReportThinObjectBase>& c) {
            c.property("contactId", &ZKPCustomerLocationObject::contactId,
                       &ZKPCustomerLocationObject::setContactId)
                .property("latitude", &ZKPCustomerLocationObject::latitude,
                          &ZKPCustomerLocationObject::setLatitude)
                .property("longitude", &ZKPCustomerLocationObject::longitude,
                          &ZKPCustomerLocationObject::setLongitude)
                .property("annotation", &ZKPCustomerLocationObject::annotation,
                          &ZKPCustomerLocationObject::setAnnotation)
                .strong();
        });

std::shared_ptr<base::Object> ZKPCustomerLocationObject::annotation() const {
    std::lock_guard lock(mutex_);
    return annotation_;
}

void ZKPCustomerLocationObject::setAnnotation(std::shared_ptr<base::Object> annotation) {
    std::lock_guard lock(mutex_);
    annotation_ = std::move(annotation);
}

std::vector<std::string> ZKPCustomerLocationObject::fieldNames() const { return {"contactId", "latitude", "longitude"}; }

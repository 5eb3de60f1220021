/*
 * Copies location results by sharing their dictionary, and finds or makes a customer's map
 * annotation. Because copies share the location objects, an annotation stored through one result
 * is found through the others.
 */
#include "AdvancedReports/ZKPCustomerLocationsResult.h"

#include "AdvancedReports/ZKPCustomerLocationObject.h"
#include "base/Value.h"

std::shared_ptr<ZKPAdvancedReportResult> ZKPCustomerLocationsResult::newInstance() const {
    return std::make_shared<ZKPCustomerLocationsResult>();
}

void ZKPCustomerLocationsResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResult::shallowImmutableCopyValueFrom(other);
    if (auto value = dynamic_cast<const ZKPCustomerLocationsResult*>(&other))
        customerLocationsDictionary_ = value->customerLocationsDictionary_;
}

std::shared_ptr<base::Object> ZKPCustomerLocationsResult::getAnnotationForCustomer(
    const base::Object& customer, const AnnotationBlock& creationBlock) const {
    if (!customerLocationsDictionary_) return nullptr;
    const auto id = customer.valueForKey("contactId");
    if (id.isNull()) return nullptr;
    const auto found = customerLocationsDictionary_->find(id.stringValue());
    if (found == customerLocationsDictionary_->end() || !found->second) return nullptr;
    // The dictionary is const but the objects it points to are not, which is what allows the
    // annotation to be stored.
    auto& location = *found->second;
    if (auto annotation = location.annotation()) return annotation;
    if (!creationBlock) return nullptr;
    // Runs outside the location's lock, so the block can read the location's annotation without
    // deadlock. A null answer is not stored, and the next call asks again.
    auto annotation = creationBlock(location);
    if (annotation) location.setAnnotation(annotation);
    return annotation;
}

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "AdvancedReports/ZKPAdvancedReportResult.h"

class ZKPCustomerLocationObject;

// The shared customer locations: the billing-address position of each customer that has one, by id.
class ZKPCustomerLocationsResult : public ZKPAdvancedReportResult {
public:
    using LocationsDictionary = std::unordered_map<std::string, std::shared_ptr<ZKPCustomerLocationObject>>;
    using AnnotationBlock = std::function<std::shared_ptr<base::Object>(const ZKPCustomerLocationObject& location)>;

    std::string className() const override { return "ZKPCustomerLocationsResult"; }

    const std::shared_ptr<const LocationsDictionary>& customerLocationsDictionary() const {
        return customerLocationsDictionary_;
    }
    void setCustomerLocationsDictionary(std::shared_ptr<const LocationsDictionary> dictionary) {
        customerLocationsDictionary_ = std::move(dictionary);
    }
    // Takes the dictionary by reference.
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;

    // The map annotation of the customer (any object answering "contactId"): null when the customer has no
    // location; the one stored on its location; else the block's answer, stored when it is not null.
    std::shared_ptr<base::Object> getAnnotationForCustomer(const base::Object& customer,
                                                           const AnnotationBlock& creationBlock) const;

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    std::shared_ptr<const LocationsDictionary> customerLocationsDictionary_;
};

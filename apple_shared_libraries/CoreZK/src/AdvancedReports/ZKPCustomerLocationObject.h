#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"

// The position of a customer's billing address, in degrees, with the map annotation made for it on
// demand (under the object's lock: the locations dictionary is shared).
class ZKPCustomerLocationObject : public ZKPAdvancedReportThinObjectBase {
public:
    std::string className() const override { return "ZKPCustomerLocationObject"; }

    const std::string& contactId() const { return contactId_; }
    void setContactId(std::string id) { contactId_ = std::move(id); }
    double latitude() const { return latitude_; }
    void setLatitude(double latitude) { latitude_ = latitude; }
    double longitude() const { return longitude_; }
    void setLongitude(double longitude) { longitude_ = longitude; }
    std::shared_ptr<base::Object> annotation() const;
    void setAnnotation(std::shared_ptr<base::Object> annotation);

    // "contactId", "latitude", "longitude".
    std::vector<std::string> fieldNames() const override;
    // "contactId".
    std::optional<std::string> objectIdKeyPath() const override { return "contactId"; }

    static const base::Class& runtimeClass;

private:
    std::string contactId_;
    double latitude_ = 0;
    double longitude_ = 0;
    mutable std::mutex mutex_;
    std::shared_ptr<base::Object> annotation_;
};
